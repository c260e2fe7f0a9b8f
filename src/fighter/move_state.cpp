#include "fighter/move_state.h"

#include <cmath>

#include "ai/bot_control.h"
#include "battle/fighter_effect_spam.h"
#include "fighter/animation_index.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fighter/idle_state.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"

namespace auraduel {

float HeightDrift(const BaseCharacter& fighter) {
    const float h = fighter.GetOpHight();
    if (h > 2.0f) return 0.2f;
    if (h < -2.0f) return -0.2f;
    return 0.0f;
}

void MoveStateCore::Fly(BaseCharacter& f, float x, float y) {
    const float dt = f.DeltaTime();
    const float t = dt * smoothedMovementFactor;
    _velocity.x = engine::Lerp(_velocity.x, x * moveSpeed.x, t);
    _velocity.y = engine::Lerp(_velocity.y, y * moveSpeed.y, t);
    if (f.moveHandler) {
        f.moveHandler->Move(_velocity * dt);
        _velocity = f.moveHandler->velocity;
    }
    f.UpdateFacingEnemy();
    UpdateAnimation(f, x, y);
}

void MoveStateCore::UpdateAnimation(BaseCharacter& f, float x, float y) {
    const bool grounded = f.moveHandler && f.moveHandler->IsGrounded();
    // Streak effect going forwards, smoke going backwards; only on the ground, and spaced out.
    auto forwardFx = [&](bool isFlip) {
        if (grounded && timeSpamFX < 0.0f && f.effectSpam) {
            f.effectSpam->SpawnMoveFX(isFlip);
            timeSpamFX = 0.1f;
        }
    };
    auto backFx = [&]() {
        if (grounded && timeSpamFX < 0.0f && f.effectSpam) {
            f.effectSpam->SpawnSmokeFX();
            timeSpamFX = 0.2f;
        }
    };
    if (std::fabs(x) < std::fabs(y)) {
        if (y > 0.0f) {
            f.PlayAnimation(AnimationIndex::MOVE_UP);
        } else if (y < 0.0f) {
            f.PlayAnimation(grounded ? AnimationIndex::IDLE : AnimationIndex::MOVE_DOWN);
        }
    } else if (x > 0.0f) {
        if (f.isFacingRight) {
            f.PlayAnimation(AnimationIndex::MOVE_FORWARD);
            forwardFx(false);
        } else {
            f.PlayAnimation(AnimationIndex::MOVE_BACK);
            backFx();
        }
    } else if (x < 0.0f) {
        if (!f.isFacingRight) {
            f.PlayAnimation(AnimationIndex::MOVE_FORWARD);
            forwardFx(true);
        } else {
            f.PlayAnimation(AnimationIndex::MOVE_BACK);
            backFx();
        }
    }
    if (f.moveHandler && f.moveHandler->BecameGroundedThisFrame() && f.effectSpam) {
        f.effectSpam->SpawnJumpFX();
    }
    if (timeSpamFX >= 0.0f) timeSpamFX -= f.DeltaTime();
}

// --- Player ----------------------------------------------------------------------------------

void PlayerMoveState::LoadConfigData() {
    moveSpeed = _parent->MoveSpeed();
}

void PlayerMoveState::EnterState(const StateParam* runData) {
    (void)runData;
    if (_parent->moveHandler) _velocity = _parent->moveHandler->velocity;
}

void PlayerMoveState::ExcuseState() {
    InputManager* in = _parent->inputCtr.get();
    if (!in) return;
    const bool grounded = _parent->moveHandler && _parent->moveHandler->IsGrounded();
    // The drift is written into the record, which is rebuilt every frame, so it never builds up.
    if ((in->moveX != 0.0f || in->moveY != 0.0f) && !grounded) in->moveY += HeightDrift(*_parent);
    Fly(*_parent, in->moveX, in->moveY);
}

void PlayerMoveState::CheckNextState() {
    PlayerMoveDecision(*_parent);
}

// --- Computer --------------------------------------------------------------------------------

NPCMoveState::NPCMoveState(NpcControl* parent) : FighterState(parent, StateID::MOVE_STATE) {
    moveSpeed = {150.0f, 100.0f};
}

void NPCMoveState::LoadConfigData() {
    moveSpeed = _parent->MoveSpeed();
}

void NPCMoveState::EnterState(const StateParam* runData) {
    (void)runData;
    // Its velocity carries over from its previous run through this state.
    moveDirection = {0.0f, 0.0f};
}

void NPCMoveState::ExcuseState() {
    moveDirection.y += HeightDrift(*_parent);
    Fly(*_parent, moveDirection.x, moveDirection.y);
}

void NPCMoveState::CheckNextState() {
    if (!_parent->botControl) return;
    _parent->botControl->MoveStateThinking();
    moveDirection = _parent->botControl->moveDirection;
}

}  // namespace auraduel
