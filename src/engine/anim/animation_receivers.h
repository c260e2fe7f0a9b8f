#pragma once
// Interfaces through which an Animator reaches the components it drives. A component implements
// them next to engine::Component (multiple inheritance); the animator finds them by cross-cast.
#include <string_view>

namespace engine {

// Arguments of one animation event. The string views point into the clip, which outlives the call.
struct AnimationEventArgs {
    std::string_view stringArg;
    int intArg = 0;
    float floatArg = 0.0f;
};

// Receives the events of the clips played by the Animator on the same object.
class AnimationEventReceiver {
  public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(std::string_view function, const AnimationEventArgs& args) = 0;
};

// A component with float properties that clips may animate besides the transform and the active
// flag (sprite colour and alpha, an image's fill amount...). Properties are named in the clip and
// arrive here as HashAnimationName(name).
class AnimatedPropertyReceiver {
  public:
    virtual ~AnimatedPropertyReceiver() = default;
    // The current value of the property; false when this component has no such property.
    virtual bool GetAnimatedProperty(int propertyHash, float& value) const = 0;
    virtual void SetAnimatedProperty(int propertyHash, float value) = 0;
};

}  // namespace engine
