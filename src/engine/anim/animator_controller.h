#pragma once
// An animator controller: the states an Animator can play, each a clip with its speed and loop
// flag, looked up by name hash. Loaded from JSON (docs/animation.md); immutable once loaded.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/animation_clip.h"

namespace engine {

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    std::shared_ptr<const AnimationClip> clip;  // never null in a loaded controller
    float speed = 1.0f;
    bool loop = false;      // the clip's flag unless the state overrides it
    int nextStateHash = 0;  // non-looping: state entered when this one ends; 0 for none
};

class AnimatorController {
  public:
    // Builds a controller from its JSON; nullptr with one log line naming `path` when it is
    // malformed or a clip it names cannot be loaded.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json,
                                                        std::string_view path);

    const std::string& name() const { return name_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    // nullptr when no state has this hash.
    const AnimatorState* FindState(int nameHash) const;
    const AnimatorState* FindState(std::string_view name) const;
    // The state an animator enters when given this controller; nullptr for none.
    const AnimatorState* defaultState() const {
        return defaultState_ < 0 ? nullptr : &states_[defaultState_];
    }

  private:
    std::string name_;
    std::vector<AnimatorState> states_;
    int defaultState_ = -1;
};

}  // namespace engine
