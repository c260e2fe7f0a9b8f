#pragma once
// The game's controls: the names of the touch controls (one stick, two axes, and seven
// buttons), and where they sit on the keyboard, on a pad and on the screen. The engine's input
// knows none of this; the game registers the names with its input service
// (InputService::RegisterNames) and gives these tables to the sources. The keys and pad buttons
// are in docs/input.md.
#include <array>
#include <string_view>

#include "engine/input/gamepad_source.h"
#include "engine/input/input_layout.h"
#include "engine/input/keyboard_source.h"
#include "engine/input/touch_controls_source.h"

namespace auraduel {

inline constexpr std::array<std::string_view, 2> kDefaultTouchAxes{"Horizontal", "Vertical"};
inline constexpr std::array<std::string_view, 7> kDefaultTouchButtons{
    "ATK", "BLOCK", "CHARGE", "KI", "SPECIAL", "TELEPORT", "TRANSFORM_POWER"};

// The game's control names as a layout, for reading an input script (docs/input.md) outside an
// input service.
inline engine::InputLayout DefaultInputLayout() {
    engine::InputLayout layout;
    for (std::string_view a : kDefaultTouchAxes) layout.AddAxis(a);
    for (std::string_view b : kDefaultTouchButtons) layout.AddButton(b);
    return layout;
}

// Arrows and WASD move; the right hand plays the buttons from the home row up.
inline constexpr std::array<engine::KeyBinding, 15> kDefaultKeyBindings{{
    {engine::KeyCode::Left, "Horizontal", engine::BindingKind::AxisMinus},
    {engine::KeyCode::Right, "Horizontal", engine::BindingKind::AxisPlus},
    {engine::KeyCode::Down, "Vertical", engine::BindingKind::AxisMinus},
    {engine::KeyCode::Up, "Vertical", engine::BindingKind::AxisPlus},
    {engine::KeyCode::A, "Horizontal", engine::BindingKind::AxisMinus},
    {engine::KeyCode::D, "Horizontal", engine::BindingKind::AxisPlus},
    {engine::KeyCode::S, "Vertical", engine::BindingKind::AxisMinus},
    {engine::KeyCode::W, "Vertical", engine::BindingKind::AxisPlus},
    {engine::KeyCode::J, "ATK", engine::BindingKind::Button},
    {engine::KeyCode::K, "BLOCK", engine::BindingKind::Button},
    {engine::KeyCode::L, "CHARGE", engine::BindingKind::Button},
    {engine::KeyCode::U, "KI", engine::BindingKind::Button},
    {engine::KeyCode::I, "SPECIAL", engine::BindingKind::Button},
    {engine::KeyCode::Space, "TELEPORT", engine::BindingKind::Button},
    {engine::KeyCode::O, "TRANSFORM_POWER", engine::BindingKind::Button},
}};

// Face buttons for the moves, shoulders for the stances, the right trigger to transform.
inline constexpr std::array<engine::PadBinding, 12> kDefaultPadBindings{{
    {engine::PadButton::South, "ATK", engine::BindingKind::Button},
    {engine::PadButton::East, "TELEPORT", engine::BindingKind::Button},
    {engine::PadButton::West, "KI", engine::BindingKind::Button},
    {engine::PadButton::North, "SPECIAL", engine::BindingKind::Button},
    {engine::PadButton::LeftShoulder, "BLOCK", engine::BindingKind::Button},
    {engine::PadButton::LeftTrigger, "BLOCK", engine::BindingKind::Button},
    {engine::PadButton::RightShoulder, "CHARGE", engine::BindingKind::Button},
    {engine::PadButton::RightTrigger, "TRANSFORM_POWER", engine::BindingKind::Button},
    {engine::PadButton::DpadLeft, "Horizontal", engine::BindingKind::AxisMinus},
    {engine::PadButton::DpadRight, "Horizontal", engine::BindingKind::AxisPlus},
    {engine::PadButton::DpadDown, "Vertical", engine::BindingKind::AxisMinus},
    {engine::PadButton::DpadUp, "Vertical", engine::BindingKind::AxisPlus},
}};

// The stick in the bottom left corner; on the right ATK largest at the bottom corner with the
// other buttons in a tight arc around it, so that the middle of the screen (where the camera
// keeps the fighters, InputGUIHandle::FreeMiddle) stays as wide as a thumb allows.
// TRANSFORM_POWER starts hidden: the battle shows it while a transformation is possible.
inline engine::TouchControlsLayout DefaultTouchControlsLayout() {
    engine::TouchControlsLayout layout;
    layout.stick.center = {175, 565};
    layout.stick.radius = 100;
    layout.stick.grabRadius = 190;
    layout.buttons = {
        {"ATK", {1180, 615}, 66, true},
        {"BLOCK", {1060, 660}, 48, true},
        {"SPECIAL", {960, 655}, 46, true},
        {"KI", {1075, 545}, 48, true},
        {"CHARGE", {1195, 480}, 48, true},
        {"TELEPORT", {1190, 365}, 46, true},
        {"TRANSFORM_POWER", {1080, 430}, 44, false},
    };
    return layout;
}

}  // namespace auraduel
