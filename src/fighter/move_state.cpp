/*
 * Flies a fighter by blending its velocity towards a wanted direction times moveSpeed, then picks
 * the animation and ground effects from that direction. The player's direction comes from the
 * input record, the computer's from its AI, and both meet in Fly. The move handler has the last
 * word on velocity: Fly reads it back after moving, and the next blend starts from there.
 * LoadConfigData supplies the speed.
 */
#include "fighter/move_state.h"

#include <cmath>

#include "fighter/animation_index.h"
#include "fighter/bot_brain.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fighter/idle_state.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"
#include "fx/fighter_effect_spam.h"

namespace auraduel {

float HeightDrift(const BaseCharacter& fighter) {
    // The band is open: at exactly 2 units above or below there is no drift.
    const float h = fighter.GetOpHight();
    if (h > 2.0f) return 0.2f;
    if (h < -2.0f) return -0.2f;
    return 0.0f;
}

template <class Owner>
MoveState<Owner>::MoveState(Owner* parent) : FighterState<Owner>(parent, StateID::MOVE_STATE) {
    // The computer's speed until the power numbers are loaded.
    if constexpr (!kPlayerTwin<Owner>) moveSpeed = {150.0f, 100.0f};
}

template <class Owner>
void MoveState<Owner>::Fly(BaseCharacter& f, float x, float y) {
    const float dt = f.DeltaTime();
    // The share of the gap to the target speed closed this frame. At 60 frames a second it is
    // 20/60, a third: from rest towards 150, velocity.x goes 50, then about 83.
    const float t = dt * smoothedMovementFactor;
    _velocity.x = engine::Lerp(_velocity.x, x * moveSpeed.x, t);
    _velocity.y = engine::Lerp(_velocity.y, y * moveSpeed.y, t);
    if (f.moveHandler) {
        f.moveHandler->Move(_velocity * dt);
        // Keeps what the handler made of the velocity; without this the blend would go on from a
        // speed the fighter may not have.
        _velocity = f.moveHandler->velocity;
    }
    f.UpdateFacingEnemy();
    UpdateAnimation(f, x, y);
}

template <class Owner>
void MoveState<Owner>::UpdateAnimation(BaseCharacter& f, float x, float y) {
    const bool grounded = f.moveHandler && f.moveHandler->IsGrounded();
    // Streak effect going forwards, smoke going backwards; only on the ground, and spaced out.
    auto forwardFx = [&](bool isFlip) {
        // The timer must be below zero, so even its initial 0 holds the first effect back for a
        // frame.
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
    // Equal deflection on both axes counts as horizontal. With no deflection at all no branch
    // applies, and the current animation stays.
    if (std::fabs(x) < std::fabs(y)) {
        if (y > 0.0f) {
            f.PlayAnimation(AnimationIndex::MOVE_UP);
        } else if (y < 0.0f) {
            // Pushing down while standing on the ground shows the idle pose rather than a descent.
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
    // Stops once below zero, which means an effect may spawn. It runs down only while this state
    // flies, so a remainder waits for the next visit.
    if (timeSpamFX >= 0.0f) timeSpamFX -= f.DeltaTime();
}

template <class Owner>
void MoveState<Owner>::LoadConfigData() {
    // Until this runs the player's moveSpeed is zero, and Fly could only slow the fighter down.
    moveSpeed = this->_parent->MoveSpeed();
}

template <class Owner>
void MoveState<Owner>::EnterState(const StateParam* runData) {
    (void)runData;
    Owner& f = *this->_parent;
    if constexpr (kPlayerTwin<Owner>) {
        // Takes over the speed the fighter already has, so entering flight causes no jump.
        if (f.moveHandler) _velocity = f.moveHandler->velocity;
    } else {
        // The computer's velocity carries over from its previous run through this state.
        moveDirection = {0.0f, 0.0f};
    }
}

template <class Owner>
void MoveState<Owner>::ExcuseState() {
    Owner& f = *this->_parent;
    if constexpr (kPlayerTwin<Owner>) {
        InputManager* in = f.inputCtr.get();
        if (!in) return;
        const bool grounded = f.moveHandler && f.moveHandler->IsGrounded();
        // The drift is written into the record, which is rebuilt every frame, so it never
        // builds up.
        if ((in->moveX != 0.0f || in->moveY != 0.0f) && !grounded) in->moveY += HeightDrift(f);
        Fly(f, in->moveX, in->moveY);
    } else {
        // Applied in the air and on the ground alike, even when the AI gives no direction.
        moveDirection.y += HeightDrift(f);
        Fly(f, moveDirection.x, moveDirection.y);
    }
}

template <class Owner>
void MoveState<Owner>::CheckNextState() {
    Owner& f = *this->_parent;
    if constexpr (kPlayerTwin<Owner>) {
        PlayerMoveDecision(f);
    } else {
        if (!f.botControl) return;
        f.botControl->MoveStateThinking();
        // Read after thinking, to get this frame's choice. The assignment also drops the drift
        // added to the previous direction.
        moveDirection = f.botControl->MoveDirection();
    }
}

template class MoveState<PlayerControl>;
template class MoveState<NpcControl>;

}  // namespace auraduel
