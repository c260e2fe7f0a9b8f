#pragma once
// The state table both fighters build: one line per slot, each the fighter's twin of that state
// (the state templates instantiated for the owner, basic_state.h).
#include "fighter/base_character.h"
#include "fighter/idle_state.h"
#include "fighter/move_state.h"
#include "fighter/null_state.h"
#include "fighter/push_move_state.h"
#include "fighter/states_block.h"
#include "fighter/states_charge.h"
#include "fighter/states_dash.h"
#include "fighter/states_end.h"
#include "fighter/states_factory.h"
#include "fighter/states_hit.h"
#include "fighter/states_power.h"

namespace auraduel {

template <class Owner>
void BaseCharacter::FillStateTable(Owner* owner) {
    using S = StateID;
    ResetStateTable();
    PutState<NullState>(owner, S::NULL_STATE);
    PutState<IdleState<Owner>>(owner, S::IDLE_STATE);
    PutState<MoveState<Owner>>(owner, S::MOVE_STATE);
    PutState<PushMoveState>(owner, S::PUSH_MOVE_STATE);
    // The melee attack, counter and ki-move states come from the skills module
    // (states_factory.h).
    const auto putRegistered = [&](StateID id) {
        allState[static_cast<size_t>(id)] = MakeRegisteredState(owner, id);
    };
    PutState<BlockState<Owner>>(owner, S::BLOCK_STATE);
    putRegistered(S::COUNTER_STATE);
    putRegistered(S::COUNTER_ACTIVE_STATE);
    PutState<ChargeEnergyState<Owner>>(owner, S::CHARGE_KI_STATE);
    PutState<PowerUpState<Owner>>(owner, S::POWER_UP_STATE);
    PutState<TransformState<Owner>>(owner, S::TRANSFORM_STATE);
    PutState<DashState<Owner>>(owner, S::DASH_STATE);
    putRegistered(S::DASH_ATTACK_STATE);
    putRegistered(S::ATTACK_COMBO_0_STATE);
    putRegistered(S::ATTACK_COMBO_1_STATE);
    putRegistered(S::ATTACK_COMBO_2_STATE);
    putRegistered(S::ATTACK_COMBO_3_STATE);
    putRegistered(S::ATTACK_STRONG_STATE);
    putRegistered(S::NORMAL_KI_SKILL_STATE);
    putRegistered(S::ULTIMATE_KI_SKILL_STATE);
    putRegistered(S::SPECIAL_KI_SKILL_STATE);
    PutState<HitNormalState<Owner>>(owner, S::HIT_NORMAL_STATE);
    PutState<HitHardState<Owner>>(owner, S::HIT_HARD_STATE);
    PutState<WinState<Owner>>(owner, S::WIN_STATE);
    PutState<DeadState<Owner>>(owner, S::DEAD_STATE);
    FinishFSM();
}

}  // namespace auraduel
