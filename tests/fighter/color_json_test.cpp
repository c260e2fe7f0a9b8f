/*
 * Checks that colours are read from hex text and from number arrays, that other JSON values are
 * refused with a reason, and that a colour survives the way to text or JSON and back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/color.h"

using engine::Color;

TEST(ColorJsonTest, ReadsBothFormsAndRefusesEverythingElse) {
    struct Case {
        nlohmann::json value;
        std::optional<Color> expected;
    };
    // Six hex digits, with or without '#', imply alpha 255, and three array channels imply alpha
    // 1. In the eight-digit form the last pair is alpha: 40 in hex is 64.
    const Case cases[] = {
        {"#FF8000", Color::FromBytes(255, 128, 0, 255)},
        {"ff800040", Color::FromBytes(255, 128, 0, 64)},
        {nlohmann::json::array({0.5, 0.25, 1}), Color{0.5f, 0.25f, 1.0f, 1.0f}},
        {nlohmann::json::array({0, 0, 0, 0}), Color::clear()},
        {"#FF80", std::nullopt},
        {"#GG8000", std::nullopt},
        {nlohmann::json::array({0.5, 0.5}), std::nullopt},
        {nlohmann::json::array({0.5, 0.5, 1.5}), std::nullopt},
        {nlohmann::json::array({0.5, "0.5", 1}), std::nullopt},
        {12, std::nullopt},
        {nlohmann::json::object(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        std::string why;
        const auto color = engine::ColorFromJson(c.value, &why);
        EXPECT_EQ(color, c.expected);
        EXPECT_EQ(why.empty(), c.expected.has_value()) << "a refusal says why";
    }
}

TEST(ColorJsonTest, HexTextRoundTrips) {
    const Color c = Color::FromBytes(18, 52, 86, 120);
    EXPECT_EQ(c.ToHex(), "#12345678");
    EXPECT_EQ(Color::FromHex(c.ToHex()), c);
    EXPECT_EQ(engine::ColorFromJson(engine::ColorToJson(c)), c);
    // 2.0 is held at 1 and gives FF, -1.0 is held at 0 and gives 00, and 0.5 * 255 = 127.5 is
    // rounded up to 128, which is 80 in hex.
    EXPECT_EQ((Color{2.0f, -1.0f, 0.5f, 1.0f}).ToHex(), "#FF0080FF") << "channels are clamped";
}
