/*
 * Converts colours between float channels, hex text and JSON. Hex text goes through whole bytes in
 * both directions, while JSON arrays carry the channels as numbers. ColorFromJson accepts either
 * form and leaves strings to Color::FromHex.
 */
#include "engine/core/color.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int ToByte(float channel) {
    if (!(channel > 0.0f)) return 0;  // also NaN
    if (channel >= 1.0f) return 255;
    // Adding a half rounds to the nearest byte: 0.5 gives 128.
    return static_cast<int>(channel * 255.0f + 0.5f);
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha starts opaque, so six digits are enough: "#FF8000" gives 255, 128, 0, 255.
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        const int hi = HexDigit(text[2 * i]);
        const int lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = hi * 16 + lo;
    }
    return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::string Color::ToHex() const {
    // Holds '#', eight digits and the terminator; ToByte stays within 0..255, so two digits per
    // channel always suffice.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
    return buf;
}

std::optional<Color> ColorFromJson(const nlohmann::json& value, std::string* why) {
    // The reason is optional: a caller passing null just gets none.
    auto fail = [&](std::string reason) -> std::optional<Color> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (auto c = Color::FromHex(text)) return c;
        return fail("\"" + text + "\" is not a colour (#RRGGBB or #RRGGBBAA)");
    }
    if (!value.is_array()) {
        return fail(std::string("a colour should be [r, g, b, a] or \"#RRGGBBAA\", is ") +
                    value.type_name());
    }
    if (value.size() != 3 && value.size() != 4) {
        return fail("a colour array needs 3 or 4 numbers, has " + std::to_string(value.size()));
    }
    // Alpha keeps this 1 when the array has three numbers.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return fail("colour channels must be numbers");
        const double channel = value[i].get<double>();
        // Written as a negated test so that NaN fails too. Values out of range are refused rather
        // than clamped.
        if (!(channel >= 0.0 && channel <= 1.0)) return fail("colour channels must lie in 0..1");
        ch[i] = static_cast<float>(channel);
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

nlohmann::json ColorToJson(const Color& color) {
    // Always four channels, without ToByte's rounding to bytes.
    return nlohmann::json::array({color.r, color.g, color.b, color.a});
}

}  // namespace engine
