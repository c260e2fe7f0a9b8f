#pragma once
// Interfaces through which an Animator reaches the components it drives. A component implements
// them next to engine::Component (multiple inheritance); the animator finds them by cross-cast.
#include <string_view>
#include <type_traits>

#include "engine/anim/anim_hash.h"
#include "engine/core/color.h"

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

// The channel of `color` that the animated property "color.r", "color.g", "color.b" or "color.a"
// names, or null for any other property (for receivers that tint by a colour).
template <class C, class = std::enable_if_t<std::is_same_v<std::remove_const_t<C>, Color>>>
auto* AnimatedColorChannel(C& color, int propertyHash) {
    constexpr int r = HashAnimationName("color.r"), g = HashAnimationName("color.g"),
                  b = HashAnimationName("color.b"), a = HashAnimationName("color.a");
    using Channel = std::conditional_t<std::is_const_v<C>, const float, float>;
    Channel* channel = nullptr;
    if (propertyHash == r) channel = &color.r;
    if (propertyHash == g) channel = &color.g;
    if (propertyHash == b) channel = &color.b;
    if (propertyHash == a) channel = &color.a;
    return channel;
}

}  // namespace engine
