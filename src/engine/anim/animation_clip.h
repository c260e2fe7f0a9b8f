#pragma once
// An animation clip: curves over time for properties of the animated object's descendants
// (addressed by child path) and named events. Immutable once loaded; shared between animators.
// The JSON format is described in docs/animation.md.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class AnimatedProperty {
    PositionX,
    PositionY,
    Rotation,  // degrees about the view axis
    ScaleX,
    ScaleY,
    Active,  // the node's own active flag; a value above 0.5 is active
    Custom,  // a float property of a component (AnimatedPropertyReceiver)
};

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

struct AnimationCurve {
    std::string path;  // child path from the animated object ("" for the object itself)
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::string propertyName;    // as written in the clip
    int propertyHash = 0;        // HashAnimationName(propertyName), used for Custom
    bool step = false;           // hold each key until the next instead of interpolating
    std::vector<Keyframe> keys;  // sorted by time, at least one

    // Linear (or stepped) between keys; the first and last key hold outside them.
    float Evaluate(float time) const;
};

struct AnimationEventKey {
    float time = 0.0f;
    std::string function;
    std::string stringArg;
    int intArg = 0;
    float floatArg = 0.0f;
};

class AnimationClip {
  public:
    // Builds a clip from its JSON; nullptr with one log line naming `path` when it is malformed.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json,
                                                   std::string_view path);
    // The same without logging: nullptr with the reason in `error` (for assets that embed clips).
    static std::shared_ptr<AnimationClip> Parse(const nlohmann::json& json, std::string_view path,
                                                std::string& error);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    float frameRate() const { return frameRate_; }
    const std::vector<AnimationCurve>& curves() const { return curves_; }
    // Sorted by time; events at the same time keep their written order.
    const std::vector<AnimationEventKey>& events() const { return events_; }

  private:
    std::string name_;
    float length_ = 0.0f;
    bool loop_ = false;
    float frameRate_ = 0.0f;
    std::vector<AnimationCurve> curves_;
    std::vector<AnimationEventKey> events_;
};

}  // namespace engine
