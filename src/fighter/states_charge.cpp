#include "fighter/states_charge.h"

#include "ai/bot_control.h"
#include "battle/camera_control.h"
#include "battle/fighter_effect_spam.h"
#include "battle/in_game_manager.h"
#include "engine/core/color.h"
#include "fighter/animation_index.h"
#include "fighter/character_info.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"
#include "fighter/state_param.h"

namespace auraduel {

namespace {

ChargeEnergyData ChargeData(const BaseCharacter& f) {
    return f.levelPowerInfo ? f.levelPowerInfo->chargeEnergyData : ChargeEnergyData{};
}

}  // namespace

void ChargeEnergyCore::Charge(BaseCharacter& f, bool replayChargeAnim) {
    const float dt = f.DeltaTime();
    if (!isMaxKi) {
        if (isActiveCharge) {
            if (f.IsMaxKi()) {
                isMaxKi = true;
                if (f.effectSpam) f.effectSpam->ShowAura(false, true, engine::Color::white());
                f.PlayAnimation(AnimationIndex::IDLE);
            } else {
                f.SetKI(static_cast<float>(f.KI()) + dt * ChargeData(f).recoverySpd);
            }
        } else {
            if (waitTime < 0.0f) {
                isActiveCharge = true;
                if (InGameManager* igm = InGameManager::I(); igm->camControl) {
                    igm->camControl->ShakeNormal();
                }
                if (replayChargeAnim) f.PlayAnimation(AnimationIndex::CHARGE);
                if (f.effectSpam) {
                    f.effectSpam->ShowAuraTranform(false, engine::Color::white());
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

void ChargeEnergyCore::StopAura(BaseCharacter& f) {
    if (!f.effectSpam) return;
    f.effectSpam->ShowAuraTranform(false, engine::Color::white());
    f.effectSpam->ShowAura(false, true, engine::Color::white());
}

// --- Player ----------------------------------------------------------------------------------

void PlayerChargeEnergyState::EnterState(const StateParam* runData) {
    (void)runData;
    isMaxKi = false;
    if (!_parent->IsMaxKi()) {
        _parent->PlayAnimation(AnimationIndex::CHARGE);
        waitTime = ChargeData(*_parent).waitTime;
        isActiveCharge = false;
    } else {
        isMaxKi = true;
        // With a power-up still available the charge button leads there instead, so this
        // state is reached at full KI only after the power-up has been used.
        if (!_parent->canPowerUp) _parent->PlayAnimation(AnimationIndex::IDLE);
    }
}

void PlayerChargeEnergyState::ExcuseState() {
    Charge(*_parent, false);
}

void PlayerChargeEnergyState::CheckNextState() {
    const InputManager* in = _parent->inputCtr.get();
    if (!in) return;
    if (in->ki) {
        if (_parent->CanEnterState(StateID::ULTIMATE_KI_SKILL_STATE)) {
            _parent->ChangeState(StateID::ULTIMATE_KI_SKILL_STATE);
        }
        return;
    }
    if (in->attack) {
        _parent->queueState = StateID::ATTACK_STRONG_STATE;
        const PushMoveSatetParam rush(PushType::STRONG_MOVE);
        _parent->ChangeState(StateID::PUSH_MOVE_STATE, &rush);
        return;
    }
    if (in->charge) return;
    // A released charge still finishes its wind-up.
    if (waitTime >= 0.0f) return;
    _parent->ChangeState(StateID::IDLE_STATE);
}

void PlayerChargeEnergyState::ExitState() {
    StopAura(*_parent);
}

// --- Computer --------------------------------------------------------------------------------

void NPCChargeEnergyState::EnterState(const StateParam* runData) {
    (void)runData;
    isMaxKi = false;
    if (_parent->IsMaxKi()) {
        isMaxKi = true;
        _parent->PlayAnimation(AnimationIndex::IDLE);
    } else {
        _parent->PlayAnimation(AnimationIndex::CHARGE);
        waitTime = ChargeData(*_parent).waitTime;
        isActiveCharge = false;
    }
}

void NPCChargeEnergyState::ExcuseState() {
    Charge(*_parent, true);
}

void NPCChargeEnergyState::CheckNextState() {
    if (_parent->botControl) _parent->botControl->ChargeEnergyStateThinking(isMaxKi);
}

void NPCChargeEnergyState::ExitState() {
    StopAura(*_parent);
}

}  // namespace auraduel
