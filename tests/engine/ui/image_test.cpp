// Images: fill geometry for the bars, aspect fitting, 9-slicing, animated and faded properties.
#include <gtest/gtest.h>

#include "engine/anim/anim_hash.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using namespace ui_test;

// Only x and width of rect and uv are compared with the result, so the rows below leave y and
// height at zero in both; these zeros are not expected values.
struct FillCase {
    const char* what;
    float amount;
    FillOrigin origin;
    Rect rect, uv;
};

class HorizontalFill : public ::testing::TestWithParam<FillCase> {};

// The filled part is the share times the full width, held against the origin side, and u is cut by
// the same share. For a quarter from the right, 200 × 0.25 = 50, so x = 40 + 200 - 50 = 190, and u
// = 0.25 + 0.5 - 0.125 = 0.625.
TEST_P(HorizontalFill, KeepsTheShareOfRectangleAndSpriteOnTheOriginSide) {
    // A bar 200 wide at x 40, cut from the middle of its texture (u 0.25..0.75).
    const Rect rect{40, 10, 200, 20};
    const Rect uv{0.25f, 0.1f, 0.5f, 0.2f};
    const FillCase& c = GetParam();
    const FillQuad q = ComputeHorizontalFill(rect, uv, c.amount, c.origin);
    EXPECT_FLOAT_EQ(q.rect.x, c.rect.x);
    EXPECT_FLOAT_EQ(q.rect.width, c.rect.width);
    EXPECT_FLOAT_EQ(q.uv.x, c.uv.x);
    EXPECT_FLOAT_EQ(q.uv.width, c.uv.width);
    // Height and v never change.
    EXPECT_EQ(q.rect.y, rect.y);
    EXPECT_EQ(q.rect.height, rect.height);
    EXPECT_EQ(q.uv.y, uv.y);
    EXPECT_EQ(q.uv.height, uv.height);
}

// The last two rows pin the clamping to 0..1. An amount of -0.5 from the right gives zero width at
// the right edge, x 240 and u 0.75, rather than a negative width. The lambda turns each label into
// a test name, so labels must be unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Image, HorizontalFill,
    ::testing::Values(
        FillCase{"full_left", 1, FillOrigin::Left, {40, 0, 200, 0}, {0.25f, 0, 0.5f, 0}},
        FillCase{"full_right", 1, FillOrigin::Right, {40, 0, 200, 0}, {0.25f, 0, 0.5f, 0}},
        FillCase{"quarter_left", 0.25f, FillOrigin::Left, {40, 0, 50, 0}, {0.25f, 0, 0.125f, 0}},
        FillCase{
            "quarter_right", 0.25f, FillOrigin::Right, {190, 0, 50, 0}, {0.625f, 0, 0.125f, 0}},
        FillCase{"empty", 0, FillOrigin::Left, {40, 0, 0, 0}, {0.25f, 0, 0, 0}},
        FillCase{"over_one_clamps", 1.5f, FillOrigin::Right, {40, 0, 200, 0}, {0.25f, 0, 0.5f, 0}},
        FillCase{"negative_clamps", -0.5f, FillOrigin::Right, {240, 0, 0, 0}, {0.75f, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.what); });

// The aspect is width over height. In the first case the height limits: 100 × 1 = 100 wide,
// leaving (200 - 100) / 2 = 50 on each side. In the second the width limits: 100 / 2 = 50 high, so
// y = 10 + (200 - 50) / 2 = 85.
TEST(Image, FitAspectCentresTheLargestFittingRectangle) {
    EXPECT_EQ(FitAspect({0, 0, 200, 100}, 1.0f), (Rect{50, 0, 100, 100}));
    EXPECT_EQ(FitAspect({10, 10, 100, 200}, 2.0f), (Rect{10, 85, 100, 50}));
    EXPECT_EQ(FitAspect({0, 0, 100, 50}, 2.0f), (Rect{0, 0, 100, 50}));
    EXPECT_EQ(FitAspect({0, 0, 100, 50}, 0.0f), (Rect{0, 0, 100, 50}));  // no aspect: unchanged
}

// Drawn bars: a white bar on a dark background, read back from the software renderer.
class ImageDrawing : public ::testing::Test {
  protected:
    ImageDrawing() : canvas(scene.AddCanvas()) {}
    // Red alone tells a white bar from the dark background, whose red is near 20.
    bool Lit(const Image& img, int x, int y) { return img.GetPixel(x, y).r > 200; }
    // Must stay declared before canvas: members are initialised in declaration order, and the
    // constructor calls AddCanvas on the scene.
    UIScene scene{200, 40};
    Canvas* canvas;
};

// The left bar covers x 0 to 30 and the right one x 150 to 200. Probes sit at least a pixel away
// from the moving edges, so the rounding of an edge does not decide the result.
TEST_F(ImageDrawing, FilledBarsShowOnlyTheirShare) {
    UIImage* hp = AddImage(canvas, "HP", {0, 0, 100, 20});
    hp->SetType(ImageType::Filled);
    hp->SetFillAmount(0.3f);
    UIImage* enemy = AddImage(canvas, "EnemyHP", {100, 20, 100, 20});
    enemy->SetType(ImageType::Filled);
    enemy->SetFillOrigin(FillOrigin::Right);
    enemy->SetFillAmount(0.5f);
    const Image img = scene.Render();
    EXPECT_TRUE(Lit(img, 1, 10));
    EXPECT_TRUE(Lit(img, 28, 10));
    EXPECT_FALSE(Lit(img, 31, 10));
    EXPECT_FALSE(Lit(img, 149, 30));
    EXPECT_TRUE(Lit(img, 151, 30));
    EXPECT_TRUE(Lit(img, 198, 30));

    // An empty bar draws nothing at all.
    hp->SetFillAmount(0);
    enemy->SetFillAmount(0);
    const Image empty = scene.Render();
    EXPECT_FALSE(Lit(empty, 1, 10));
    EXPECT_FALSE(Lit(empty, 198, 30));
    // Dark pixels alone would also pass with zero-width quads; the count shows that empty bars are
    // dropped before drawing.
    EXPECT_EQ(scene.ui->quadsLastFrame(), 0);
}

// At 160 wide each of the 8 texels covers 20 pixels, so red turns to green at x 80 and the fill
// ends at 160 × 0.75 = 120. The fill cuts the sprite at u 0.75 and does not squeeze all of it into
// the shorter bar.
TEST_F(ImageDrawing, SpriteFillCutsTheTextureWithTheRectangle) {
    // Left half red, right half green; the bar shows the first 3/4 of it.
    Image pixels(8, 2);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 2; ++y)
            pixels.SetPixel(x, y, x < 4 ? Rgba8{255, 0, 0, 255} : Rgba8{0, 255, 0, 255});
    auto sprite = std::make_shared<Sprite>("bar", Texture::Create(std::move(pixels), "bar"));
    UIImage* bar = AddImage(canvas, "Bar", {0, 0, 160, 20});
    bar->SetSprite(sprite);
    bar->SetType(ImageType::Filled);
    bar->SetFillAmount(0.75f);
    const Image img = scene.Render();
    EXPECT_EQ(img.GetPixel(40, 10), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(img.GetPixel(100, 10), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(img.GetPixel(118, 10).g, 255);
    EXPECT_NE(img.GetPixel(122, 10).g, 255);  // beyond the fill: background
}

// The panel spans x 10 to 130 and y 5 to 35, so the 2-pixel frame leaves the centre x 12 to 128
// and y 7 to 33. Plain stretching would make each texel 20 pixels wide, and x 13 would still be
// red.
TEST_F(ImageDrawing, SlicedImagesKeepTheirBordersUnstretched) {
    // 6 × 6 sprite: a 2-pixel red frame around a blue centre.
    Image pixels(6, 6, Rgba8{255, 0, 0, 255});
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x) pixels.SetPixel(x, y, {0, 0, 255, 255});
    auto sprite = std::make_shared<Sprite>("frame", Texture::Create(std::move(pixels), "frame"));
    UIImage* panel = AddImage(canvas, "Panel", {10, 5, 120, 30});
    panel->SetSprite(sprite);
    panel->SetType(ImageType::Sliced);
    panel->SetBorder({2, 2, 2, 2});
    const Image img = scene.Render();
    EXPECT_EQ(img.GetPixel(11, 20), (Rgba8{255, 0, 0, 255}));  // left border, 2 px
    EXPECT_EQ(img.GetPixel(13, 20), (Rgba8{0, 0, 255, 255}));  // centre starts at once
    EXPECT_EQ(img.GetPixel(127, 20), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(img.GetPixel(128, 20), (Rgba8{255, 0, 0, 255}));  // right border
    EXPECT_EQ(img.GetPixel(60, 6), (Rgba8{255, 0, 0, 255}));    // top border
    EXPECT_EQ(img.GetPixel(60, 8), (Rgba8{0, 0, 255, 255}));
    // Three columns by three rows: four corners, four edges and the centre.
    EXPECT_EQ(scene.ui->quadsLastFrame(), 9);
}

// The part of the path before the slash matches the atlas name, the part after it the entry. The
// path is set once and not again after registration, so the image has to look it up later by
// itself.
TEST_F(ImageDrawing, SpriteByLibraryPathResolvesWhenTheAtlasArrives) {
    UIImage* avatar = AddImage(canvas, "Avatar", {0, 0, 20, 20});
    avatar->SetSprite(std::string_view("UiTestAvatars/hero_1"));
    EXPECT_EQ(avatar->sprite(), nullptr);
    const Image before = scene.Render();  // no sprite yet: a plain white box
    EXPECT_EQ(before.GetPixel(5, 5), (Rgba8{255, 255, 255, 255}));
    auto atlas = std::make_shared<SpriteAtlas>("UiTestAvatars");
    atlas->Add("hero_1", Texture::Create(Image(4, 4, Rgba8{0, 0, 255, 255}), "hero"), {0, 0, 4, 4});
    SpriteLibrary::Instance().RegisterAtlas(atlas);
    EXPECT_NE(avatar->sprite(), nullptr);
    EXPECT_EQ(scene.Render().GetPixel(5, 5), (Rgba8{0, 0, 255, 255}));
    // The library is shared by the whole process, so an atlas left behind would be visible to
    // later tests.
    SpriteLibrary::Instance().RemoveAtlas("UiTestAvatars");
}

// The image's own alpha and that of the group on the canvas object multiply: 0.5 × 0.5 = 0.25.
// Over a red of 20 this gives 20 + 235 × 0.25 = 78.75, and the tolerance of 2 absorbs rounding to
// bytes.
TEST_F(ImageDrawing, GroupAlphaAndColourAlphaMultiply) {
    UIImage* banner = AddImage(canvas, "Banner", {0, 0, 200, 40});
    auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
    // Tweens and clips reach both through their interfaces.
    static_cast<ITweenAlpha*>(group)->SetTweenAlpha(0.5f);
    static_cast<AnimatedPropertyReceiver*>(banner)->SetAnimatedProperty(
        HashAnimationName("color.a"), 0.5f);
    const Rgba8 bg = Rgba8::FromColor(Color::FromBytes(20, 20, 30));
    const Rgba8 got = scene.Render().GetPixel(100, 20);
    // A quarter of white over the background.
    EXPECT_NEAR(got.r, bg.r + (255 - bg.r) * 0.25, 2);
    group->SetAlpha(0);
    EXPECT_EQ(scene.Render().GetPixel(100, 20), bg);
}

TEST(Image, AnimatedPropertiesAreFillAmountAndColour) {
    Runtime runtime;
    auto* img = GameObject::Create("Bar")->AddComponent<UIImage>();
    AnimatedPropertyReceiver* r = img;
    // Outside the 0..1 range of a fill, so a getter that returned true without writing v would
    // fail the comparison.
    float v = -1;
    r->SetAnimatedProperty(HashAnimationName("fillAmount"), 0.4f);
    EXPECT_TRUE(r->GetAnimatedProperty(HashAnimationName("fillAmount"), v));
    EXPECT_FLOAT_EQ(v, 0.4f);
    r->SetAnimatedProperty(HashAnimationName("fillAmount"), 3.0f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);  // clamped like the setter
    r->SetAnimatedProperty(HashAnimationName("color.g"), 0.2f);
    EXPECT_FLOAT_EQ(img->color().g, 0.2f);
    // A property the image does not have is reported by returning false.
    EXPECT_FALSE(r->GetAnimatedProperty(HashAnimationName("localScale.x"), v));
    auto* group = GameObject::Create("Group")->AddComponent<CanvasGroup>();
    static_cast<AnimatedPropertyReceiver*>(group)->SetAnimatedProperty(HashAnimationName("alpha"),
                                                                       0.3f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.3f);
}

}  // namespace
}  // namespace engine
