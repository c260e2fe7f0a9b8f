// The SDL side, fed hand-made SDL events: no window or device is needed for the translation.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/sdl_input_bridge.h"

namespace engine {
namespace {

// Stands at the receiving end of the bridge and keeps a copy of each event in arrival order, so
// tests can check both the count and the content.
class Recorder : public InputEventSink {
  public:
    void OnInputEvent(const InputEvent& e) override { events.push_back(e); }
    std::vector<InputEvent> events;
};

// The sink is added in the constructor body, when recorder, declared after bridge, already exists.
// Tests pass SDL events to the bridge and read the outcome from recorder.events.
class BridgeTest : public ::testing::Test {
  protected:
    BridgeTest() { bridge.AddSink(&recorder); }
    SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
        // Zeroing the event leaves keysym.sym at 0, so a correct KeyCode has to come from the
        // scancode, the key's position, and not from the character it types.
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    SdlInputBridge bridge;
    Recorder recorder;
};

TEST_F(BridgeTest, KeysByPositionWithoutRepeats) {
    const struct {
        SDL_Scancode code;
        KeyCode key;
    } table[] = {{SDL_SCANCODE_J, KeyCode::J},          {SDL_SCANCODE_A, KeyCode::A},
                 {SDL_SCANCODE_Z, KeyCode::Z},          {SDL_SCANCODE_SPACE, KeyCode::Space},
                 {SDL_SCANCODE_LEFT, KeyCode::Left},    {SDL_SCANCODE_0, KeyCode::Num0},
                 {SDL_SCANCODE_9, KeyCode::Num9},       {SDL_SCANCODE_F12, KeyCode::F12},
                 {SDL_SCANCODE_KP_4, KeyCode::Keypad4}, {SDL_SCANCODE_AC_BACK, KeyCode::Back}};
    for (const auto& row : table) {
        // Cleared for each row so that indexes 0 and 1 below belong to this key.
        recorder.events.clear();
        SDL_Event down = Key(SDL_KEYDOWN, row.code);
        SDL_Event repeat = Key(SDL_KEYDOWN, row.code, true);
        SDL_Event up = Key(SDL_KEYUP, row.code);
        EXPECT_TRUE(bridge.HandleSdlEvent(&down));
        // A repeat is still reported as handled though it is not passed on: three calls return
        // true, but two events are recorded.
        EXPECT_TRUE(bridge.HandleSdlEvent(&repeat));
        EXPECT_TRUE(bridge.HandleSdlEvent(&up));
        ASSERT_EQ(recorder.events.size(), 2u) << KeyName(row.key);
        EXPECT_EQ(recorder.events[0].type, InputEvent::Type::KeyDown);
        EXPECT_EQ(recorder.events[0].key, row.key);
        EXPECT_EQ(recorder.events[1].type, InputEvent::Type::KeyUp);
        EXPECT_EQ(recorder.events[1].key, row.key);
    }
    recorder.events.clear();
    // A key with no KeyCode of its own also counts as handled and yields no event, whereas a quit
    // event and a null pointer return false.
    SDL_Event unknown = Key(SDL_KEYDOWN, SDL_SCANCODE_MUTE);
    EXPECT_TRUE(bridge.HandleSdlEvent(&unknown));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(bridge.HandleSdlEvent(&quit));
    EXPECT_FALSE(bridge.HandleSdlEvent(nullptr));
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(BridgeTest, MouseAndFingersBecomePointersOnce) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 300;
    press.button.y = 200;
    // Copies of the left press that differ in one field each, so a dropped event can be blamed on
    // that field alone.
    SDL_Event right = press;
    right.button.button = SDL_BUTTON_RIGHT;
    SDL_Event fromTouch = press;
    fromTouch.button.which = SDL_TOUCH_MOUSEID;  // SDL's copy of a finger
    bridge.HandleSdlEvent(&press);
    bridge.HandleSdlEvent(&right);
    bridge.HandleSdlEvent(&fromTouch);

    // SDL gives finger positions as fractions of the window, so the size must be set before the
    // finger event: 0.5 of 1000 is 500 and 0.25 of 500 is 125. Mouse positions are already pixels
    // and pass through as 300, 200.
    bridge.SetWindowSize(1000, 500);
    SDL_Event finger{};
    finger.type = SDL_FINGERMOTION;
    finger.tfinger.touchId = 1;
    finger.tfinger.fingerId = 42;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    SDL_Event mouseAsFinger = finger;
    // Marks a touch that SDL made from the mouse. Passing it on would report one mouse action
    // twice.
    mouseAsFinger.tfinger.touchId = SDL_MOUSE_TOUCHID;
    bridge.HandleSdlEvent(&finger);
    bridge.HandleSdlEvent(&mouseAsFinger);

    // Five events went in; the right button and the two synthetic copies leave no record.
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0].type, InputEvent::Type::PointerDown);
    EXPECT_EQ(recorder.events[0].pointer, kMousePointerId);
    EXPECT_EQ(recorder.events[0].position, (Vector2{300, 200}));
    EXPECT_EQ(recorder.events[1].type, InputEvent::Type::PointerMove);
    EXPECT_EQ(recorder.events[1].pointer, 42);
    EXPECT_EQ(recorder.events[1].position, (Vector2{500, 125}));
}

TEST_F(BridgeTest, ControllerButtonsAxesAndFocus) {
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.which = 7;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.which = 7;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // The lowest raw value must become exactly -1. Dividing it by 32767 without a clamp would give
    // about -1.00003 and fail the exact comparison below.
    axis.caxis.value = -32768;
    SDL_Event trigger = axis;
    trigger.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    trigger.caxis.value = 16384;
    // Removing a controller that was not opened is handled quietly, so five calls return true but
    // four events are recorded.
    SDL_Event removedUnknown{};
    removedUnknown.type = SDL_CONTROLLERDEVICEREMOVED;
    removedUnknown.cdevice.which = 99;
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The order of this list fixes the indexes used below: button, axis, trigger, then focus.
    for (SDL_Event* e : {&button, &axis, &trigger, &removedUnknown, &focus}) {
        EXPECT_TRUE(bridge.HandleSdlEvent(e));
    }
    ASSERT_EQ(recorder.events.size(), 4u);
    EXPECT_EQ(recorder.events[0].type, InputEvent::Type::PadButtonDown);
    EXPECT_EQ(recorder.events[0].pad, 7);
    EXPECT_EQ(recorder.events[0].button, PadButton::North);
    EXPECT_EQ(recorder.events[1].axis, PadAxis::LeftY);
    EXPECT_EQ(recorder.events[1].value, -1.0f);
    EXPECT_EQ(recorder.events[2].axis, PadAxis::RightTrigger);
    // 16384 is a hair over half of 32767, about 0.500015, hence the tolerance.
    EXPECT_NEAR(recorder.events[2].value, 0.5f, 1e-4f);
    EXPECT_EQ(recorder.events[3].type, InputEvent::Type::FocusLost);
    // Button and axis events for pad 7 are forwarded without a controller being opened for it.
    EXPECT_EQ(bridge.OpenControllerCount(), 0u);
}

}  // namespace
}  // namespace engine
