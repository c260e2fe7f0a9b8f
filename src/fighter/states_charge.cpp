/*
 * Builds up a fighter's KI in three phases: a wind-up, a flow of KI under an aura, and a rest at
 * the maximum. ExcuseState advances the phases through waitTime, isActiveCharge and isMaxKi, which
 * EnterState prepares. CheckNextState then lets the player's buttons or the AI choose the next
 * state, and leaving by whatever route switches the aura off.
 */
#include "fighter/states_charge.h"

#include "engine/core/color.h"
#include "fighter/animation_index.h"
#include "fighter/battle_host.h"
#include "fighter/bot_brain.h"
#include "fighter/character_info.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"
#include "fighter/state_param.h"
#include "fx/fighter_effect_spam.h"

namespace auraduel {

ChargeEnergyData ChargeData(const BaseCharacter& f) {
    // Without a tuning asset the caller gets a default-constructed record, so the states need no
    // null check of their own.
    return f.levelPowerInfo ? f.levelPowerInfo->chargeEnergyData : ChargeEnergyData{};
}

template <class Owner>
void ChargeEnergyState<Owner>::EnterState(const StateParam* runData) {
    (void)runData;
    Owner& f = *this->_parent;
    isMaxKi = false;
    // Only an entry below the maximum restarts the wind-up. At full KI the phase flags are
    // bypassed, because ExcuseState skips its whole charging branch once isMaxKi is set.
    if (!f.IsMaxKi()) {
        f.PlayAnimation(AnimationIndex::CHARGE);
        waitTime = ChargeData(f).waitTime;
        isActiveCharge = false;
        return;
    }
    isMaxKi = true;
    if constexpr (kPlayerTwin<Owner>) {
        // With a power-up still available the charge button leads there instead, so the player
        // reaches this state at full KI only after the power-up has been used.
        if (!f.canPowerUp) f.PlayAnimation(AnimationIndex::IDLE);
    } else {
        f.PlayAnimation(AnimationIndex::IDLE);
    }
}

template <class Owner>
void ChargeEnergyState<Owner>::ExcuseState() {
    Owner& f = *this->_parent;
    const float dt = f.DeltaTime();
    if (!isMaxKi) {
        if (isActiveCharge) {
            if (f.IsMaxKi()) {
                isMaxKi = true;
                if (f.effectSpam) f.effectSpam->ShowAura(false, true, engine::Color::white());
                f.PlayAnimation(AnimationIndex::IDLE);
            } else {
                // The rate is per second: with KI at 100, recoverySpd 50 and dt 0.02, SetKI
                // receives 101. The maximum is checked at the start of the next step, so the idle
                // pose follows one step after KI fills up.
                f.SetKI(static_cast<float>(f.KI()) + dt * ChargeData(f).recoverySpd);
            }
        } else {
            // The test is strict and comes before the subtraction. With waitTime and dt both 0.02,
            // the steps see 0.02, 0 and -0.02, so the third one starts the aura; KI begins to flow
            // on the step after that.
            if (waitTime < 0.0f) {
                isActiveCharge = true;
                if (BattleHost* host = f.battleHost()) host->ShakeNormal();
                // The computer asks for the charge animation again as the aura starts.
                if constexpr (!kPlayerTwin<Owner>) f.PlayAnimation(AnimationIndex::CHARGE);
                if (f.effectSpam) {
                    f.effectSpam->ShowAuraTranform(false, engine::Color::white());
                    // A fighter without a move controller gets the airborne form of the aura.
                    const bool grounded = f.moveHandler && f.moveHandler->IsGrounded();
                    const engine::Color color =
                        f.levelPowerInfo ? f.levelPowerInfo->kiColor : engine::Color::white();
                    f.effectSpam->ShowAura(true, grounded, color);
                }
            }
            waitTime -= dt;
        }
    }
    f.UpdateFacingEnemy();
}

template <class Owner>
void ChargeEnergyState<Owner>::CheckNextState() {
    Owner& f = *this->_parent;
    if constexpr (kPlayerTwin<Owner>) {
        const InputManager* in = f.inputCtr.get();
        if (!in) return;
        if (in->ki) {
            if (f.CanEnterState(StateID::ULTIMATE_KI_SKILL_STATE)) {
                f.ChangeState(StateID::ULTIMATE_KI_SKILL_STATE);
            }
            // The KI button takes precedence over attack and charge. While it is down and the
            // ultimate is refused, the fighter stays in this state, even with the charge button
            // released.
            return;
        }
        if (in->attack) {
            // Queued before the push begins, because PushMoveState goes on to the queued state
            // when its hit lands.
            f.queueState = StateID::ATTACK_STRONG_STATE;
            const PushMoveSatetParam rush(PushType::STRONG_MOVE);
            f.ChangeState(StateID::PUSH_MOVE_STATE, &rush);
            return;
        }
        if (in->charge) return;
        // A released charge still finishes its wind-up.
        if (waitTime >= 0.0f) return;
        f.ChangeState(StateID::IDLE_STATE);
    } else {
        if (f.botControl) f.botControl->ChargeEnergyStateThinking(isMaxKi);
    }
}

template <class Owner>
void ChargeEnergyState<Owner>::ExitState() {
    // Covers a charge cut short; after a full charge it repeats a switch-off already made.
    StopAura(*this->_parent);
}

template <class Owner>
void ChargeEnergyState<Owner>::StopAura(BaseCharacter& f) {
    if (!f.effectSpam) return;
    f.effectSpam->ShowAuraTranform(false, engine::Color::white());
    f.effectSpam->ShowAura(false, true, engine::Color::white());
}

template class ChargeEnergyState<PlayerControl>;
template class ChargeEnergyState<NpcControl>;

}  // namespace auraduel
