#pragma once
// The battle's pause control on the keyboard and on pads. The touch screen has the pause button
// of the HUD; Escape and a pad's Start press the control "PAUSE", which the HUD reads while that
// button is on screen. A game that wants them registers the name and uses these tables in place
// of the input module's defaults:
//
//   input.RegisterNames(kDefaultTouchAxes, kDefaultTouchButtons);
//   input.RegisterButton(kPauseButton);
//   input.AddSource<engine::KeyboardSource>(kBattleKeyBindings);
//   input.AddSource<engine::GamepadSource>(kBattlePadBindings);
#include <array>
#include <string_view>

#include "common/game_controls.h"

namespace auraduel {

inline constexpr std::string_view kPauseButton = "PAUSE";

namespace hud_detail {
template <class Binding, std::size_t N>
constexpr std::array<Binding, N + 1> WithPause(const std::array<Binding, N>& base, Binding pause) {
    std::array<Binding, N + 1> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = base[i];
    out[N] = pause;
    return out;
}
}  // namespace hud_detail

// The game's keys plus Escape for "PAUSE".
inline constexpr auto kBattleKeyBindings = hud_detail::WithPause(
    kDefaultKeyBindings,
    engine::KeyBinding{engine::KeyCode::Escape, kPauseButton, engine::BindingKind::Button});

// The game's pad buttons plus Start for "PAUSE".
inline constexpr auto kBattlePadBindings = hud_detail::WithPause(
    kDefaultPadBindings,
    engine::PadBinding{engine::PadButton::Start, kPauseButton, engine::BindingKind::Button});

}  // namespace auraduel
