/*
 * Checks how pad events become named axes and buttons. Events go straight to the GamepadSource,
 * which gathers them, and input.BeginFrame() turns the gathered state into what GetAxis and
 * GetButton report. A check is therefore preceded by a BeginFrame, and GetButtonDown and
 * GetButtonUp compare that frame with the one before. Several pads feed the same controls, so the
 * tests also cover how their states are combined and what is left when one goes away.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/game_controls.h"
#include "engine/input/gamepad_source.h"
#include "engine/input/input_service.h"

namespace engine {
namespace {

class GamepadTest : public ::testing::Test {
  protected:
    GamepadTest() {
        input.RegisterNames(auraduel::kDefaultTouchAxes, auraduel::kDefaultTouchButtons);
        pads = &input.AddSource<GamepadSource>(auraduel::kDefaultPadBindings);
    }
    void Send(const InputEvent& e) { pads->OnInputEvent(e); }
    // A stick position arrives as two separate events; both are in place before the next
    // BeginFrame reads them.
    void Stick(std::int32_t pad, float x, float y) {
        Send(InputEvent::PadAxisMotion(pad, PadAxis::LeftX, x));
        Send(InputEvent::PadAxisMotion(pad, PadAxis::LeftY, y));
    }

    InputService input;
    GamepadSource* pads = nullptr;
};

TEST_F(GamepadTest, LeftStickGoesThroughARadialDeadZoneWithUpPositive) {
    Send(InputEvent::PadAdded(3));
    struct Case {
        float x, y;  // as the pad reports them: y down
        float horizontal, vertical;
    };
    // The dead zone is 0.25 and the rest is stretched to the full range: length 0.5 gives (0.5 -
    // 0.25) / 0.75 = 1/3, and 0.625 gives 0.5. The case (0.6, 0.8) has length 1, so diag is 1 and
    // the direction is unchanged.
    const float diag = (1.0f - 0.25f) / 0.75f;  // a full push stays full
    const Case cases[] = {
        {0.2f, 0.0f, 0, 0},
        {0.15f, -0.15f, 0, 0},  // length 0.21: inside the dead zone
        {0.25f, 0.0f, 0, 0},
        {0.5f, 0.0f, 1.0f / 3.0f, 0},
        {1.0f, 0.0f, 1, 0},
        {0.0f, -1.0f, 0, 1},
        {0.0f, 0.625f, 0, -0.5f},
        {0.6f, 0.8f, 0.6f * diag, -0.8f * diag},
        {-1.0f, -1.0f, -std::sqrt(0.5f), std::sqrt(0.5f)},  // past full travel: cut to length 1
    };
    for (const Case& c : cases) {
        Stick(3, c.x, c.y);
        input.BeginFrame();
        EXPECT_NEAR(input.GetAxis("Horizontal"), c.horizontal, 1e-5f) << c.x << ", " << c.y;
        EXPECT_NEAR(input.GetAxis("Vertical"), c.vertical, 1e-5f) << c.x << ", " << c.y;
    }
}

TEST_F(GamepadTest, ButtonsMapToTheirControls) {
    Send(InputEvent::PadAdded(0));
    struct Case {
        PadButton button;
        const char* control;
    };
    const Case cases[] = {
        {PadButton::South, "ATK"},
        {PadButton::East, "TELEPORT"},
        {PadButton::West, "KI"},
        {PadButton::North, "SPECIAL"},
        {PadButton::LeftShoulder, "BLOCK"},
        {PadButton::RightShoulder, "CHARGE"},
    };
    for (const Case& c : cases) {
        Send(InputEvent::PadButtonDown(0, c.button));
        input.BeginFrame();
        for (std::string_view b : auraduel::kDefaultTouchButtons) {
            // Goes through the whole list of buttons, so a press that also drove a second control
            // would be caught.
            EXPECT_EQ(input.GetButton(b), b == c.control) << PadButtonName(c.button) << " " << b;
        }
        EXPECT_TRUE(input.GetButtonDown(c.control));
        Send(InputEvent::PadButtonUp(0, c.button));
        input.BeginFrame();
        EXPECT_TRUE(input.GetButtonUp(c.control));
    }
    // Start and the stick clicks drive nothing by default.
    Send(InputEvent::PadButtonDown(0, PadButton::Start));
    input.BeginFrame();
    for (std::string_view b : auraduel::kDefaultTouchButtons) EXPECT_FALSE(input.GetButton(b)) << b;
}

TEST_F(GamepadTest, TriggersActAsButtonsPastHalfTravel) {
    Send(InputEvent::PadAdded(0));
    const struct {
        float value;
        bool held;
    } steps[] = {{0.3f, false}, {0.6f, true}, {0.45f, true}, {0.35f, false}, {0.5f, true}};
    // The order matters, because pressing and releasing have different limits. 0.45 counts as held
    // only since 0.6 came before it; 0.35 lets go, and 0.5 is enough to press again.
    for (const auto& s : steps) {
        Send(InputEvent::PadAxisMotion(0, PadAxis::RightTrigger, s.value));
        input.BeginFrame();
        EXPECT_EQ(input.GetButton("TRANSFORM_POWER"), s.held) << s.value;
    }
    Send(InputEvent::PadAxisMotion(0, PadAxis::LeftTrigger, 1.0f));
    input.BeginFrame();
    // BLOCK is bound to the left shoulder as well, so one control can have two inputs.
    EXPECT_TRUE(input.GetButtonDown("BLOCK"));
}

TEST_F(GamepadTest, DpadPushesFullyAndWinsOverTheStick) {
    Send(InputEvent::PadAdded(0));
    Stick(0, 1.0f, 0.0f);
    Send(InputEvent::PadButtonDown(0, PadButton::DpadLeft));
    Send(InputEvent::PadButtonDown(0, PadButton::DpadUp));
    input.BeginFrame();
    // Both axes reach full value at once; unlike the stick, the d-pad diagonal is not cut to
    // length 1.
    EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f);
    EXPECT_EQ(input.GetAxis("Vertical"), 1.0f);
    Send(InputEvent::PadButtonUp(0, PadButton::DpadLeft));
    input.BeginFrame();
    // Up is still held on the d-pad, yet the stick has the horizontal axis back, so the two axes
    // are decided separately.
    EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
}

TEST_F(GamepadTest, PadsComeAndGoWhileTheGameRuns) {
    // Nothing from a pad that was never announced.
    Send(InputEvent::PadButtonDown(5, PadButton::South));
    input.BeginFrame();
    EXPECT_FALSE(input.GetButton("ATK"));

    Send(InputEvent::PadAdded(5));
    Send(InputEvent::PadAdded(9));
    Send(InputEvent::PadAdded(5));  // announced twice
    // The repeated announcement of pad 5 must not take up a second place.
    EXPECT_EQ(pads->ConnectedCount(), 2u);
    Send(InputEvent::PadButtonDown(5, PadButton::South));
    Send(InputEvent::PadButtonDown(9, PadButton::South));
    Send(InputEvent::PadButtonDown(9, PadButton::LeftShoulder));
    Stick(5, -1.0f, 0.0f);
    Stick(9, 0.4f, 0.0f);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonDown("ATK"));
    // Pad 9 at 0.4 comes to 0.2 after the dead zone, so the full push on pad 5 wins, sign
    // included.
    EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f);  // the pad pushed furthest

    // Pulling out pad 9 releases what only it held; ATK is still held on pad 5.
    Send(InputEvent::PadRemoved(9));
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonUp("BLOCK"));
    EXPECT_TRUE(input.GetButton("ATK"));
    // ATK was held without a break, so losing one of its two holders must not look like a new
    // press.
    EXPECT_FALSE(input.GetButtonDown("ATK"));
    EXPECT_FALSE(pads->IsConnected(9));

    Send(InputEvent::PadRemoved(5));
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonUp("ATK"));
    // Pad 5 was removed with its stick at full left, and that position must not linger.
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);

    // Plugged back in, it starts clean.
    Send(InputEvent::PadAdded(5));
    input.BeginFrame();
    EXPECT_FALSE(input.GetButton("ATK"));
    EXPECT_EQ(pads->Stick(5), Vector2{});
}

TEST_F(GamepadTest, AQuickPressIsNotLostAndFocusLossReleases) {
    Send(InputEvent::PadAdded(1));
    Send(InputEvent::PadButtonDown(1, PadButton::West));
    Send(InputEvent::PadButtonUp(1, PadButton::West));
    // Press and release both arrived before this frame. The press is shown for one frame and the
    // release in the next, so the game sees a complete tap.
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonDown("KI"));
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonUp("KI"));

    Send(InputEvent::PadButtonDown(1, PadButton::RightShoulder));
    Stick(1, 0.0f, 1.0f);
    input.BeginFrame();
    // Lets go of buttons and stick without any release events from the pad, which itself stays
    // connected.
    Send(InputEvent::FocusLost());
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonUp("CHARGE"));
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
    EXPECT_TRUE(pads->IsConnected(1));
}

TEST_F(GamepadTest, PadsBeyondTheLimitAreIgnored) {
    // Ten pads are announced and the last, id 9, finds no room.
    for (std::int32_t id = 0; id < 10; ++id) Send(InputEvent::PadAdded(id));
    EXPECT_EQ(pads->ConnectedCount(), GamepadSource::kMaxPads);
    EXPECT_FALSE(pads->IsConnected(9));
    Send(InputEvent::PadRemoved(2));
    // Pad 9 has to be announced again once pad 2 has freed a place.
    Send(InputEvent::PadAdded(9));
    EXPECT_TRUE(pads->IsConnected(9));
}

}  // namespace
}  // namespace engine
