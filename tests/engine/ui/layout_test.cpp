// Anchored rectangles: the layout formula, nesting, the object's own offset and scale, and the
// canvas's design-resolution scaling.
#include <gtest/gtest.h>

#include "ui_test_support.h"

namespace engine {
namespace {

using namespace ui_test;

// Anchors and pivot are fractions, of the parent and of the rectangle itself, with y growing
// downwards; position and sizeDelta are in pixels.
struct AnchorCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;
};

class AnchoredRect : public ::testing::TestWithParam<AnchorCase> {};

// Per axis, size = (anchorMax - anchorMin) × parent size + sizeDelta. The pivot is placed at the
// point that lies the same fraction of the way between the two anchors, moved by position; the
// top-left corner is then pivot × size before it. With equal anchors, sizeDelta is therefore the
// plain size.
TEST_P(AnchoredRect, PlacesTheRectangleInItsParent) {
    const AnchorCase& c = GetParam();
    // A parent that does not start at the origin, so offsets are not confused with positions.
    const Rect parent{100, 50, 400, 200};
    const Rect r =
        ComputeAnchoredRect(parent, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.width, c.expected.width);
    EXPECT_FLOAT_EQ(r.height, c.expected.height);
}

// Worked through for top_right_pivot_centre: the anchor is at x 100 + 400 = 500, position moves it
// to 470, and half of the width 40 leads to 450. In the stretched case with margins the width is
// 400 - 20 = 380, and the centred pivot splits the 20 into 10 on each side. The last row keeps a
// negative size, 0.5 × 400 - 250 = -50, so the formula does not clamp to zero.
INSTANTIATE_TEST_SUITE_P(Layout, AnchoredRect,
                         ::testing::Values(AnchorCase{"centre_centre",
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {40, 20},
                                                      {280, 140, 40, 20}},
                                           AnchorCase{"top_left_pivot_top_left",
                                                      {0, 0},
                                                      {0, 0},
                                                      {0, 0},
                                                      {10, 5},
                                                      {40, 20},
                                                      {110, 55, 40, 20}},
                                           AnchorCase{"bottom_right_pivot_bottom_right",
                                                      {1, 1},
                                                      {1, 1},
                                                      {1, 1},
                                                      {-10, -5},
                                                      {40, 20},
                                                      {450, 225, 40, 20}},
                                           AnchorCase{"top_right_pivot_centre",
                                                      {1, 0},
                                                      {1, 0},
                                                      {0.5f, 0.5f},
                                                      {-30, 20},
                                                      {40, 20},
                                                      {450, 60, 40, 20}},
                                           AnchorCase{"stretch_both_with_margins",
                                                      {0, 0},
                                                      {1, 1},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {-20, -10},
                                                      {110, 55, 380, 190}},
                                           AnchorCase{"stretch_width_fixed_height_at_bottom",
                                                      {0, 1},
                                                      {1, 1},
                                                      {0.5f, 1},
                                                      {0, 0},
                                                      {0, 30},
                                                      {100, 220, 400, 30}},
                                           AnchorCase{"stretch_right_half_offset_pivot",
                                                      {0.5f, 0},
                                                      {1, 1},
                                                      {0, 0},
                                                      {5, 0},
                                                      {0, 0},
                                                      {305, 50, 200, 200}},
                                           AnchorCase{"negative_size_delta_shrinks_past_zero",
                                                      {0.25f, 0.25f},
                                                      {0.75f, 0.75f},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {-250, -120},
                                                      {325, 160, -50, -20}}),
                         [](const auto& info) { return std::string(info.param.what); });

// Every expected number depends on the level above it, so a wrong parent rectangle shows up in all
// the levels below.
TEST(Layout, NestedRectanglesUseTheirParentsResult) {
    UIScene scene(320, 180);
    Canvas* canvas = scene.AddCanvas();
    // Panel pinned to the top-right corner, a bar stretched inside it with margins, and a marker
    // at the bar's right end.
    GameObject* panelObj = GameObject::Create("Panel", &canvas->transform());
    auto* panel = panelObj->AddComponent<RectTransform>();
    panel->SetAnchors({1, 0}, {1, 0});
    panel->SetPivot({1, 0});
    panel->SetAnchoredPosition({-10, 10});
    panel->SetSizeDelta({120, 40});
    GameObject* barObj = GameObject::Create("Bar", &panelObj->transform());
    auto* bar = barObj->AddComponent<RectTransform>();
    // Spans the lower half of the panel. With a panel 120 × 40 the bar is 120 - 8 = 112 wide and
    // 20 - 4 = 16 high, centred at x 250 and y 40, which gives the corner 194, 32.
    bar->SetAnchors({0, 0.5f}, {1, 1});
    bar->SetPivot({0.5f, 0.5f});
    bar->SetSizeDelta({-8, -4});
    GameObject* markObj = GameObject::Create("Mark", &barObj->transform());
    auto* mark = markObj->AddComponent<RectTransform>();
    mark->SetAnchors({1, 0.5f}, {1, 0.5f});
    // The pivot is left at its default, the centre, so the marker straddles the bar's right edge:
    // 194 + 112 - 3 = 303.
    mark->SetSizeDelta({6, 6});
    // A plain child without a RectTransform fills its parent.
    GameObject* fill = GameObject::Create("Fill", &barObj->transform());
    auto* fillImage = fill->AddComponent<UIImage>();

    canvas->UpdateLayout({320, 180});
    EXPECT_EQ(panel->rect(), (Rect{190, 10, 120, 40}));
    EXPECT_EQ(bar->rect(), (Rect{194, 32, 112, 16}));
    EXPECT_EQ(mark->rect(), (Rect{303, 37, 6, 6}));
    // Panel, bar and marker have rectangles but nothing to draw, so the image is the single node.
    // ASSERT stops the test here, because the next lines index the list.
    ASSERT_EQ(canvas->nodes().size(), 1u);
    EXPECT_EQ(canvas->nodes()[0].graphic, fillImage);
    EXPECT_EQ(canvas->nodes()[0].screen, bar->rect());

    // Moving the panel moves everything inside it.
    panel->SetAnchoredPosition({-20, 30});
    // Setting a position does not by itself give the new rectangles asked for below; layout has to
    // run first. The panel moves by -10, 20, and so does the marker, from 303, 37 to 293, 57.
    canvas->UpdateLayout({320, 180});
    EXPECT_EQ(mark->rect(), (Rect{293, 57, 6, 6}));
}

// rect() is the laid-out rectangle in canvas units, while screenRect() also includes the
// transform's scale and offset and those of its ancestors. Animating the transform therefore
// leaves the layout untouched.
TEST(Layout, TransformOffsetAndScaleWorkAboutThePivot) {
    UIScene scene(320, 180);
    Canvas* canvas = scene.AddCanvas();
    // A banner centred on the screen, scaled to half size as the opening banners start.
    GameObject* banner = GameObject::Create("Banner", &canvas->transform());
    auto* rt = banner->AddComponent<RectTransform>();
    rt->SetSizeDelta({100, 40});
    // Laid out at 120, 80, which is 40 left of and 10 above the banner's pivot at 160, 90. Half
    // scale halves these distances, giving 140, 85.
    UIImage* child = AddImage(rt, "Glyph", {10, 10, 20, 20});
    banner->transform().SetLocalScale({0.5f, 0.5f, 1});
    canvas->UpdateLayout({320, 180});
    EXPECT_EQ(rt->rect(), (Rect{110, 70, 100, 40}));  // layout is before the scale
    // Around the pivot 160, 90 the half sizes shrink to 25 and 10, so the corner is 135, 80.
    EXPECT_EQ(rt->screenRect(), (Rect{135, 80, 50, 20}));
    // The child scales with it about the banner's pivot.
    EXPECT_EQ(child->GetComponent<RectTransform>()->screenRect(), (Rect{140, 85, 10, 10}));

    // The transform's local position moves it in UI pixels (y down), as a slide tween would.
    banner->transform().SetLocalScale({1, 1, 1});
    banner->transform().SetLocalPosition({-30, 15, 0});
    canvas->UpdateLayout({320, 180});
    EXPECT_EQ(rt->screenRect(), (Rect{80, 85, 100, 40}));

    // A mirrored scale still gives a rectangle of positive size for hit tests.
    banner->transform().SetLocalPosition({0, 0, 0});
    banner->transform().SetLocalScale({-1, 1, 1});
    canvas->UpdateLayout({320, 180});
    // The pivot is at the centre, so mirroring maps the rectangle onto itself.
    EXPECT_EQ(rt->screenRect(), (Rect{110, 70, 100, 40}));
    // The sign lost in screenRect() is still kept in the mapping.
    EXPECT_LT(rt->mapping().scale.x, 0);
}

// The scale blends the width ratio and the height ratio by match, where 0 takes the width and 1
// the height. The blend is made on logarithms: in the last case the ratios are 2 and 0.5, their
// logs cancel out, and the scale is 1. A plain average would give 1.25.
TEST(Layout, CanvasScalesItsReferenceResolutionToTheScreen) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1.0f},  // the reference itself
        {{640, 360}, 0.5f, 0.5f},   // same aspect, half size
        {{2560, 720}, 0.0f, 2.0f},  // wider: match width
        {{2560, 720}, 1.0f, 1.0f},  // wider: match height
        {{2560, 360}, 0.5f, 1.0f},  // twice as wide, half as high, half-way: log blend
    };
    Runtime runtime;
    Canvas* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    for (const Case& c : cases) {
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->ScaleFactorFor(c.screen), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // A centred 200 × 100 box on a half-size screen lands at half size, still centred.
    canvas->SetMatchWidthOrHeight(0.5f);
    auto* box = GameObject::Create("Box", &canvas->transform())->AddComponent<RectTransform>();
    box->SetSizeDelta({200, 100});
    // The canvas keeps its reference size of 1280 × 720, and the scale of 0.5 enters at the screen
    // rectangle. The box is laid out at 640 - 100 = 540 and 360 - 50 = 310, then halved to 270,
    // 155.
    canvas->UpdateLayout({640, 360});
    EXPECT_EQ(canvas->rect(), (Rect{0, 0, 1280, 720}));
    EXPECT_EQ(box->rect(), (Rect{540, 310, 200, 100}));
    EXPECT_EQ(box->screenRect(), (Rect{270, 155, 100, 50}));
}

// Three ways of leaving something out are told apart: an inactive object takes its children with
// it, a disabled image drops its own node, and a disabled canvas drops what is below it.
TEST(Layout, InactiveObjectsAndDisabledInnerCanvasesAreLeftOut) {
    UIScene scene;
    Canvas* canvas = scene.AddCanvas();
    AddImage(canvas, "Shown", {0, 0, 10, 10});
    UIImage* hidden = AddImage(canvas, "Hidden", {0, 0, 10, 10});
    AddImage(hidden, "UnderHidden", {0, 0, 5, 5});
    hidden->gameObject().SetActive(false);
    auto* inner = AddRect(canvas, "Inner", {0, 0, 50, 50})->gameObject().AddComponent<Canvas>();
    AddImage(inner, "InInner", {0, 0, 5, 5});
    UIImage* off = AddImage(canvas, "DisabledImage", {0, 0, 10, 10});
    off->SetEnabled(false);

    scene.ui->UpdateLayout();
    // Reads the node list anew at each call, so it reflects the latest UpdateLayout. Objects
    // without a graphic, such as Inner, do not appear.
    auto names = [&] {
        std::vector<std::string> out;
        for (const UINode& n : canvas->nodes()) out.push_back(n.object->name());
        return out;
    };
    // Images under the inner canvas are collected into the outer canvas's list, in tree order.
    EXPECT_EQ(names(), (std::vector<std::string>{"Shown", "InInner"}));
    // The inner canvas is not a root of its own.
    EXPECT_EQ(scene.ui->canvases(), (std::vector<Canvas*>{canvas}));
    // The object itself stays active; turning off its Canvas component is enough to remove
    // InInner.
    inner->SetEnabled(false);
    scene.ui->UpdateLayout();
    EXPECT_EQ(names(), (std::vector<std::string>{"Shown"}));
    // Disabling the root canvas takes the whole tree off the screen.
    canvas->SetEnabled(false);
    // The list of roots is rebuilt by the layout pass, so it is checked after this call.
    scene.ui->UpdateLayout();
    EXPECT_TRUE(scene.ui->canvases().empty());
}

}  // namespace
}  // namespace engine
