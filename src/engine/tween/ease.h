#pragma once
// Easing curves for tweens: each maps the linear progress t (0..1) of a tween to the fraction of
// the way from the start value to the end value. Every curve gives 0 at t = 0 and 1 at t = 1; the
// back and elastic curves overshoot in between (values outside 0..1), bounce stays inside.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// t is clamped to 0..1 first (a NaN counts as 0).
float Evaluate(Ease ease, float t);

// "Linear", "InQuad", "OutQuad", "InOutQuad", ... exactly as the enumerators are written, so
// authored data can name a curve.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine
