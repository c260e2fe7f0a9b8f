#pragma once
// A ready-made set of names for a phone fighting game's touch controls: one stick (two axes) and
// seven buttons. The engine itself never reads these; a game that wants them passes them to
// InputService::RegisterNames at start-up.
#include <array>
#include <string_view>

namespace engine {

inline constexpr std::array<std::string_view, 2> kDefaultTouchAxes{"Horizontal", "Vertical"};
inline constexpr std::array<std::string_view, 7> kDefaultTouchButtons{
    "ATK", "BLOCK", "CHARGE", "KI", "SPECIAL", "TELEPORT", "TRANSFORM_POWER"};

}  // namespace engine
