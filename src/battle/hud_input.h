#pragma once
// The battle's screen controls on the keyboard and on pads. The touch screen has the pause button
// of the HUD; Escape and a pad's Start press the control "PAUSE", which the HUD reads while that
// button is on screen. Enter presses "POWER_BAR", which stops the beam struggle's bar (so does
// the attack control, ATK, and a tap on the bar itself). A game that wants them registers the
// names and uses these tables in place of the input module's defaults:
//
//   input.RegisterNames(kDefaultTouchAxes, kDefaultTouchButtons);
//   RegisterBattleButtons(input);
//   input.AddSource<engine::KeyboardSource>(kBattleKeyBindings);
//   input.AddSource<engine::GamepadSource>(kBattlePadBindings);
#include <array>
#include <string_view>

#include "common/game_controls.h"
#include "engine/input/input_service.h"
#include "skills/power_bar.h"

namespace auraduel {

inline constexpr std::string_view kPauseButton = "PAUSE";

// The battle's own controls, next to the game's.
inline void RegisterBattleButtons(engine::InputService& input) {
    input.RegisterButton(kPauseButton);
    input.RegisterButton(kPowerBarButton);
}

namespace hud_detail {
template <class Binding, std::size_t N, std::size_t M>
constexpr std::array<Binding, N + M> With(const std::array<Binding, N>& base,
                                          const std::array<Binding, M>& more) {
    std::array<Binding, N + M> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = base[i];
    for (std::size_t i = 0; i < M; ++i) out[N + i] = more[i];
    return out;
}
}  // namespace hud_detail

// The game's keys plus Escape for "PAUSE" and Enter for "POWER_BAR".
inline constexpr auto kBattleKeyBindings = hud_detail::With(
    kDefaultKeyBindings, std::array<engine::KeyBinding, 2>{{
                             {engine::KeyCode::Escape, kPauseButton, engine::BindingKind::Button},
                             {engine::KeyCode::Enter, kPowerBarButton, engine::BindingKind::Button},
                         }});

// The game's pad buttons plus Start for "PAUSE" (the pad's attack button stops the bar).
inline constexpr auto kBattlePadBindings = hud_detail::With(
    kDefaultPadBindings, std::array<engine::PadBinding, 1>{{
                             {engine::PadButton::Start, kPauseButton, engine::BindingKind::Button},
                         }});

}  // namespace auraduel
