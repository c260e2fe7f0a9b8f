/*
 * Names keys and pad buttons for display, passes device events on to the registered sinks, and
 * shapes raw stick readings. Dispatch calls the sinks synchronously in the order they were added.
 * The name lookups and the dead zone function keep no state.
 */
#include "engine/input/device_events.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// Indexed by KeyCode, so the order must follow the enum exactly. A missing name at the end would
// compile and read as an empty string.
constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> kKeyNames{
    "Unknown",    "A",
    "B",          "C",
    "D",          "E",
    "F",          "G",
    "H",          "I",
    "J",          "K",
    "L",          "M",
    "N",          "O",
    "P",          "Q",
    "R",          "S",
    "T",          "U",
    "V",          "W",
    "X",          "Y",
    "Z",          "0",
    "1",          "2",
    "3",          "4",
    "5",          "6",
    "7",          "8",
    "9",          "Space",
    "Enter",      "Escape",
    "Backspace",  "Tab",
    "Left Shift", "Right Shift",
    "Left Ctrl",  "Right Ctrl",
    "Left Alt",   "Right Alt",
    "Left",       "Right",
    "Up",         "Down",
    ",",          ".",
    "/",          ";",
    "'",          "-",
    "=",          "[",
    "]",          "\\",
    "`",          "F1",
    "F2",         "F3",
    "F4",         "F5",
    "F6",         "F7",
    "F8",         "F9",
    "F10",        "F11",
    "F12",        "Keypad 0",
    "Keypad 1",   "Keypad 2",
    "Keypad 3",   "Keypad 4",
    "Keypad 5",   "Keypad 6",
    "Keypad 7",   "Keypad 8",
    "Keypad 9",   "Keypad Enter",
    "Back"};

constexpr std::array<std::string_view, static_cast<std::size_t>(PadButton::Count)> kPadNames{
    "A (bottom)", "B (right)",  "X (left)",    "Y (top)",       "Back",           "Guide",
    "Start",      "Left stick", "Right stick", "Left shoulder", "Right shoulder", "D-pad up",
    "D-pad down", "D-pad left", "D-pad right", "Left trigger",  "Right trigger"};

}  // namespace

std::string_view KeyName(KeyCode key) {
    const auto i = static_cast<std::size_t>(key);
    // Values outside the table, KeyCode::Count included, read as "Unknown".
    return i < kKeyNames.size() ? kKeyNames[i] : kKeyNames[0];
}

std::string_view PadButtonName(PadButton button) {
    const auto i = static_cast<std::size_t>(button);
    return i < kPadNames.size() ? kPadNames[i] : std::string_view{"?"};
}

void InputEventRouter::AddSink(InputEventSink* sink) {
    // Null and repeated sinks are ignored, so a sink added twice still receives each event once.
    if (sink && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end())
        sinks_.push_back(sink);
}

void InputEventRouter::RemoveSink(InputEventSink* sink) {
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void InputEventRouter::Dispatch(const InputEvent& event) {
    // Sinks are held as plain pointers and must be removed before they are destroyed. OnInputEvent
    // must not add or remove sinks, which would invalidate this loop.
    for (InputEventSink* sink : sinks_) sink->OnInputEvent(event);
}

Vector2 ApplyRadialDeadZone(Vector2 stick, float deadZone) {
    // NaN is the only value unequal to itself; such a reading counts as centred.
    if (!(stick.x == stick.x) || !(stick.y == stick.y)) return {};
    // The 0.99 limit keeps the divisor below above zero.
    deadZone = std::clamp(deadZone, 0.0f, 0.99f);
    const float length = stick.magnitude();
    if (length <= deadZone || length <= 1e-6f) return {};
    // With a dead zone of 0.2, a stick at (0.6, 0) scales to 0.4 / 0.8 = 0.5 and returns (0.5, 0).
    const float scaled = std::min((length - deadZone) / (1.0f - deadZone), 1.0f);
    return stick * (scaled / length);
}

}  // namespace engine
