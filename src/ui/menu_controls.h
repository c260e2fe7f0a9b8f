#pragma once
// The menus' own controls, apart from the fighters': back, submit and the four focus
// directions, read as presses of this frame (a key held through a fade is one press, not one
// per frame). The program feeds them from the keyboard, pads and phone keys through the tables
// below; UI scripts press them by name.
//
//   keyboard  Escape, Backspace, a phone's back key: back; Enter, Space: submit;
//             arrows and WASD: focus
//   pad       East (B), Back: back; South (A), Start: submit; D-pad and left stick: focus
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/runtime.h"
#include "engine/input/gamepad_source.h"
#include "engine/input/keyboard_source.h"

namespace engine {
class InputService;
}

namespace auraduel {

class MenuInput;

class MenuControls {
  public:
    static constexpr std::string_view kBack = "UI_BACK";
    static constexpr std::string_view kSubmit = "UI_SUBMIT";
    static constexpr std::string_view kUp = "UI_UP";
    static constexpr std::string_view kDown = "UI_DOWN";
    static constexpr std::string_view kLeft = "UI_LEFT";
    static constexpr std::string_view kRight = "UI_RIGHT";
    // The stick, as axes: a push past half way is a press of the direction.
    static constexpr std::string_view kStickX = "UI_X";
    static constexpr std::string_view kStickY = "UI_Y";
    static constexpr std::array<std::string_view, 6> kButtons = {kBack, kSubmit, kUp,
                                                                 kDown, kLeft,   kRight};
    static constexpr std::array<std::string_view, 2> kAxes = {kStickX, kStickY};

    static constexpr std::array<engine::KeyBinding, 15> kKeyBindings{{
        {engine::KeyCode::Escape, kBack, engine::BindingKind::Button},
        {engine::KeyCode::Backspace, kBack, engine::BindingKind::Button},
        {engine::KeyCode::Back, kBack, engine::BindingKind::Button},
        {engine::KeyCode::Enter, kSubmit, engine::BindingKind::Button},
        {engine::KeyCode::KeypadEnter, kSubmit, engine::BindingKind::Button},
        {engine::KeyCode::Space, kSubmit, engine::BindingKind::Button},
        {engine::KeyCode::Up, kUp, engine::BindingKind::Button},
        {engine::KeyCode::Down, kDown, engine::BindingKind::Button},
        {engine::KeyCode::Left, kLeft, engine::BindingKind::Button},
        {engine::KeyCode::Right, kRight, engine::BindingKind::Button},
        {engine::KeyCode::W, kUp, engine::BindingKind::Button},
        {engine::KeyCode::S, kDown, engine::BindingKind::Button},
        {engine::KeyCode::A, kLeft, engine::BindingKind::Button},
        {engine::KeyCode::D, kRight, engine::BindingKind::Button},
        {engine::KeyCode::Tab, kDown, engine::BindingKind::Button},
    }};
    static constexpr std::array<engine::PadBinding, 8> kPadBindings{{
        {engine::PadButton::East, kBack, engine::BindingKind::Button},
        {engine::PadButton::Back, kBack, engine::BindingKind::Button},
        {engine::PadButton::South, kSubmit, engine::BindingKind::Button},
        {engine::PadButton::Start, kSubmit, engine::BindingKind::Button},
        {engine::PadButton::DpadUp, kUp, engine::BindingKind::Button},
        {engine::PadButton::DpadDown, kDown, engine::BindingKind::Button},
        {engine::PadButton::DpadLeft, kLeft, engine::BindingKind::Button},
        {engine::PadButton::DpadRight, kRight, engine::BindingKind::Button},
    }};

    // The pad's left stick drives the two stick axes above.
    static engine::GamepadOptions StickOptions() {
        engine::GamepadOptions o;
        o.stickHorizontal = std::string(kStickX);
        o.stickVertical = std::string(kStickY);
        return o;
    }

    // Pressed in this frame: the button went down, or (for a direction) the stick crossed half
    // way towards it. Nothing is pressed while no MenuInput runs.
    static bool Pressed(std::string_view control);

  private:
    friend class MenuInput;
    static inline MenuInput* current_ = nullptr;
};

// The menus' input service, sampled at the start of every frame before any component runs.
// While it lives, MenuControls reads it. The program adds the device sources; tests and UI
// scripts add a VirtualPad.
class MenuInput : public engine::FrameSystem {
  public:
    // Adds itself to the runtime's frame systems.
    explicit MenuInput(engine::Runtime& runtime);
    ~MenuInput() override;
    MenuInput(const MenuInput&) = delete;
    MenuInput& operator=(const MenuInput&) = delete;

    engine::InputService& service() { return *service_; }
    bool Pressed(std::string_view control) const;

    void EarlyUpdate() override;

  private:
    engine::Runtime& runtime_;
    std::unique_ptr<engine::InputService> service_;
    // Stick directions held past half way in this frame and the last (up, down, left, right).
    std::array<bool, 4> stick_{};
    std::array<bool, 4> stickBefore_{};
    MenuInput* previous_ = nullptr;
};

}  // namespace auraduel
