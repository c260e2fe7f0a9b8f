// Text: measurement and wrapping with the DejaVu face, alignment in the drawn picture, layout
// only on change, and what happens without the font.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using namespace ui_test;

std::vector<std::string> LineTexts(std::string_view text, const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const TextLine& l : lines) out.emplace_back(text.substr(l.begin, l.end - l.begin));
    return out;
}

TEST(Font, MeasuresWithAdvancesAndKerning) {
    UI_REQUIRE_FONT();
    Font* f = FontLibrary::Instance().Get("DejaVuSans", 32);
    ASSERT_TRUE(f->loaded());
    EXPECT_GT(f->lineHeight(), 32 * 0.9f);
    EXPECT_LT(f->lineHeight(), 32 * 1.5f);
    const float a = f->GetGlyph('A').advance, v = f->GetGlyph('V').advance;
    EXPECT_GT(a, 10);
    // DejaVu pulls A and V together.
    EXPECT_LT(f->Kerning('A', 'V'), 0);
    EXPECT_FLOAT_EQ(f->MeasureLine("AV"), a + v + f->Kerning('A', 'V'));
    // Every digit has the same advance, so HP numbers do not jiggle as they count down.
    for (char c = '1'; c <= '9'; ++c) EXPECT_EQ(f->GetGlyph(c).advance, f->GetGlyph('0').advance);
    // The same face for the same request.
    EXPECT_EQ(FontLibrary::Instance().Get("DejaVuSans", 32), f);
}

struct WrapCase {
    const char* what;
    const char* text;
    const char* fitting;  // the width is that of this text plus half a pixel
    std::vector<std::string> lines;
};

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, BreaksAtSpacesOrInsideLongWords) {
    UI_REQUIRE_FONT();
    const WrapCase& c = GetParam();
    Font* f = FontLibrary::Instance().Get("DejaVuSans", 20);
    const float width = *c.fitting ? f->MeasureLine(c.fitting) + 0.5f : 0.0f;
    std::vector<TextLine> lines;
    const TextSize size = f->Layout(c.text, width, 1.0f, lines);
    EXPECT_EQ(LineTexts(c.text, lines), c.lines);
    float widest = 0;
    for (const TextLine& l : lines) {
        EXPECT_FLOAT_EQ(l.width,
                        f->MeasureLine(std::string_view(c.text).substr(l.begin, l.end - l.begin)));
        if (width > 0) {
            EXPECT_LE(l.width, width);
        }
        widest = std::max(widest, l.width);
    }
    EXPECT_FLOAT_EQ(size.width, widest);
    EXPECT_FLOAT_EQ(size.height, lines.size() * f->lineHeight());
}

INSTANTIATE_TEST_SUITE_P(
    Text, Wrapping,
    ::testing::Values(
        WrapCase{"no_width_no_wrap", "the quick brown fox", "", {"the quick brown fox"}},
        WrapCase{"two_words_a_line", "ab cd ab cd", "ab cd", {"ab cd", "ab cd"}},
        WrapCase{"exact_fit_stays", "ready fight", "ready fight", {"ready fight"}},
        WrapCase{"long_word_breaks_inside", "abcdefghij", "abcd", {"abcd", "efgh", "ij"}},
        WrapCase{"newlines_kept_empty_line_too", "a\n\nb", "", {"a", "", "b"}},
        WrapCase{"trailing_spaces_do_not_count", "ab   ", "ab", {"ab"}},
        WrapCase{"run_of_spaces_at_break", "aa   bb", "aa ", {"aa", "bb"}},
        WrapCase{"newline_after_wrap", "ab ab\nab", "ab", {"ab", "ab", "ab"}},
        WrapCase{"empty_text_is_one_empty_line", "", "", {""}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Font, Utf8IsDecodedAndDamagedBytesAreReplaced) {
    struct Case {
        std::string bytes;
        std::vector<char32_t> codepoints;
    };
    const Case cases[] = {
        {"A\xC3\xA9", {'A', 0xE9}},               // é, two bytes
        {"\xE2\x82\xAC", {0x20AC}},               // €, three bytes
        {"\xF0\x9F\x98\x80", {0x1F600}},          // four bytes
        {"\xC3", {0xFFFD}},                       // cut short at the end
        {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},  // a bad continuation
        {"\xFF"
         "a",
         {0xFFFD, 'a'}},  // not a lead byte
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        for (size_t i = 0; i < c.bytes.size();) got.push_back(DecodeUtf8(c.bytes, i));
        EXPECT_EQ(got, c.codepoints);
    }
    UI_REQUIRE_FONT();
    // A code point the face lacks draws as the replacement glyph, without a crash.
    Font* f = FontLibrary::Instance().Get("DejaVuSans", 16);
    EXPECT_GT(f->MeasureLine("\xF0\x9F\x98\x80\xC3"), 0);
}

// The bounding box of the pixels that differ from the background.
Rect InkBox(const Image& img, Rgba8 background) {
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (!(img.GetPixel(x, y) == background)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
}

TEST(Text, AlignmentPlacesTheBlockInsideTheRectangle) {
    UI_REQUIRE_FONT();
    const Rgba8 bg = Rgba8::FromColor(Color::FromBytes(20, 20, 30));
    const Rect area{20, 20, 200, 100};
    struct Case {
        TextAnchor anchor;
        int column, row;  // 0 start, 1 middle, 2 end
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},  {TextAnchor::MiddleCenter, 1, 1},
                          {TextAnchor::LowerRight, 2, 2}, {TextAnchor::UpperRight, 2, 0},
                          {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::MiddleLeft, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        UIScene scene(240, 140);
        Canvas* canvas = scene.AddCanvas();
        auto* label = AddRect(canvas, "Label", area)->gameObject().AddComponent<Text>();
        label->SetFontSize(20);
        label->SetText("HP 850");
        label->SetAlignment(c.anchor);
        const Rect ink = InkBox(scene.Render(), bg);
        const TextSize block = label->preferredSize();
        ASSERT_GT(ink.width, 0);
        EXPECT_LE(ink.width, block.width + 2);
        // Where the ink sits, within a few pixels (side bearings, ascent above the capitals).
        const float expectX = area.x + (area.width - block.width) * c.column * 0.5f;
        EXPECT_NEAR(ink.x, expectX, 4);
        const float top = area.y + (area.height - block.height) * c.row * 0.5f;
        EXPECT_GE(ink.y, top);
        EXPECT_LE(ink.yMax(), top + block.height + 1);
    }
}

// The picture of a smaller or larger window: the letters are drawn at that window's pixels,
// and in a small one never below the readable minimum (nor above their size at the design size).
TEST(Text, LettersFollowTheWindowsPixelsAndStayReadableInASmallOne) {
    UI_REQUIRE_FONT();
    const Rgba8 bg = Rgba8::FromColor(Color::FromBytes(20, 20, 30));
    const auto inkHeight = [&](int windowWidth, int windowHeight, int fontSize) {
        UIScene scene(640, 360, windowWidth, windowHeight);
        Canvas* canvas = scene.AddCanvas();
        auto* label =
            AddRect(canvas, "Label", {100, 100, 400, 120})->gameObject().AddComponent<Text>();
        label->SetFontSize(fontSize);
        label->SetWrap(false);
        label->SetAlignment(TextAnchor::MiddleCenter);
        label->SetText("HP 1100/1100");
        const Rect ink = InkBox(scene.Render(), bg);
        // Read back at the design size: the ink in design pixels.
        EXPECT_GT(ink.width, 0);
        EXPECT_NEAR(ink.x + ink.width / 2, 300, 6) << "grown around its centre";
        return ink.height;
    };
    const float design = inkHeight(640, 360, 16);
    ASSERT_GT(design, 8);
    struct Case {
        int width, height, fontSize;
        float expect;  // ink height in design pixels, as a multiple of the 16-pixel label's
    };
    const Case cases[] = {
        {1280, 720, 16, 1.0f},                            // larger: the same label, finer pixels
        {320, 180, 16, Text::kMinReadablePixels / 8.0f},  // 8 window pixels: grown to the minimum
        {160, 90, 16, Text::kMinReadablePixels / 4.0f},   // 4: grown further
        {320, 180, 8, 1.0f},  // 4 window pixels, but never above its 8 at the design size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " font " + std::to_string(c.fontSize));
        const float expect =
            design * c.expect * (c.fontSize / 16.0f) * (c.fontSize == 8 ? 2.0f : 1.0f);
        EXPECT_NEAR(inkHeight(c.width, c.height, c.fontSize), expect, expect * 0.2f + 2);
    }
}

TEST(Text, RelaysOnlyWhenSomethingItDependsOnChanges) {
    UI_REQUIRE_FONT();
    UIScene scene;
    Canvas* canvas = scene.AddCanvas();
    auto* hp = AddRect(canvas, "HP", {0, 0, 100, 30})->gameObject().AddComponent<Text>();
    auto* ki = AddRect(canvas, "KI", {0, 40, 100, 30})->gameObject().AddComponent<Text>();
    hp->SetText("1000/1000");
    ki->SetText("0%");
    scene.Render();
    const int hpLayouts = hp->layoutCount(), kiLayouts = ki->layoutCount();
    scene.Render();
    hp->SetText("1000/1000");         // the same text
    hp->SetColor(Color(1, 0, 0, 1));  // colour is applied when drawing
    scene.Render();
    EXPECT_EQ(hp->layoutCount(), hpLayouts);
    hp->SetText("850/1000");
    scene.Render();
    EXPECT_EQ(hp->layoutCount(), hpLayouts + 1);
    EXPECT_EQ(ki->layoutCount(), kiLayouts);  // only the changed label
    // A new size of its rectangle lays it out again.
    hp->GetComponent<RectTransform>()->SetSizeDelta({50, 30});
    scene.Render();
    EXPECT_EQ(hp->layoutCount(), hpLayouts + 2);
}

TEST(Text, MissingFontLogsOnceMeasuresAndDrawsNothing) {
    LogCapture log;
    UIScene scene;
    Canvas* canvas = scene.AddCanvas();
    auto* a = AddRect(canvas, "A", {0, 0, 100, 30})->gameObject().AddComponent<Text>();
    auto* b = AddRect(canvas, "B", {0, 40, 100, 30})->gameObject().AddComponent<Text>();
    a->SetFont("NoSuchFontAnywhere");
    b->SetFont("NoSuchFontAnywhere");
    b->SetFontSize(40);
    a->SetText("hello");
    b->SetText("world");
    const Image img = scene.Render();
    EXPECT_EQ(InkBox(img, Rgba8::FromColor(Color::FromBytes(20, 20, 30))), Rect{});
    // Stand-in metrics still give the layout a size.
    EXPECT_GT(a->preferredSize().width, 0);
    EXPECT_GT(b->preferredSize().height, a->preferredSize().height);
    const std::string& t = log.text();
    const size_t first = t.find("NoSuchFontAnywhere");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(t.find("NoSuchFontAnywhere", first + 1), std::string::npos) << t;
    // A font name cannot reach outside the search folders.
    EXPECT_TRUE(FontLibrary::Instance().Find("../../etc/passwd").empty());
}

}  // namespace
}  // namespace engine
