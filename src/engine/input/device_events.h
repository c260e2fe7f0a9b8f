#pragma once
// Device events in the engine's own terms, so that the device sources never see SDL and tests can
// feed them directly. The window loop turns SDL events into these (SdlInputBridge) and hands them
// to every InputEventSink; the keyboard, gamepad and on-screen control sources are such sinks.
//
// Conventions:
// - keys are named by their position on a US keyboard (a scancode), so WASD stays WASD on any
//   layout;
// - pointer positions are window pixels, origin top left, y down; the mouse is the pointer
//   kMousePointerId (left button only), every finger has its own id while it is down;
// - stick axes read -1..1 with y down, as the devices report them; triggers read 0..1.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class KeyCode : std::uint8_t {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Enter,
    Escape,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    Left,
    Right,
    Up,
    Down,
    Comma,
    Period,
    Slash,
    Semicolon,
    Apostrophe,
    Minus,
    Equals,
    LeftBracket,
    RightBracket,
    Backslash,
    Grave,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadEnter,
    Back,  // a phone's back key
    Count
};

// "J", "Space", "Left", "Keypad 4"...: what a help overlay prints.
std::string_view KeyName(KeyCode key);

// Buttons by position, whatever the pad prints on them. The two triggers are analogue axes on
// the device; the gamepad source also treats each as a button, held past half travel.
enum class PadButton : std::uint8_t {
    South,  // bottom face button
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftTrigger,
    RightTrigger,
    Count
};

std::string_view PadButtonName(PadButton button);

enum class PadAxis : std::uint8_t {
    LeftX,
    LeftY,
    RightX,
    RightY,
    LeftTrigger,
    RightTrigger,
    Count
};

inline constexpr std::int64_t kMousePointerId = INT64_MIN;

struct InputEvent {
    enum class Type : std::uint8_t {
        None,
        KeyDown,
        KeyUp,
        PointerDown,
        PointerMove,
        PointerUp,
        PadAdded,
        PadRemoved,
        PadButtonDown,
        PadButtonUp,
        PadAxisMotion,
        // The window lost the keyboard (alt-tab, a phone call): every source lets go of
        // everything, since the matching key-up events will never come.
        FocusLost,
    };

    Type type = Type::None;
    KeyCode key = KeyCode::Unknown;       // Key*
    std::int64_t pointer = 0;             // Pointer*
    Vector2 position;                     // Pointer*, window pixels
    std::int32_t pad = -1;                // Pad*: the controller's id while it is connected
    PadButton button = PadButton::South;  // PadButton*
    PadAxis axis = PadAxis::LeftX;        // PadAxisMotion
    float value = 0.0f;                   // PadAxisMotion

    static InputEvent KeyDown(KeyCode k) { return Make(Type::KeyDown, k); }
    static InputEvent KeyUp(KeyCode k) { return Make(Type::KeyUp, k); }
    static InputEvent PointerDown(std::int64_t id, Vector2 at) {
        return Pointer(Type::PointerDown, id, at);
    }
    static InputEvent PointerMove(std::int64_t id, Vector2 at) {
        return Pointer(Type::PointerMove, id, at);
    }
    static InputEvent PointerUp(std::int64_t id, Vector2 at) {
        return Pointer(Type::PointerUp, id, at);
    }
    static InputEvent PadAdded(std::int32_t id) { return PadEvent(Type::PadAdded, id); }
    static InputEvent PadRemoved(std::int32_t id) { return PadEvent(Type::PadRemoved, id); }
    static InputEvent PadButtonDown(std::int32_t id, PadButton b) {
        InputEvent e = PadEvent(Type::PadButtonDown, id);
        e.button = b;
        return e;
    }
    static InputEvent PadButtonUp(std::int32_t id, PadButton b) {
        InputEvent e = PadEvent(Type::PadButtonUp, id);
        e.button = b;
        return e;
    }
    static InputEvent PadAxisMotion(std::int32_t id, PadAxis a, float v) {
        InputEvent e = PadEvent(Type::PadAxisMotion, id);
        e.axis = a;
        e.value = v;
        return e;
    }
    static InputEvent FocusLost() {
        InputEvent e;
        e.type = Type::FocusLost;
        return e;
    }

  private:
    static InputEvent Make(Type t, KeyCode k) {
        InputEvent e;
        e.type = t;
        e.key = k;
        return e;
    }
    static InputEvent Pointer(Type t, std::int64_t id, Vector2 at) {
        InputEvent e;
        e.type = t;
        e.pointer = id;
        e.position = at;
        return e;
    }
    static InputEvent PadEvent(Type t, std::int32_t id) {
        InputEvent e;
        e.type = t;
        e.pad = id;
        return e;
    }
};

// Receives device events between two frames. Handling an event must not allocate.
class InputEventSink {
  public:
    virtual ~InputEventSink() = default;
    virtual void OnInputEvent(const InputEvent& event) = 0;
};

// Hands each event to every sink, in the order they were added.
class InputEventRouter {
  public:
    void AddSink(InputEventSink* sink);
    void RemoveSink(InputEventSink* sink);
    void Dispatch(const InputEvent& event);

  private:
    std::vector<InputEventSink*> sinks_;
};

// How a key or pad button drives a control: hold a button, or push an axis one way.
enum class BindingKind : std::uint8_t { Button, AxisMinus, AxisPlus };

// Radial dead zone: a stick within `deadZone` of the centre reads (0, 0); outside it the length is
// rescaled so the edge of the dead zone is 0 and full travel is 1 (longer vectors are cut to 1).
// The direction is kept, so small diagonal pushes stay diagonal.
Vector2 ApplyRadialDeadZone(Vector2 stick, float deadZone);

}  // namespace engine
