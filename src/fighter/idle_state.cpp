/*
 * Turns the player's input record into state changes for the idle and move states, and runs the
 * idle state for both kinds of fighter. The two decision functions test their rows from top to
 * bottom and stop at the first that decides, so row order is button priority. They share the
 * helper rows but place the stick and the counter button differently. The computer's twin reads no
 * input and hands its decision to botControl.
 */
#include "fighter/idle_state.h"

#include "fighter/animation_index.h"
#include "fighter/bot_brain.h"
#include "fighter/character_info.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"
#include "fighter/state_param.h"

namespace auraduel {

namespace {

// Rows shared by the idle and move tables: block, charge, ki move, attack. True when one
// decided (a ki press with too little KI decides too: the fighter stays).
bool CommonRows(PlayerControl& f, const InputManager& in) {
    // Block comes first, so holding it masks every other control in both tables.
    if (in.blockHold) {
        f.ChangeState(StateID::BLOCK_STATE);
        return true;
    }
    if (in.charge) {
        // Charging with full KI becomes a power-up when the form allows one; otherwise the charge
        // state is entered, even at full KI.
        f.ChangeState(f.IsMaxKi() && f.canPowerUp ? StateID::POWER_UP_STATE
                                                  : StateID::CHARGE_KI_STATE);
        return true;
    }
    if (in.ki) {
        if (f.CanEnterState(StateID::NORMAL_KI_SKILL_STATE)) {
            f.ChangeState(StateID::NORMAL_KI_SKILL_STATE);
        }
        return true;
    }
    if (in.attack) {
        f.ChangeState(StateID::ATTACK_COMBO_0_STATE);
        return true;
    }
    return false;
}

// The counter button: a dash attack when one is admitted, else a counter.
void CounterRow(PlayerControl& f) {
    if (f.CanEnterState(StateID::DASH_ATTACK_STATE)) {
        f.queueState = StateID::DASH_ATTACK_STATE;
        // Without power info the dash gets a time of 0 seconds.
        const float dashTime =
            f.levelPowerInfo ? f.levelPowerInfo->dashAtkStateData.dashTime : 0.0f;
        const DashSatetParam dash(Direction::NONE, dashTime);
        // The parameter is a local, so the pointer is good only for the duration of this call.
        f.ChangeState(StateID::DASH_STATE, &dash);
    } else {
        f.ChangeState(StateID::COUNTER_STATE);
    }
}

// Special and transform rows, the last two of both tables.
bool LastRows(PlayerControl& f, const InputManager& in) {
    if (in.specialPress) {
        if (f.CanEnterState(StateID::SPECIAL_KI_SKILL_STATE)) {
            f.ChangeState(StateID::SPECIAL_KI_SKILL_STATE);
        }
        // A refused special still counts as decided, whereas a refused transform below falls
        // through and returns false.
        return true;
    }
    if (in.transformPress && f.CanEnterState(StateID::TRANSFORM_STATE)) {
        f.ChangeState(StateID::TRANSFORM_STATE);
        return true;
    }
    return false;
}

}  // namespace

bool PlayerIdleDecision(PlayerControl& f) {
    if (!f.inputCtr) return false;
    const InputManager& in = *f.inputCtr;
    if (CommonRows(f, in)) return true;
    // The stick outranks the counter button here. With both in one frame the fighter starts
    // moving, while the move table takes the counter first.
    if (in.moveX != 0.0f || in.moveY != 0.0f) {
        f.ChangeState(StateID::MOVE_STATE);
        return true;
    }
    if (in.counter) {
        CounterRow(f);
        return true;
    }
    return LastRows(f, in);
}

bool PlayerMoveDecision(PlayerControl& f) {
    if (!f.inputCtr) return false;
    const InputManager& in = *f.inputCtr;
    if (CommonRows(f, in)) return true;
    if (in.counter) {
        CounterRow(f);
        return true;
    }
    // Exact comparison with zero works because the stick is normalised: it is either zero or of
    // full length.
    if (in.moveX == 0.0f && in.moveY == 0.0f) {
        f.ChangeState(StateID::IDLE_STATE);
        return true;
    }
    return LastRows(f, in);
}

template <class Owner>
void IdleState<Owner>::EnterState(const StateParam* runData) {
    (void)runData;
    this->_parent->PlayAnimation(AnimationIndex::IDLE);
}

template <class Owner>
void IdleState<Owner>::ExcuseState() {
    this->_parent->UpdateFacingEnemy();
}

template <class Owner>
void IdleState<Owner>::CheckNextState() {
    Owner& f = *this->_parent;
    // Chosen at compile time, as botControl exists only on the computer's fighter.
    if constexpr (kPlayerTwin<Owner>) {
        PlayerIdleDecision(f);
    } else if (f.botControl) {
        f.botControl->IdleStateThinking();
    }
}

template class IdleState<PlayerControl>;
template class IdleState<NpcControl>;

}  // namespace auraduel
