#include <gtest/gtest.h>

#include "common/game_controls.h"
#include "engine/input/input_service.h"
#include "engine/input/touch_controls_source.h"

namespace engine {
namespace {

class TouchTest : public ::testing::Test {
  protected:
    TouchTest() {
        input.RegisterNames(auraduel::kDefaultTouchAxes, auraduel::kDefaultTouchButtons);
        // The game's buttons around the engine's default stick (radius 110, centre (200, 540)),
        // whose numbers the cases below use.
        TouchControlsLayout layout = auraduel::DefaultTouchControlsLayout();
        layout.stick = TouchStickLayout{};
        touch = &input.AddSource<TouchControlsSource>(layout);
    }
    // Positions in design units (the screen is the design size until told otherwise).
    void Down(std::int64_t id, Vector2 at) { touch->OnInputEvent(InputEvent::PointerDown(id, at)); }
    void Move(std::int64_t id, Vector2 at) { touch->OnInputEvent(InputEvent::PointerMove(id, at)); }
    void Up(std::int64_t id) { touch->OnInputEvent(InputEvent::PointerUp(id, {})); }
    Vector2 Centre(std::string_view control) const {
        for (const auto& b : touch->ControlsLayout().buttons) {
            if (b.control == control) return b.center;
        }
        ADD_FAILURE() << "no button " << control;
        return {};
    }
    Vector2 StickCentre() const { return touch->ControlsLayout().stick.center; }

    InputService input;
    TouchControlsSource* touch = nullptr;
};

TEST_F(TouchTest, StickDirectionAndMagnitude) {
    // The default stick: radius 110, dead zone 0.15 of it. Offsets in design units, y down.
    struct Case {
        Vector2 offset;
        float horizontal, vertical;
    };
    const float half = (0.5f - 0.15f) / 0.85f;
    const Case cases[] = {
        {{110, 0}, 1, 0},
        {{0, -110}, 0, 1},
        {{-220, 0}, -1, 0},  // dragged past the rim: full, not more
        {{0, 55}, 0, -half},
        {{10, 0}, 0, 0},  // inside the dead zone
        {{77.781746f, 77.781746f}, 0.7071068f, -0.7071068f},
    };
    for (const Case& c : cases) {
        Down(1, StickCentre() + Vector2{3, 3});
        Move(1, StickCentre() + c.offset);
        input.BeginFrame();
        EXPECT_NEAR(input.GetAxis("Horizontal"), c.horizontal, 1e-4f)
            << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(input.GetAxis("Vertical"), c.vertical, 1e-4f)
            << c.offset.x << "," << c.offset.y;
        Up(1);
        input.BeginFrame();
        EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
        EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
    }
    // The knob is drawn at most one radius out.
    Down(1, StickCentre());
    Move(1, StickCentre() + Vector2{0, 300});
    EXPECT_EQ(touch->StickKnobOffset(), (Vector2{0, 110}));
}

TEST_F(TouchTest, FingersOnTheStickAndOnButtonsWorkAtOnce) {
    Down(10, StickCentre());
    Move(10, StickCentre() + Vector2{-130, 0});
    Down(11, Centre("ATK") + Vector2{20, -10});
    Down(12, Centre("BLOCK"));
    input.BeginFrame();
    EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f);
    EXPECT_TRUE(input.GetButtonDown("ATK"));
    EXPECT_TRUE(input.GetButtonDown("BLOCK"));

    // A thumb that slides off its button keeps holding it; another finger in the stick area
    // while the stick is taken works nothing.
    Move(12, Centre("BLOCK") + Vector2{-300, 0});
    Down(13, StickCentre() + Vector2{0, -50});
    Up(11);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonUp("ATK"));
    EXPECT_TRUE(input.GetButton("BLOCK"));
    EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f);
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);

    Up(10);
    input.BeginFrame();
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(touch->IsStickHeld());
    EXPECT_TRUE(input.GetButton("BLOCK"));
}

TEST_F(TouchTest, HiddenButtonsDoNotRespond) {
    // The transform button starts hidden.
    EXPECT_FALSE(touch->IsButtonVisible("TRANSFORM_POWER"));
    Down(1, Centre("TRANSFORM_POWER"));
    input.BeginFrame();
    EXPECT_FALSE(input.GetButton("TRANSFORM_POWER"));
    EXPECT_FALSE(touch->IsStickHeld());
    Up(1);

    ASSERT_TRUE(touch->SetButtonVisible("TRANSFORM_POWER", true));
    Down(2, Centre("TRANSFORM_POWER"));
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonDown("TRANSFORM_POWER"));

    // Hidden while held: released, and the finger does not take it back by moving.
    touch->SetButtonVisible("TRANSFORM_POWER", false);
    Move(2, Centre("TRANSFORM_POWER") + Vector2{1, 1});
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonUp("TRANSFORM_POWER"));
    input.BeginFrame();
    EXPECT_FALSE(input.GetButton("TRANSFORM_POWER"));

    // A tap that lands and is hidden before the frame does not count either.
    touch->SetButtonVisible("TRANSFORM_POWER", true);
    Up(2);
    Down(3, Centre("TRANSFORM_POWER"));
    Up(3);
    touch->SetButtonVisible("TRANSFORM_POWER", false);
    input.BeginFrame();
    EXPECT_FALSE(input.GetButton("TRANSFORM_POWER"));
    EXPECT_FALSE(touch->SetButtonVisible("NO_SUCH_BUTTON", true));
}

TEST_F(TouchTest, QuickTapsAndTheMouseCount) {
    Down(kMousePointerId, Centre("KI"));
    Up(kMousePointerId);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonDown("KI"));
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonUp("KI"));

    // Outside every circle: nothing.
    Down(kMousePointerId, {640, 100});
    input.BeginFrame();
    for (std::string_view b : auraduel::kDefaultTouchButtons) EXPECT_FALSE(input.GetButton(b)) << b;
    EXPECT_FALSE(touch->IsStickHeld());
}

TEST_F(TouchTest, WindowPixelsMapToDesignCoordinates) {
    // 16:10 window: the 16:9 design area is scaled by 1.5 and centred with 60 px bands.
    touch->SetScreenSize(1920, 1200);
    const Vector2 atk = Centre("ATK");
    EXPECT_NEAR(touch->ScreenToDesign({atk.x * 1.5f, atk.y * 1.5f + 60}).x, atk.x, 1e-3f);
    Down(1, {atk.x * 1.5f, atk.y * 1.5f + 60});
    Down(2, {StickCentre().x * 1.5f + 165, StickCentre().y * 1.5f + 60});  // 110 design units right
    input.BeginFrame();
    EXPECT_TRUE(input.GetButton("ATK"));
    EXPECT_NEAR(input.GetAxis("Horizontal"), 1.0f, 1e-4f);
}

TEST_F(TouchTest, FocusLossAndLostUpsRelease) {
    Down(4, Centre("CHARGE"));
    input.BeginFrame();
    // The same finger id going down again (its up never came) starts over where it lands now.
    Down(4, Centre("SPECIAL"));
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonUp("CHARGE"));
    EXPECT_TRUE(input.GetButtonDown("SPECIAL"));
    touch->OnInputEvent(InputEvent::FocusLost());
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonUp("SPECIAL"));
}

TEST(TouchLayout, DefaultButtonsDoNotOverlapAndStayOnScreen) {
    const TouchControlsLayout layout = auraduel::DefaultTouchControlsLayout();
    ASSERT_EQ(layout.buttons.size(), auraduel::kDefaultTouchButtons.size());
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        const auto& a = layout.buttons[i];
        EXPECT_GE(a.center.x - a.radius, 0.0f) << a.control;
        EXPECT_LE(a.center.x + a.radius, layout.designSize.x) << a.control;
        EXPECT_GE(a.center.y - a.radius, 0.0f) << a.control;
        EXPECT_LE(a.center.y + a.radius, layout.designSize.y) << a.control;
        EXPECT_GT(Vector2::Distance(a.center, layout.stick.center),
                  a.radius + layout.stick.grabRadius)
            << a.control;
        for (std::size_t j = i + 1; j < layout.buttons.size(); ++j) {
            const auto& b = layout.buttons[j];
            EXPECT_GT(Vector2::Distance(a.center, b.center), a.radius + b.radius)
                << a.control << " / " << b.control;
        }
    }
}

}  // namespace
}  // namespace engine
