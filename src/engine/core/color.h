#pragma once
// RGBA colour with float channels in 0..1, as the renderer, the tuning assets and the templates use
// it. The JSON form is either an array [r, g, b] / [r, g, b, a] of numbers in 0..1, or a string
// "#RRGGBB" / "#RRGGBBAA" of hexadecimal bytes; alpha defaults to 1.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr bool operator==(const Color&) const = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // From bytes 0..255 per channel.
    static constexpr Color FromBytes(int r8, int g8, int b8, int a8 = 255) {
        return {static_cast<float>(r8) / 255.0f, static_cast<float>(g8) / 255.0f,
                static_cast<float>(b8) / 255.0f, static_cast<float>(a8) / 255.0f};
    }

    // "#RRGGBB" or "#RRGGBBAA" (the '#' may be left out); none for anything else.
    static std::optional<Color> FromHex(std::string_view text);
    // "#RRGGBBAA", channels clamped to 0..1 and rounded to the nearest byte.
    std::string ToHex() const;
};

// Reads either JSON form. On failure returns none and, when `why` is given, a short reason.
std::optional<Color> ColorFromJson(const nlohmann::json& value, std::string* why = nullptr);
// The array form [r, g, b, a].
nlohmann::json ColorToJson(const Color& color);

}  // namespace engine
