/*
 * Plays out the stun after a normal or a hard hit, with the same code for player and computer.
 * Entry and refresh load the hit's record, set the starting speed and zero the timer; each
 * ExcuseState then moves the fighter, slows it and advances that timer. The one timer is held
 * against two limits: pushTime ends the movement, stunTime ends the state through CheckNextState.
 * When the stun is over the player goes to idle, while the computer's AI is told to close its
 * task.
 */
#include "fighter/states_hit.h"

#include <cmath>

#include "fighter/animation_index.h"
#include "fighter/bot_brain.h"
#include "fighter/character_info.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"
#include "fighter/state_param.h"
#include "fx/fighter_effect_spam.h"
#include "fx/ghost_effect.h"

namespace auraduel {

namespace {

// Knock-backs slow in proportion to their speed.
float Slowed(float speed, float friction, float dt) {
    // Speed 10 with friction 2 and dt 0.02 loses 2 * 10 * 0.02 = 0.4 and becomes 9.6; the next
    // step loses only 0.384. A speed at or below zero gives exactly 0.
    return speed > 0.0f ? speed - friction * speed * dt : 0.0f;
}

// Positive degrees turn from +x towards +y: (1, 0) by 90 becomes (0, 1).
engine::Vector2 Rotated(engine::Vector2 v, float degrees) {
    const float r = degrees * engine::kDeg2Rad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

engine::Color GhostColor(const BaseCharacter& f) {
    return f.levelPowerInfo ? f.levelPowerInfo->ghostColor : engine::Color::white();
}

void SetSortingOrder(BaseCharacter& f, int order) {
    if (f.ghostEffect) f.ghostEffect->SetSprSortingOrder(order);
}

// The after-image's order when the fighter stops reeling: the player in front of the computer.
template <class Owner>
constexpr int kStandingSortingOrder = kPlayerTwin<Owner> ? kPlayerSortingOrder : kNpcSortingOrder;

// The end of the stun: the player stands up, the computer's AI closes the task the hit cut.
template <class Owner>
void AfterStun(Owner& f) {
    if constexpr (kPlayerTwin<Owner>) {
        f.ChangeState(StateID::IDLE_STATE);
    } else if (f.botControl) {
        // The state is not changed here; without a botControl nothing happens at all.
        f.botControl->EndCurrentTask();
    }
}

// A hit cancels whatever the computer's AI had planned.
template <class Owner>
void CancelPlan(Owner& f) {
    if constexpr (!kPlayerTwin<Owner>) {
        if (f.botControl) f.botControl->ForceStopTask();
    }
}

}  // namespace

// --- Hit normal ------------------------------------------------------------------------------

template <class Owner>
void HitNormalState<Owner>::Take(BaseCharacter& f, const StateParam* param) {
    // The cast also fails for a null param. The last hit's stunTime and push data then stay in
    // force, and only the direction is worked out anew.
    if (const auto* p = dynamic_cast<const HitSatetParam*>(param)) {
        hitData = p->hitData;
        movePushData = f.GetMoveData(hitData.pushType);
        hitDirection = p->atkDirection;
    } else {
        // No news: keep the record and re-aim away from the opponent.
        hitDirection = -f.GetOpDirection();
    }
    // Must come before the tilt below, which picks its sign from isFacingRight.
    f.ForceFacingEnemy();
    // Any other hitAnimation value leaves the current animation running.
    if (hitData.hitAnimation == HitAnimation::HIT_BACK) {
        f.PlayAnimation(AnimationIndex::HIT_NORMAL_0);
    } else if (hitData.hitAnimation == HitAnimation::HIT_UP) {
        f.PlayAnimation(AnimationIndex::HIT_NORMAL_1);
    }
    if (hitData.pushDirection != 0.0f) {
        // A positive angle tilts the knock-back upwards on either side.
        const float degrees = f.isFacingRight ? -hitData.pushDirection : hitData.pushDirection;
        // Facing right, the knock-back points left: (-1, 0) turned by -30 gives about (-0.87,
        // 0.5), so it rises. Facing left, (1, 0) turned by +30 gives (0.87, 0.5), the mirror
        // image.
        const engine::Vector2 d = Rotated(hitDirection.xy(), degrees);
        hitDirection = engine::Vector3{d.x, d.y, 0.0f};
    }
    // Zeroing the timer reopens both the push and the stun, which is how a further hit prolongs
    // the reeling.
    _runStateTime = 0.0f;
    _hitSpeed = movePushData.speed;
}

template <class Owner>
void HitNormalState<Owner>::ExcuseState() {
    Owner& f = *this->_parent;
    const float dt = f.DeltaTime();
    if (_runStateTime < movePushData.pushTime) {
        // Moves before slowing, so the first step after a hit runs at the record's full speed.
        if (f.moveHandler) f.moveHandler->Move(hitDirection.xy() * _hitSpeed * dt);
        _hitSpeed = Slowed(_hitSpeed, movePushData.friction, dt);
    }
    _runStateTime += dt;
}

template <class Owner>
void HitNormalState<Owner>::EnterState(const StateParam* runData) {
    Owner& f = *this->_parent;
    Take(f, runData);
    SetSortingOrder(f, kReelingSortingOrder);
    // On entry only, unlike Take, which a refresh repeats.
    CancelPlan(f);
}

template <class Owner>
void HitNormalState<Owner>::RefreshState(const StateParam* reloadData) {
    Take(*this->_parent, reloadData);
}

template <class Owner>
void HitNormalState<Owner>::CheckNextState() {
    // A timer exactly equal to stunTime still counts as stunned; the state ends once it has gone
    // past.
    if (!Stunned()) AfterStun(*this->_parent);
}

template <class Owner>
void HitNormalState<Owner>::ExitState() {
    SetSortingOrder(*this->_parent, kStandingSortingOrder<Owner>);
}

// --- Hit hard --------------------------------------------------------------------------------

template <class Owner>
void HitHardState<Owner>::TakeRecord(BaseCharacter& f, const StateParam* param) {
    if (const auto* p = dynamic_cast<const HitSatetParam*>(param)) {
        hitData = p->hitData;
        movePushData = f.GetMoveData(hitData.pushType);
    }
}

template <class Owner>
void HitHardState<Owner>::EnterState(const StateParam* runData) {
    Owner& f = *this->_parent;
    // Has to run before _hitSpeed is set below, since it replaces movePushData. Without a hit
    // record the previous push is used again.
    TakeRecord(f, runData);
    // Set on entry and not on refresh: a fighter that has already landed stays closed to dash
    // attacks when it is hit again.
    f.canBeDashAtk = true;
    f.ForceFacingEnemy();
    f.PlayAnimation(AnimationIndex::HIT_HARD);
    if (f.ghostEffect) {
        f.ghostEffect->RunGhostFx(GhostColor(f));
        f.ghostEffect->SetSprSortingOrder(kReelingSortingOrder);
    }
    _runStateTime = 0.0f;
    _hitSpeed = movePushData.speed;
    // Straight away from the opponent, whatever the attack's direction.
    hitDirection = (-f.GetOpDirection()).xy();
    CancelPlan(f);
}

template <class Owner>
void HitHardState<Owner>::RefreshState(const StateParam* reloadData) {
    Owner& f = *this->_parent;
    TakeRecord(f, reloadData);
    f.ForceFacingEnemy();
    if (f.ghostEffect) f.ghostEffect->RunGhostFx(GhostColor(f));
    // Brings back the flying animation if the fighter was already lying in DEAD.
    f.PlayAnimation(AnimationIndex::HIT_HARD);
    f.UpdateFacingEnemy();
    // Aims afresh from where the opponent is now, so earlier bounces and the zeroed x of a landing
    // are forgotten.
    hitDirection = (-f.GetOpDirection()).xy();
    _runStateTime = 0.0f;
    _hitSpeed = movePushData.speed;
}

template <class Owner>
void HitHardState<Owner>::ExcuseState() {
    Owner& f = *this->_parent;
    const float dt = f.DeltaTime();
    // Once the push is over the fighter no longer moves and the after-image stops, though the stun
    // may still have time to run.
    if (_runStateTime >= movePushData.pushTime) {
        if (f.ghostEffect) f.ghostEffect->StopGhostFx();
    } else {
        FighterMoveController2D* mover = f.moveHandler;
        if (mover) {
            // Bounces off the stage's sides and top.
            if (mover->HitWall()) hitDirection.x = -hitDirection.x;
            // Only the sign of one component flips, so the speed is kept: (0.6, 0.8) leaves the
            // top as (0.6, -0.8).
            if (mover->HitSky()) hitDirection.y = -hitDirection.y;
            if (mover->BecameGroundedThisFrame()) {
                // Lying on the ground: no more sliding, and no more dash attacks on it.
                hitDirection.x = 0.0f;
                // Runs on the landing frame alone, so the smash effect and sound play once per
                // landing. The y component is kept, and the Move below still applies it.
                f.PlayAnimation(AnimationIndex::DEAD);
                if (f.effectSpam) f.effectSpam->SpawnGroundSmashFX();
                f.UpdateFacingEnemy();
                f.canBeDashAtk = false;
                f.PlaySound(SoundIndex::GROUND_SMASH);
            }
            mover->Move(hitDirection * _hitSpeed * dt);
        }
        // Outside the mover check: the speed decays even for a fighter without a mover.
        _hitSpeed = Slowed(_hitSpeed, movePushData.friction, dt);
    }
    _runStateTime += dt;
}

template <class Owner>
void HitHardState<Owner>::CheckNextState() {
    if (!Stunned()) AfterStun(*this->_parent);
}

template <class Owner>
void HitHardState<Owner>::ExitState() {
    Owner& f = *this->_parent;
    // The stun can end before the fighter lands or before pushTime is over, so the dash-attack
    // window and the after-image are closed here too.
    f.canBeDashAtk = false;
    if (f.ghostEffect) {
        f.ghostEffect->StopGhostFx();
        f.ghostEffect->SetSprSortingOrder(kStandingSortingOrder<Owner>);
    }
}

// The member bodies are visible only in this file and the header declares these instantiations
// extern, so an Owner type without a line here would fail to link.
template class HitNormalState<PlayerControl>;
template class HitNormalState<NpcControl>;
template class HitHardState<PlayerControl>;
template class HitHardState<NpcControl>;

}  // namespace auraduel
