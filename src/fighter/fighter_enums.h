#pragma once
// Small enumerations of the fighter model: which side a fighter is on and the eight dash
// directions.
#include <array>
#include <string_view>
#include <utility>

#include "common/enum_names.h"

namespace auraduel {

// BLUE is the human player's fighter, RED the computer's. Skills compare their owner's team.
enum class TEAM : int { BLUE = 0, RED = 1 };

// Dash landing directions, taken in the target's (mirrored) body frame. NONE picks a random one.
enum class Direction : int {
    NONE = -1,
    LEFT = 0,
    RIGHT = 1,
    UP = 2,
    DOWN = 3,
    LEFT_UP = 4,
    LEFT_DOWN = 5,
    RIGHT_UP = 6,
    RIGHT_DOWN = 7,
};

template <>
struct EnumNames<TEAM> {
    static constexpr std::string_view type = "TEAM";
    static constexpr std::array<std::pair<std::string_view, TEAM>, 2> values = {{
        {"BLUE", TEAM::BLUE},
        {"RED", TEAM::RED},
    }};
};

template <>
struct EnumNames<Direction> {
    static constexpr std::string_view type = "Direction";
    static constexpr std::array<std::pair<std::string_view, Direction>, 9> values = {{
        {"NONE", Direction::NONE},
        {"LEFT", Direction::LEFT},
        {"RIGHT", Direction::RIGHT},
        {"UP", Direction::UP},
        {"DOWN", Direction::DOWN},
        {"LEFT_UP", Direction::LEFT_UP},
        {"LEFT_DOWN", Direction::LEFT_DOWN},
        {"RIGHT_UP", Direction::RIGHT_UP},
        {"RIGHT_DOWN", Direction::RIGHT_DOWN},
    }};
};

}  // namespace auraduel
