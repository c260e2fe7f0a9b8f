/*
 * Gives each fighter state a fixed number and ties that number to its name in text. The numbers
 * serve as indexes into the state table, and their order carries meaning for the combo test, so
 * both the values and their sequence matter. The name table repeats the enumerators by hand and
 * has to be kept in step with them.
 */
#pragma once
// Identifiers of the fighter states. The value is the state's slot in the fighter's state table,
// which has MAX slots; 24 to 29 are spare and stay empty.
#include <array>
#include <string_view>
#include <utility>

#include "common/enum_names.h"

namespace auraduel {

enum class StateID : int {
    // Also stands for "nothing queued": the dash state compares queueState with it before choosing
    // between the queue and idle.
    NULL_STATE = 0,
    IDLE_STATE = 1,
    MOVE_STATE = 2,
    PUSH_MOVE_STATE = 3,
    BLOCK_STATE = 4,
    COUNTER_STATE = 5,
    COUNTER_ACTIVE_STATE = 6,
    CHARGE_KI_STATE = 7,
    POWER_UP_STATE = 8,
    TRANSFORM_STATE = 9,
    DASH_STATE = 10,
    DASH_ATTACK_STATE = 11,
    ATTACK_COMBO_0_STATE = 12,
    ATTACK_COMBO_1_STATE = 13,
    ATTACK_COMBO_2_STATE = 14,
    ATTACK_COMBO_3_STATE = 15,
    ATTACK_STRONG_STATE = 16,
    NORMAL_KI_SKILL_STATE = 17,
    ULTIMATE_KI_SKILL_STATE = 18,
    SPECIAL_KI_SKILL_STATE = 19,
    HIT_NORMAL_STATE = 20,
    HIT_HARD_STATE = 21,
    WIN_STATE = 22,
    DEAD_STATE = 23,
    // One past the last slot, so valid indexes run from 0 to 29. It is a size, not a state to
    // enter.
    MAX = 30,
};

// Number of slots in a fighter's state table.
inline constexpr int kStateTableSize = static_cast<int>(StateID::MAX);

// The four combo steps in order.
inline constexpr bool IsAttackComboState(StateID id) {
    // Works only while the four combo steps keep consecutive values, here 12 to 15.
    // ATTACK_STRONG_STATE, at 16, is already outside, and a state numbered between the steps would
    // count as a combo step.
    return id >= StateID::ATTACK_COMBO_0_STATE && id <= StateID::ATTACK_COMBO_3_STATE;
}

template <>
struct EnumNames<StateID> {
    static constexpr std::string_view type = "StateID";
    // The count covers the 24 states plus MAX. Raise it with each new entry: one entry too many
    // does not compile, while a count set too high leaves a blank pair at the end that maps to
    // NULL_STATE.
    static constexpr std::array<std::pair<std::string_view, StateID>, 25> values = {{
        {"NULL_STATE", StateID::NULL_STATE},
        {"IDLE_STATE", StateID::IDLE_STATE},
        {"MOVE_STATE", StateID::MOVE_STATE},
        {"PUSH_MOVE_STATE", StateID::PUSH_MOVE_STATE},
        {"BLOCK_STATE", StateID::BLOCK_STATE},
        {"COUNTER_STATE", StateID::COUNTER_STATE},
        {"COUNTER_ACTIVE_STATE", StateID::COUNTER_ACTIVE_STATE},
        {"CHARGE_KI_STATE", StateID::CHARGE_KI_STATE},
        {"POWER_UP_STATE", StateID::POWER_UP_STATE},
        {"TRANSFORM_STATE", StateID::TRANSFORM_STATE},
        {"DASH_STATE", StateID::DASH_STATE},
        {"DASH_ATTACK_STATE", StateID::DASH_ATTACK_STATE},
        {"ATTACK_COMBO_0_STATE", StateID::ATTACK_COMBO_0_STATE},
        {"ATTACK_COMBO_1_STATE", StateID::ATTACK_COMBO_1_STATE},
        {"ATTACK_COMBO_2_STATE", StateID::ATTACK_COMBO_2_STATE},
        {"ATTACK_COMBO_3_STATE", StateID::ATTACK_COMBO_3_STATE},
        {"ATTACK_STRONG_STATE", StateID::ATTACK_STRONG_STATE},
        {"NORMAL_KI_SKILL_STATE", StateID::NORMAL_KI_SKILL_STATE},
        {"ULTIMATE_KI_SKILL_STATE", StateID::ULTIMATE_KI_SKILL_STATE},
        {"SPECIAL_KI_SKILL_STATE", StateID::SPECIAL_KI_SKILL_STATE},
        {"HIT_NORMAL_STATE", StateID::HIT_NORMAL_STATE},
        {"HIT_HARD_STATE", StateID::HIT_HARD_STATE},
        {"WIN_STATE", StateID::WIN_STATE},
        {"DEAD_STATE", StateID::DEAD_STATE},
        {"MAX", StateID::MAX},
    }};
};

}  // namespace auraduel
