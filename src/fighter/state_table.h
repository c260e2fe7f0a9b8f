#pragma once
// The state table both fighters build, each with its own twin classes (see FillStateTable).
#include "fighter/base_character.h"
#include "fighter/not_written_state.h"
#include "fighter/null_state.h"
#include "fighter/states_factory.h"

namespace auraduel {

template <class Twins, class Owner>
void BaseCharacter::FillStateTable(Owner* owner) {
    using S = StateID;
    ResetStateTable();
    PutState<NullState>(owner, S::NULL_STATE);
    PutState<typename Twins::Idle>(owner, S::IDLE_STATE);
    PutState<typename Twins::Move>(owner, S::MOVE_STATE);
    PutState<typename Twins::PushMove>(owner, S::PUSH_MOVE_STATE);
    // The melee attack and counter states come from the skills module (states_factory.h);
    // the ki-move slots hold NotWrittenState until their state classes exist.
    const auto putRegistered = [&](StateID id) {
        allState[static_cast<size_t>(id)] = MakeRegisteredState(owner, id);
    };
    PutState<typename Twins::Block>(owner, S::BLOCK_STATE);
    putRegistered(S::COUNTER_STATE);
    putRegistered(S::COUNTER_ACTIVE_STATE);
    PutState<typename Twins::ChargeEnergy>(owner, S::CHARGE_KI_STATE);
    PutState<typename Twins::PowerUp>(owner, S::POWER_UP_STATE);
    PutState<typename Twins::Transform>(owner, S::TRANSFORM_STATE);
    PutState<typename Twins::Dash>(owner, S::DASH_STATE);
    putRegistered(S::DASH_ATTACK_STATE);
    putRegistered(S::ATTACK_COMBO_0_STATE);
    putRegistered(S::ATTACK_COMBO_1_STATE);
    putRegistered(S::ATTACK_COMBO_2_STATE);
    putRegistered(S::ATTACK_COMBO_3_STATE);
    putRegistered(S::ATTACK_STRONG_STATE);
    PutState<NotWrittenState>(owner, S::NORMAL_KI_SKILL_STATE);
    PutState<NotWrittenState>(owner, S::ULTIMATE_KI_SKILL_STATE);
    PutState<NotWrittenState>(owner, S::SPECIAL_KI_SKILL_STATE);
    PutState<typename Twins::HitNormal>(owner, S::HIT_NORMAL_STATE);
    PutState<typename Twins::HitHard>(owner, S::HIT_HARD_STATE);
    PutState<typename Twins::Win>(owner, S::WIN_STATE);
    PutState<typename Twins::Dead>(owner, S::DEAD_STATE);
    FinishFSM();
}

}  // namespace auraduel
