// Descriptions: parsing, fitted canvases and pivots, palettes and colour references, includes,
// and what damaged descriptions do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art_test_support.h"
#include "engine/art/art_palette.h"
#include "engine/art/art_sprite.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Checks how art descriptions turn into pictures, from colour references up to whole sprites. The
// palette tests resolve references on their own. The sprite tests load a description through
// Resources under a FixtureRoot, render it with its own colours or an overriding palette, and read
// single pixels back at points given in units. The remaining tests feed in damaged descriptions
// and check both the refusal and the reason given. A FixtureRoot has to exist before the first
// Load, because it sets the folder that is read.
Rgba8 Pixel(const ArtPicture& pic, float ux, float uy) {
    // The pixel under unit point (ux, uy) of the picture (pivot at the unit origin).
    const float px = pic.pivot.x * pic.image.width() + ux * pic.pixelsPerUnit;
    // The pivot is a fraction of the height measured from the bottom, while rows count from the
    // top, so both the pivot and the unit offset are flipped.
    const float py = (1.0f - pic.pivot.y) * pic.image.height() - uy * pic.pixelsPerUnit;
    return pic.image.GetPixel(static_cast<int>(px), static_cast<int>(py));
}

TEST(ArtPalette, ResolvesNamesLiteralsAndModifiers) {
    ArtPalette p;
    p.Set("skin", "#F0C090");
    p.Set("outline", "skin");  // a name naming a name
    p.Set("shadow", nlohmann::json::object({{"color", "#000000"}, {"alpha", 0.5}}));
    struct Case {
        nlohmann::json ref;
        Color want;
    };
    // The name white resolves although this palette never sets it. Lighten moves a colour towards
    // white and darken towards black by the given share: white darkened by 0.25 gives 0.75. Mixing
    // red with blue at 0.5 gives half of each.
    const std::vector<Case> cases = {
        {"skin", Color::FromBytes(0xF0, 0xC0, 0x90)},
        {"outline", Color::FromBytes(0xF0, 0xC0, 0x90)},
        {"#102030", Color::FromBytes(0x10, 0x20, 0x30)},
        {"#10203080", Color::FromBytes(0x10, 0x20, 0x30, 0x80)},
        {"white@0.25", Color{1, 1, 1, 0.25f}},
        {"shadow", Color{0, 0, 0, 0.5f}},
        {nlohmann::json::array({0.5, 0.25, 1.0}), Color{0.5f, 0.25f, 1.0f, 1.0f}},
        {nlohmann::json::parse(R"({"color": "#000000", "lighten": 0.5})"), Color{0.5f, 0.5f, 0.5f}},
        {nlohmann::json::parse(R"({"color": "#FFFFFF", "darken": 0.25})"),
         Color{0.75f, 0.75f, 0.75f}},
        {nlohmann::json::parse(R"({"color": "#FF0000", "mix": ["#0000FF", 0.5]})"),
         Color{0.5f, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref.dump());
        std::string why;
        std::optional<Color> got = p.Resolve(c.ref, &why);
        // The assertion has to come before the result is dereferenced below. When it fails, it
        // ends the whole test, so the later cases do not run.
        ASSERT_TRUE(got) << why;
        EXPECT_NEAR(got->r, c.want.r, 1e-3);
        EXPECT_NEAR(got->g, c.want.g, 1e-3);
        EXPECT_NEAR(got->b, c.want.b, 1e-3);
        EXPECT_NEAR(got->a, c.want.a, 1e-3);
    }
}

TEST(ArtPalette, RefusesUnknownNamesLoopsAndMalformedReferences) {
    ArtPalette p;
    p.Set("a", "b");
    // The two names point at each other, so following them without a check would never end.
    p.Set("b", "a");
    struct Case {
        nlohmann::json ref;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"nosuch", "no colour named 'nosuch'"},
        {"a", "loop"},
        {"#12345", "not #RRGGBB"},
        {"white@x", "bad alpha"},
        {42, "is not a name"},
        {nlohmann::json::object({{"lighten", 0.2}}), "has no \"color\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref.dump());
        // A new string for each case keeps an earlier message from satisfying a later check.
        std::string why;
        EXPECT_FALSE(p.Resolve(c.ref, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(ArtSprite, FittedCanvasPutsThePivotAtTheUnitOrigin) {
    // Declared first, so it is destroyed last: the sprite handle is released before the resources
    // are unloaded.
    art_test::FixtureRoot root;
    auto badge = Resources::Instance().Load<ArtSprite>("badge");
    ASSERT_TRUE(badge);
    std::string why;
    std::optional<ArtPicture> pic = badge->Render(nullptr, 1.0f, &why);
    ASSERT_TRUE(pic) << why;
    // Radius 8 plus half the 1-unit stroke, 2 pixels per unit, 2 pixels of padding each side.
    EXPECT_EQ(pic->image.width(), 2 * 17 + 2 * 2);
    EXPECT_FLOAT_EQ(pic->pivot.x, 0.5f);
    EXPECT_FLOAT_EQ(pic->pixelsPerUnit, 2.0f);
    // The small offsets keep the sample off a pixel boundary. With a width of 38 the pivot is at
    // pixel 19, and 0.2 units add 0.4, so the cast gives pixel 19 with room for rounding.
    EXPECT_EQ(Pixel(*pic, 0.2f, 0.1f), (Rgba8{255, 255, 255, 255}));  // the star in the middle
    EXPECT_EQ(Pixel(*pic, 6.5f, 0.1f), (Rgba8{0x20, 0x60, 0xC0, 255}));
    EXPECT_EQ(Pixel(*pic, 8.0f, 0.1f).r, 0x10);  // the rim
    // Twice the scale: twice the pixels, the same size in units.
    std::optional<ArtPicture> big = badge->Render(nullptr, 2.0f, &why);
    ASSERT_TRUE(big);
    EXPECT_FLOAT_EQ(big->pixelsPerUnit, 4.0f);
    // The widths differ in units if the padding stays at 2 pixels: 72 / 4 = 18 against 38 / 2 =
    // 19. That uses up the whole tolerance of 1.
    EXPECT_NEAR(big->image.width() / big->pixelsPerUnit, pic->image.width() / 2.0f, 1.0f);
}

TEST(ArtSprite, OneDescriptionRendersInSeveralPalettes) {
    art_test::FixtureRoot root;
    auto badge = Resources::Instance().Load<ArtSprite>("badge");
    ASSERT_TRUE(badge);
    ArtPalette red;
    red.Set("body", "#C02020");
    ArtPalette linkedRim;
    // This palette has no body of its own, so the name must be looked up in the description's
    // palette.
    linkedRim.Set("rim", "body");
    std::string why;
    auto own = badge->Render(nullptr, 1.0f, &why);
    auto swapped = badge->Render(&red, 1.0f, &why);
    auto linked = badge->Render(&linkedRim, 1.0f, &why);
    ASSERT_TRUE(own && swapped && linked) << why;
    EXPECT_EQ(Pixel(*swapped, 6.5f, 0.1f), (Rgba8{0xC0, 0x20, 0x20, 255}));
    EXPECT_EQ(Pixel(*swapped, 0.2f, 0.1f), Pixel(*own, 0.2f, 0.1f));  // untouched names stay
    const Rgba8 rim = Pixel(*linked, 7.9f, 0.1f);  // the rim now names the body's colour
    // Alpha is replaced by 255 on purpose, so only the colour of the rim is compared and not how
    // fully it covers the pixel.
    EXPECT_EQ((Rgba8{rim.r, rim.g, rim.b, 255}), (Rgba8{0x20, 0x60, 0xC0, 255}));
}

TEST(ArtSprite, IncludesPaintAnotherDescriptionMovedScaledAndRecoloured) {
    art_test::FixtureRoot root;
    auto framed = Resources::Instance().Load<ArtSprite>("framed");
    ASSERT_TRUE(framed);
    std::string why;
    auto pic = framed->Render(nullptr, 1.0f, &why);
    ASSERT_TRUE(pic) << why;
    EXPECT_EQ(pic->image.width(), 40);
    EXPECT_EQ(Pixel(*pic, -15, -15), (Rgba8{0x30, 0x30, 0x30, 255}));         // the frame
    // At 1.5 times the size, 9.5 units from the badge's centre is about 6.3 of its own units,
    // still inside the body. Red instead of the badge's own blue shows that the include was
    // recoloured.
    EXPECT_EQ(Pixel(*pic, 4 + 9.5f, -4.2f), (Rgba8{0xC0, 0x20, 0x20, 255}));  // badge body, 1.5x
    EXPECT_EQ(Pixel(*pic, 4.3f, -4.2f), (Rgba8{255, 255, 255, 255}));  // its star at the offset
}

TEST(ArtSprite, DamagedDescriptionsLoadAsNoneWithOneLogLine) {
    art_test::FixtureRoot root;
    struct Case {
        const char* path;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"broken/unknown_shape", "'hexagon' is not"},
        {"broken/truncated", "broken/truncated"},
        {"broken/wrong_type", "ArtSprite"},
        {"broken/self_include", "too deeply"},
        {"broken/missing_file", "broken/missing_file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture for each case lets the line count below cover a single load.
        LogCapture log;
        EXPECT_EQ(Resources::Instance().Load<ArtSprite>(c.path), nullptr);
        EXPECT_TRUE(log.Contains(c.logged)) << log.text();
        const std::string& t = log.text();
        // Exactly one line break means one message. This matters most for the self-including
        // description, where each nested level could otherwise report the failure again.
        EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 1) << t;
    }
    // A colour name the palette lacks is found when painting, and says which.
    auto sprite = Resources::Instance().Load<ArtSprite>("broken/unknown_colour");
    ASSERT_TRUE(sprite);
    std::string why;
    EXPECT_FALSE(sprite->Render(nullptr, 1.0f, &why));
    EXPECT_NE(why.find("'nocolour'"), std::string::npos) << why;
}

TEST(ArtSprite, ParseNamesTheFieldThatIsWrong) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each reason is a part of the expected message. For nested shapes it holds the full path,
    // such as shapes[0].group[0].points, so losing the outer index would fail.
    const std::vector<Case> cases = {
        {R"({"shapes": [{"shape": "circle", "radius": -1, "fill": "#FFF"}]})", "shapes[0].radius"},
        {R"({"shapes": [{"shape": "ellipse", "fill": "#FFF"}]})", "shapes[0].radii is missing"},
        {R"({"shapes": [{"shape": "polygon", "points": [[0, 0], [1, 1]], "fill": "#FFF"}]})",
         "points"},
        {R"({"shapes": [{"shape": "circle", "radius": 1}]})", "neither a fill nor a stroke"},
        {R"({"shapes": [{"shape": "circle", "radius": 1, "fill": {"linear": {"from": [0, 0], "to": [1, 0], "stops": [[1, "#FFF"], [0, "#000"]]}}}]})",
         "increasing"},
        {R"({"shapes": [{"group": [{"shape": "star", "points": 1, "outer": 2, "fill": "#FFF"}]}]})",
         "shapes[0].group[0].points"},
        {R"({"size": [0, 10], "shapes": []})", "size"},
        {R"({"shapes": [{"shape": "circle", "radius": 1, "fill": "#FFF", "blend": "screen"}]})",
         "blend"},
        {R"({"pixelsPerUnit": 1})", "no \"shapes\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string why;
        // The text itself must be valid JSON, since the JSON library would otherwise throw before
        // ArtSprite::Parse is reached.
        EXPECT_EQ(ArtSprite::Parse(nlohmann::json::parse(c.json), &why), nullptr);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

}  // namespace
