/*
 * Translates SDL events into the engine's InputEvents and hands them to the router for its sinks.
 * HandleSdlEvent is the way in: it switches on the event type, maps SDL codes through the lookup
 * helpers, scales finger positions and stick values, and dispatches the result. Controller added
 * and removed events also maintain controllers_, the list of open SDL handles that the destructor
 * closes. Codes with no engine counterpart are dropped quietly but still count as handled.
 */
#include "engine/input/sdl_input_bridge.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

// Maps by scancode, the physical key position, so bindings keep their place whatever the keyboard
// layout: the key a French layout labels Q arrives as A. Runs that are contiguous in SDL are
// mapped by offset, which needs KeyCode to list the same keys in the same order without gaps. For
// example, SDL_SCANCODE_C is two past SDL_SCANCODE_A and becomes KeyCode::A + 2.
KeyCode FromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    }
    // SDL places 0 after 9, so the run starts at 1 and 0 has its own case below. The keypad digits
    // work the same way.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Num1) + (s - SDL_SCANCODE_1));
    }
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    }
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (s - SDL_SCANCODE_KP_1));
    }
    switch (s) {
        case SDL_SCANCODE_0:
            return KeyCode::Num0;
        case SDL_SCANCODE_KP_0:
            return KeyCode::Keypad0;
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Enter;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightCtrl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        case SDL_SCANCODE_LEFT:
            return KeyCode::Left;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::Right;
        case SDL_SCANCODE_UP:
            return KeyCode::Up;
        case SDL_SCANCODE_DOWN:
            return KeyCode::Down;
        case SDL_SCANCODE_COMMA:
            return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD:
            return KeyCode::Period;
        case SDL_SCANCODE_SLASH:
            return KeyCode::Slash;
        case SDL_SCANCODE_SEMICOLON:
            return KeyCode::Semicolon;
        case SDL_SCANCODE_APOSTROPHE:
            return KeyCode::Apostrophe;
        case SDL_SCANCODE_MINUS:
            return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS:
            return KeyCode::Equals;
        case SDL_SCANCODE_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDL_SCANCODE_BACKSLASH:
            return KeyCode::Backslash;
        case SDL_SCANCODE_GRAVE:
            return KeyCode::Grave;
        // Android's back button arrives as this scancode.
        case SDL_SCANCODE_AC_BACK:
            return KeyCode::Back;
        // HandleSdlEvent takes Unknown as the sign to dispatch nothing.
        default:
            return KeyCode::Unknown;
    }
}

// SDL names the face buttons by label, PadButton by position, so A, the bottom one, becomes South.
// For a button not listed it returns false and leaves `out` unwritten, so callers must check the
// result before reading it.
bool FromSdlButton(Uint8 b, PadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            out = PadButton::South;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = PadButton::East;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = PadButton::West;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = PadButton::North;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = PadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            out = PadButton::Guide;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = PadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            out = PadButton::LeftStick;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            out = PadButton::RightStick;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = PadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = PadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = PadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = PadButton::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = PadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = PadButton::DpadRight;
            return true;
        default:
            return false;
    }
}

// As with FromSdlButton, `out` is written only when the result is true. The triggers come through
// here as axes, not as buttons.
bool FromSdlAxis(Uint8 a, PadAxis& out) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            out = PadAxis::LeftX;
            return true;
        case SDL_CONTROLLER_AXIS_LEFTY:
            out = PadAxis::LeftY;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            out = PadAxis::RightX;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            out = PadAxis::RightY;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            out = PadAxis::LeftTrigger;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            out = PadAxis::RightTrigger;
            return true;
        default:
            return false;
    }
}

}  // namespace

// Controllers removed earlier were closed and erased then, so no handle is closed twice. Sinks get
// no PadRemoved from here. SDL must still be running, so destroy the bridge before SDL_Quit.
SdlInputBridge::~SdlInputBridge() {
    for (const Controller& c : controllers_) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(c.handle));
    }
}

// Applies from the next finger event on. If either value is zero or negative, HandleSdlEvent goes
// back to asking SDL for the window's size.
void SdlInputBridge::SetWindowSize(int width, int height) {
    windowWidth_ = width;
    windowHeight_ = height;
}

// deviceIndex is a place in SDL's current device list and can shift as pads come and go, so it
// serves only to open the controller. Everything afterwards uses the instance id, which stays the
// same while the pad is connected.
void SdlInputBridge::ControllerAdded(int deviceIndex) {
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Log::Warning("[Input] Game controller " + std::to_string(deviceIndex) +
                     " could not be opened: " + SDL_GetError());
        return;
    }
    const std::int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    const bool known = std::any_of(controllers_.begin(), controllers_.end(),
                                   [id](const Controller& c) { return c.id == id; });
    if (known) {
        SDL_GameControllerClose(gc);  // announced twice: drop the extra reference
        return;
    }
    controllers_.push_back({id, gc});
    // SDL may have no name and return null, which std::string must not be built from.
    const char* name = SDL_GameControllerName(gc);
    Log::Info("[Input] Game controller connected: " + std::string(name ? name : "unnamed"));
    router_.Dispatch(InputEvent::PadAdded(id));
}

// An id not in the list, such as that of a pad that failed to open, is ignored. PadRemoved
// therefore goes out only for a pad that was reported with PadAdded.
void SdlInputBridge::ControllerRemoved(std::int32_t id) {
    auto it = std::find_if(controllers_.begin(), controllers_.end(),
                           [id](const Controller& c) { return c.id == id; });
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->handle));
    controllers_.erase(it);
    router_.Dispatch(InputEvent::PadRemoved(id));
}

bool SdlInputBridge::HandleSdlEvent(const void* sdlEvent) {
    if (!sdlEvent) return false;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // SDL keeps sending SDL_KEYDOWN while a key is held; dropping the repeats gives sinks
            // one KeyDown per press.
            if (e.key.repeat) return true;
            const KeyCode k = FromScancode(e.key.keysym.scancode);
            if (k == KeyCode::Unknown) return true;
            router_.Dispatch(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(k) : InputEvent::KeyUp(k));
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also arrive as mouse events; the finger events below already cover them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return true;
            const Vector2 at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            router_.Dispatch(e.type == SDL_MOUSEBUTTONDOWN
                                 ? InputEvent::PointerDown(kMousePointerId, at)
                                 : InputEvent::PointerUp(kMousePointerId, at));
            return true;
        }
        // Moves are passed on whether or not the button is down, so a sink that wants only drags
        // has to track the press itself.
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            router_.Dispatch(InputEvent::PointerMove(
                kMousePointerId, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // the mouse, seen as a finger
            // The members are left alone when the window is asked, so with no size set each finger
            // event asks again and follows a resize.
            int w = windowWidth_, h = windowHeight_;
            if (w <= 0 || h <= 0) {
                SDL_Window* window = SDL_GetWindowFromID(e.tfinger.windowID);
                if (window) SDL_GetWindowSize(window, &w, &h);
            }
            if (w <= 0 || h <= 0) return true;  // nowhere to place it
            // A finger at 0.25, 0.5 in an 800 by 600 window lands at (200, 300).
            const Vector2 at{e.tfinger.x * static_cast<float>(w),
                             e.tfinger.y * static_cast<float>(h)};
            // The finger id becomes the pointer id, which keeps several touches apart from down to
            // up.
            const std::int64_t id = e.tfinger.fingerId;
            if (e.type == SDL_FINGERDOWN) {
                router_.Dispatch(InputEvent::PointerDown(id, at));
            } else if (e.type == SDL_FINGERMOTION) {
                router_.Dispatch(InputEvent::PointerMove(id, at));
            } else {
                router_.Dispatch(InputEvent::PointerUp(id, at));
            }
            return true;
        }
        // SDL puts a device index in `which` for an added event but an instance id for a removed
        // one, hence the different parameters of the two handlers.
        case SDL_CONTROLLERDEVICEADDED:
            ControllerAdded(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            ControllerRemoved(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b;
            if (!FromSdlButton(e.cbutton.button, b)) return true;
            router_.Dispatch(e.type == SDL_CONTROLLERBUTTONDOWN
                                 ? InputEvent::PadButtonDown(e.cbutton.which, b)
                                 : InputEvent::PadButtonUp(e.cbutton.which, b));
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            PadAxis a;
            if (!FromSdlAxis(e.caxis.axis, a)) return true;
            // SDL's range is -32768 to 32767. Dividing by 32767 makes the top exactly 1, while
            // -32768 gives about -1.00003, which the clamp brings back to -1. A trigger runs from
            // 0 to 32767 and so becomes 0 to 1. No dead zone is applied here.
            const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
            router_.Dispatch(InputEvent::PadAxisMotion(e.caxis.which, a, v));
            return true;
        }
        case SDL_WINDOWEVENT:
            // Other window events, such as a resize or close, return false so the caller can tell
            // they were not input.
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            router_.Dispatch(InputEvent::FocusLost());
            return true;
        // Releases that happen while the app is in the background may never arrive, so this counts
        // as lost focus, on which KeyboardSource lets go of all its keys.
        case SDL_APP_WILLENTERBACKGROUND:
            router_.Dispatch(InputEvent::FocusLost());
            return true;
        default:
            return false;
    }
}

}  // namespace engine
