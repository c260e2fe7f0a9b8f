/*
 * Turns a combo record into a timed swing. LoadConfigData copies the record and its push data,
 * EnterState resets the clock, speed and hit flags, ExcuseState moves the fighter and advances the
 * clock, and CheckNextState compares that clock with the record to pick the next state. The flags
 * written by RefreshState stop the lunge, permit hit-only chains and earn ki on exit.
 * LoadConfigData has to run before EnterState, which takes speed and sound from the copies.
 */
#include "skills/atk_combo_state.h"

#include <string>

#include "engine/core/log.h"
#include "fighter/animation_index.h"
#include "fighter/bot_brain.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"
#include "fighter/state_param.h"

namespace auraduel {

// The subtraction relies on the four combo StateIDs being consecutive and in order:
// ATTACK_COMBO_2_STATE gives 2, the third record of atkData.
int ComboDataIndex(StateID step) {
    return IsAttackComboState(step)
               ? static_cast<int>(step) - static_cast<int>(StateID::ATTACK_COMBO_0_STATE)
               : -1;
}

int ComboAnimationIndex(StateID step) {
    switch (step) {
        case StateID::ATTACK_COMBO_0_STATE:
            return AnimationIndex::ATK_COMBO_0;
        case StateID::ATTACK_COMBO_1_STATE:
            return AnimationIndex::ATK_COMBO_1;
        case StateID::ATTACK_COMBO_2_STATE:
            return AnimationIndex::ATK_COMBO_2;
        case StateID::ATTACK_COMBO_3_STATE:
            return AnimationIndex::ATK_COMBO_3;
        default:
            return 0;
    }
}

StateID ComboNextState(StateID step) {
    switch (step) {
        case StateID::ATTACK_COMBO_0_STATE:
            return StateID::ATTACK_COMBO_1_STATE;
        case StateID::ATTACK_COMBO_1_STATE:
            return StateID::ATTACK_COMBO_2_STATE;
        case StateID::ATTACK_COMBO_2_STATE:
            return StateID::ATTACK_COMBO_3_STATE;
        default:
            return StateID::NULL_STATE;
    }
}

// Admission is asked for the dash attack, not for the dash that leads into it. A refusal returns
// before queueState is touched, so it leaves no follow-up behind.
bool TryDashIntoDashAttack(PlayerControl& f) {
    if (!f.CanEnterState(StateID::DASH_ATTACK_STATE)) return false;
    f.queueState = StateID::DASH_ATTACK_STATE;
    const float dashTime = f.levelPowerInfo ? f.levelPowerInfo->dashAtkStateData.dashTime : 0.0f;
    const DashSatetParam dash(Direction::NONE, dashTime);
    f.ChangeState(StateID::DASH_STATE, &dash);
    return true;
}

template <class Owner>
void AtkComboState<Owner>::LoadConfigData() {
    Owner& f = *this->_parent;
    const int index = GetDataIndex();
    if (f.levelPowerInfo && index >= 0 &&
        static_cast<size_t>(index) < f.levelPowerInfo->atkData.size()) {
        // A copy, so a running step keeps its timings even if levelPowerInfo changes before the
        // next load.
        stateData = f.levelPowerInfo->atkData[static_cast<size_t>(index)];
    } else {
        // A setup fault: the asset must hold four combo records. The empty record makes the
        // step end at once, so the fighter is never stuck in it.
        stateData = AtkStateData{};
        if (!loggedMissingRecord_) {
            loggedMissingRecord_ = true;
            engine::Log::Error("[Fighter] " + f.gameObject().name() + " has no combo record " +
                               std::to_string(index) + "; that step ends at once");
        }
    }
    // This follows both branches because pushType comes from whichever record was just chosen.
    movePushData = f.GetMoveData(stateData.pushType);
}

template <class Owner>
void AtkComboState<Owner>::EnterState(const StateParam* runData) {
    (void)runData;
    Owner& f = *this->_parent;
    if constexpr (!kPlayerTwin<Owner>) isAiThinking = false;
    _runStateTime = 0.0f;
    _atkSpeed = movePushData.speed;
    _atkDirection = f.GetAtkDirection().xy();
    _isHitOP = false;
    _isHitBlock = false;
    f.PlayAnimation(GetAnimationIndex());
    f.UpdateFacingEnemy();
    f.PlaySound(stateData.atkSound);
}

// A null or foreign parameter fails the cast and leaves both flags alone. Losing the hit flag to a
// later block also costs the step its hit-only chain and the ki in ExitState.
template <class Owner>
void AtkComboState<Owner>::RefreshState(const StateParam* reloadData) {
    // A later report overwrites an earlier one: a block after a hit clears the hit flag.
    if (const auto* p = dynamic_cast<const AtkStateParam*>(reloadData)) {
        _isHitOP = p->isHitOP;
        _isHitBlock = p->isHitBlock;
    }
}

template <class Owner>
void AtkComboState<Owner>::ExcuseState() {
    Owner& f = *this->_parent;
    const float dt = f.DeltaTime();
    // The lunge stops for good at the first landed or blocked hit; it slows linearly.
    if (!_isHitOP && !_isHitBlock && _runStateTime < movePushData.pushTime) {
        // The move uses the speed from before this frame's friction: with speed 10, friction 20
        // and dt 0.1 the fighter moves 1.0, then 0.8 in the next frame.
        if (f.moveHandler) f.moveHandler->MoveATK(_atkDirection * _atkSpeed * dt);
        _atkSpeed = _atkSpeed > 0.0f ? _atkSpeed - movePushData.friction * dt : 0.0f;
    }
    _runStateTime += dt;
}

template <class Owner>
void AtkComboState<Owner>::ExitState() {
    Owner& f = *this->_parent;
    // Paid on leaving, so a step earns ki once however many hits it reported.
    if (_isHitOP && !f.IsMaxKi()) f.RecoveryKI();
}

template <class Owner>
void AtkComboState<Owner>::ChainAttack() {
    Owner& f = *this->_parent;
    const StateID next = GetNextAttackState();
    if (next == StateID::NULL_STATE) return;  // the last step chains nothing
    if (!stateData.needHitEnemy) {
        f.ChangeState(next);
        return;
    }
    if (!_isHitOP) return;
    // needDash is tested first, so it wins when a record sets both flags.
    if (stateData.needDash) {
        f.queueState = next;
        const DashSatetParam dash(stateData.dashDirection, stateData.dashTime);
        f.ChangeState(StateID::DASH_STATE, &dash);
    } else if (stateData.needPush) {
        f.queueState = next;
        const PushMoveSatetParam rush(PushType::STRONG_MOVE);
        f.ChangeState(StateID::PUSH_MOVE_STATE, &rush);
    } else {
        f.ChangeState(next);
    }
}

// With changeTime 0.25 and endTime 0.5 the window is still closed at 0.25, open at 0.5 and over
// beyond it. The end is tested first, so a long frame that takes the clock from 0.2 to 0.6 skips
// the window in both twins.
template <class Owner>
void AtkComboState<Owner>::CheckNextState() {
    Owner& f = *this->_parent;
    if constexpr (kPlayerTwin<Owner>) {
        const InputManager* in = f.inputCtr.get();
        if (Ended()) {
            const bool still = !in || (in->moveX == 0.0f && in->moveY == 0.0f);
            f.ChangeState(still ? StateID::IDLE_STATE : StateID::MOVE_STATE);
            return;
        }
        // Nothing is buffered before the window: only presses and holds in a window frame count.
        if (!InWindow() || !in) return;
        // The first button that is set decides, even when its action is refused.
        if (in->attack) {
            ChainAttack();
        } else if (in->blockHold) {
            f.ChangeState(StateID::BLOCK_STATE);
        } else if (in->charge) {
            f.ChangeState(f.IsMaxKi() && f.canPowerUp ? StateID::POWER_UP_STATE
                                                      : StateID::CHARGE_KI_STATE);
        } else if (in->ki) {
            if (f.CanEnterState(StateID::NORMAL_KI_SKILL_STATE)) {
                f.ChangeState(StateID::NORMAL_KI_SKILL_STATE);
            }
        } else if (in->counter) {
            // A combo window never leads into the counter state.
            TryDashIntoDashAttack(f);
        }
    } else {
        if (Ended()) {
            f.ChangeState(StateID::IDLE_STATE);
            return;
        }
        if (_runStateTime > stateData.changeTime && !isAiThinking) {
            // Asked once per entry; whatever the AI decides (now, later or nothing) is its
            // business.
            isAiThinking = true;
            BotBrain* bot = f.botControl;
            if (!bot) return;
            const StateID next = GetNextAttackState();
            if (next != StateID::NULL_STATE) {
                // The hit flags are passed as they stand now; a hit reported later in the step is
                // not sent to the AI from here.
                bot->AtkComboThinking(next, stateData, _isHitOP, _isHitBlock);
            } else {
                bot->EndAtkComboThinking(_isHitOP);
            }
        }
    }
}

// The member bodies live in this source file, so an Owner type without an instantiation here would
// fail to link.
template class AtkComboState<PlayerControl>;
template class AtkComboState<NpcControl>;

}  // namespace auraduel
