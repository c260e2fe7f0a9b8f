/*
 * Feeds made-up key events to a KeyboardSource and checks what the InputService around it reports.
 * Events go straight to the source, and their effect on buttons and axes is read by control name
 * after the next BeginFrame, so the tests send events, begin a frame, then read. The cases cover
 * press edges, taps shorter than a frame, opposite directions, loss of focus and replaced
 * bindings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/game_controls.h"
#include "engine/input/input_service.h"
#include "engine/input/keyboard_source.h"

namespace engine {
namespace {

// Control names are registered before the source is added, and the key table refers to those
// names. The keys pointer borrows the source that AddSource returned, so nothing here deletes it.
class KeyboardTest : public ::testing::Test {
  protected:
    KeyboardTest() {
        input.RegisterNames(auraduel::kDefaultTouchAxes, auraduel::kDefaultTouchButtons);
        keys = &input.AddSource<KeyboardSource>(auraduel::kDefaultKeyBindings);
    }
    void Down(KeyCode k) { keys->OnInputEvent(InputEvent::KeyDown(k)); }
    void Up(KeyCode k) { keys->OnInputEvent(InputEvent::KeyUp(k)); }
    // Names of the buttons held this frame.
    std::vector<std::string> Held() const {
        // The result follows the order of kDefaultTouchButtons, not the order of pressing, so it
        // can be compared with a fixed list.
        std::vector<std::string> held;
        for (std::string_view b : auraduel::kDefaultTouchButtons) {
            if (input.GetButton(b)) held.emplace_back(b);
        }
        return held;
    }

    InputService input;
    KeyboardSource* keys = nullptr;
};

TEST_F(KeyboardTest, PressHoldAndReleaseReadThroughTheService) {
    Down(KeyCode::J);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonDown("ATK"));
    EXPECT_TRUE(input.GetButton("ATK"));

    Down(KeyCode::J);  // a repeat of a key already down is no new press
    input.BeginFrame();
    EXPECT_FALSE(input.GetButtonDown("ATK"));
    EXPECT_TRUE(input.GetButton("ATK"));

    Up(KeyCode::J);
    input.BeginFrame();
    EXPECT_FALSE(input.GetButton("ATK"));
    EXPECT_TRUE(input.GetButtonUp("ATK"));
}

// Both events arrive before a frame begins, so reading just the current key state would miss the
// tap. The press shows in the first frame and the release in the second.
TEST_F(KeyboardTest, ATapBetweenTwoFramesIsHeldForOneFrame) {
    Down(KeyCode::Space);
    Up(KeyCode::Space);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonDown("TELEPORT"));
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonUp("TELEPORT"));
    EXPECT_FALSE(keys->IsKeyDown(KeyCode::Space));
}

TEST_F(KeyboardTest, EveryDefaultButtonKeyHoldsItsControlAlone) {
    int buttonKeys = 0;
    for (const KeyBinding& b : auraduel::kDefaultKeyBindings) {
        if (b.kind != BindingKind::Button) continue;
        ++buttonKeys;
        Down(b.key);
        input.BeginFrame();
        EXPECT_EQ(Held(), std::vector<std::string>{std::string(b.control)}) << KeyName(b.key);
        Up(b.key);
        // This frame takes in the release, so the next key starts with nothing held and Held()
        // returns one name.
        input.BeginFrame();
    }
    // Guards against a loop that skipped rows and so checked too little.
    EXPECT_EQ(buttonKeys, 7);
    // Each of the seven controls has a key a help overlay can name.
    for (std::string_view control : auraduel::kDefaultTouchButtons) {
        EXPECT_EQ(keys->KeysFor(control).size(), 1u) << control;
    }
    EXPECT_EQ(KeyName(keys->KeysFor("ATK")[0]), "J");
    EXPECT_EQ(keys->KeysFor("Horizontal", BindingKind::AxisMinus),
              (std::vector<KeyCode>{KeyCode::Left, KeyCode::A}));
}

TEST_F(KeyboardTest, ArrowsAndWasdDriveTheStickAndOppositesCancel) {
    struct Case {
        std::vector<KeyCode> held;
        float horizontal;
        float vertical;
    };
    const Case cases[] = {
        {{KeyCode::Left}, -1, 0},
        {{KeyCode::Right, KeyCode::Up}, 1, 1},
        {{KeyCode::W}, 0, 1},
        {{KeyCode::S, KeyCode::Down}, 0, -1},  // both keys of one direction: still -1
        {{KeyCode::A, KeyCode::D}, 0, 0},      // opposites cancel
        {{KeyCode::Left, KeyCode::D, KeyCode::Up}, 0, 1},
        {{}, 0, 0},
    };
    // The releases get no frame of their own; the next BeginFrame sees them along with the next
    // row's presses. In row two Left is already up and Right is down, so Horizontal must read 1,
    // not 0.
    for (const Case& c : cases) {
        for (KeyCode k : c.held) Down(k);
        input.BeginFrame();
        EXPECT_EQ(input.GetAxis("Horizontal"), c.horizontal) << c.held.size();
        EXPECT_EQ(input.GetAxis("Vertical"), c.vertical) << c.held.size();
        for (KeyCode k : c.held) Up(k);
    }
}

TEST_F(KeyboardTest, LosingFocusLetsGoOfEverything) {
    Down(KeyCode::K);
    Down(KeyCode::Right);
    input.BeginFrame();
    ASSERT_TRUE(input.GetButton("BLOCK"));
    // No KeyUp is sent for K or Right, so the release seen below can come only from the focus
    // event.
    keys->OnInputEvent(InputEvent::FocusLost());
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonUp("BLOCK"));
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

TEST_F(KeyboardTest, ReplacedBindingsTakeEffectAndUnknownControlsAreIgnored) {
    const KeyBinding custom[] = {
        {KeyCode::Z, "ATK", BindingKind::Button},
        {KeyCode::X, "NOT_A_CONTROL", BindingKind::Button},
        {KeyCode::Keypad4, "Horizontal", BindingKind::AxisMinus},
        {KeyCode::Unknown, "BLOCK", BindingKind::Button},  // dropped
    };
    keys->SetBindings(custom);
    EXPECT_EQ(keys->Bindings().size(), 3u);
    // J lost its default binding and X names an unregistered control, so no button is held. The -1
    // from Keypad4 shows that the new table is in use.
    Down(KeyCode::J);
    Down(KeyCode::X);
    Down(KeyCode::Keypad4);
    input.BeginFrame();
    EXPECT_TRUE(Held().empty());
    EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f);
    Down(KeyCode::Z);
    input.BeginFrame();
    EXPECT_EQ(Held(), std::vector<std::string>{"ATK"});

    // Handing the source its own table back keeps it intact.
    keys->SetBindings(keys->Bindings());
    // The size is asserted first because the next lines index rows 0 and 2.
    ASSERT_EQ(keys->Bindings().size(), 3u);
    EXPECT_EQ(keys->Bindings()[0].control, "ATK");
    EXPECT_EQ(keys->Bindings()[2].control, "Horizontal");
}

}  // namespace
}  // namespace engine
