/*
 * Moves a fighter along its attack direction at a speed that friction lowers step by step. Entry
 * copies the push record and resets the clock, the speed and the hit flag; ExcuseState moves the
 * fighter while the clock runs, and CheckNextState reads the same flag and clock to choose the way
 * out.
 */
#include "fighter/push_move_state.h"

#include "fighter/animation_index.h"
#include "fighter/base_character.h"
#include "fighter/battle_host.h"
#include "fighter/character_info.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fighter/state_param.h"
#include "fx/ghost_effect.h"

namespace auraduel {

void PushMoveState::EnterState(const StateParam* runData) {
    PushType type = PushType::STRONG_MOVE;
    // The cast yields null for a missing or different parameter, so the push then stays
    // STRONG_MOVE.
    if (const auto* p = dynamic_cast<const PushMoveSatetParam*>(runData)) type = p->movePushType;
    pushData = _parent->GetMoveData(type);
    BattleHost* host = _parent->battleHost();
    _runStateTime = 0.0f;
    _pushSpeed = pushData.speed;
    _isHitOP = false;
    _parent->PlayAnimation(AnimationIndex::MOVE_PUSH);
    if (_parent->ghostEffect && _parent->levelPowerInfo) {
        _parent->ghostEffect->RunGhostFx(_parent->levelPowerInfo->ghostColor);
    }
    if (host) host->ShakeShort();
}

void PushMoveState::RefreshState(const StateParam* reloadData) {
    (void)reloadData;
    _isHitOP = true;
}

void PushMoveState::ExcuseState() {
    const float dt = _parent->DeltaTime();
    if (!_isHitOP && _runStateTime < pushData.pushTime) {
        engine::Vector2 d = _parent->GetAtkDirection().xy();
        const float h = _parent->GetOpHight();
        if (h > 2.0f) {
            // The vector is not renormalised: (1, 0) becomes (1, 0.2), which makes the step
            // slightly longer.
            d.y += 0.2f;
        } else if (h < -2.0f) {
            d.y -= 0.2f;
        }
        if (_parent->moveHandler) _parent->moveHandler->MoveATK(d * _pushSpeed * dt);
        if (_pushSpeed > 0.0f) {
            // With speed 1000, friction 5 and dt 0.02 this leaves 900, and the next step 810.
            _pushSpeed = _pushSpeed - pushData.friction * _pushSpeed * dt;
        } else {
            _pushSpeed = 0.0f;
        }
        _parent->UpdateFacingEnemy();
    }
    _runStateTime += dt;
}

void PushMoveState::CheckNextState() {
    if (_isHitOP) {
        _parent->ChangeQueueState();
    } else if (_runStateTime > pushData.pushTime) {
        _parent->ChangeState(StateID::IDLE_STATE);
    }
}

void PushMoveState::ExitState() {
    if (_parent->ghostEffect) _parent->ghostEffect->StopGhostFx();
}

}  // namespace auraduel
