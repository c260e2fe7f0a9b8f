#pragma once
// Kinds of forced movement: attack lunges, rushes and knock-backs. Each kind has one PushData
// record (speed, friction, duration) in the battle settings (battle/push_data.h).
#include <array>
#include <string_view>
#include <utility>

#include "common/enum_names.h"

namespace auraduel {

enum class PushType : int {
    NONE = 0,
    NORMAL_ATTACK = 1,
    STRONG_MOVE = 2,
    STRONG_ATTACK = 3,
    COUNTER_MOVE = 4,
    NORMAL_HIT = 5,
    HARD_HIT = 6,
    WEAK_HIT = 7,
    WEAK_ATTACK = 8,
};

template <>
struct EnumNames<PushType> {
    static constexpr std::string_view type = "PushType";
    static constexpr std::array<std::pair<std::string_view, PushType>, 9> values = {{
        {"NONE", PushType::NONE},
        {"NORMAL_ATTACK", PushType::NORMAL_ATTACK},
        {"STRONG_MOVE", PushType::STRONG_MOVE},
        {"STRONG_ATTACK", PushType::STRONG_ATTACK},
        {"COUNTER_MOVE", PushType::COUNTER_MOVE},
        {"NORMAL_HIT", PushType::NORMAL_HIT},
        {"HARD_HIT", PushType::HARD_HIT},
        {"WEAK_HIT", PushType::WEAK_HIT},
        {"WEAK_ATTACK", PushType::WEAK_ATTACK},
    }};
};

}  // namespace auraduel
