#include "fighter/states_hit.h"

#include <cmath>

#include "ai/bot_control.h"
#include "battle/fighter_effect_spam.h"
#include "battle/ghost_effect.h"
#include "battle/ingame_global_setting.h"
#include "fighter/animation_index.h"
#include "fighter/character_info.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"
#include "fighter/state_param.h"

namespace auraduel {

namespace {

// Knock-backs slow in proportion to their speed.
float Slowed(float speed, float friction, float dt) {
    return speed > 0.0f ? speed - friction * speed * dt : 0.0f;
}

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

}  // namespace

// --- Hit normal ------------------------------------------------------------------------------

void HitNormalCore::Take(BaseCharacter& f, const StateParam* param) {
    if (const auto* p = dynamic_cast<const HitSatetParam*>(param)) {
        hitData = p->hitData;
        movePushData = IngameGlobalSetting::I()->GetMoveData(hitData.pushType);
        hitDirection = p->atkDirection;
    } else {
        // No news: keep the record and re-aim away from the opponent.
        hitDirection = -f.GetOpDirection();
    }
    f.ForceFacingEnemy();
    if (hitData.hitAnimation == HitAnimation::HIT_BACK) {
        f.PlayAnimation(AnimationIndex::HIT_NORMAL_0);
    } else if (hitData.hitAnimation == HitAnimation::HIT_UP) {
        f.PlayAnimation(AnimationIndex::HIT_NORMAL_1);
    }
    if (hitData.pushDirection != 0.0f) {
        // A positive angle tilts the knock-back upwards on either side.
        const float degrees = f.isFacingRight ? -hitData.pushDirection : hitData.pushDirection;
        const engine::Vector2 d = Rotated(hitDirection.xy(), degrees);
        hitDirection = engine::Vector3{d.x, d.y, 0.0f};
    }
    _runStateTime = 0.0f;
    _hitSpeed = movePushData.speed;
}

void HitNormalCore::Excuse(BaseCharacter& f) {
    const float dt = f.DeltaTime();
    if (_runStateTime < movePushData.pushTime) {
        if (f.moveHandler) f.moveHandler->Move(hitDirection.xy() * _hitSpeed * dt);
        _hitSpeed = Slowed(_hitSpeed, movePushData.friction, dt);
    }
    _runStateTime += dt;
}

void PlayerHitNormalState::EnterState(const StateParam* runData) {
    Take(*_parent, runData);
    SetSortingOrder(*_parent, kReelingSortingOrder);
}

void PlayerHitNormalState::RefreshState(const StateParam* reloadData) {
    Take(*_parent, reloadData);
}

void PlayerHitNormalState::ExcuseState() {
    Excuse(*_parent);
}

void PlayerHitNormalState::CheckNextState() {
    if (!Stunned()) _parent->ChangeState(StateID::IDLE_STATE);
}

void PlayerHitNormalState::ExitState() {
    SetSortingOrder(*_parent, kPlayerSortingOrder);
}

void NPCHitNormalState::EnterState(const StateParam* runData) {
    Take(*_parent, runData);
    SetSortingOrder(*_parent, kReelingSortingOrder);
    // A hit cancels whatever the AI had planned.
    if (_parent->botControl) _parent->botControl->ForceStopTask();
}

void NPCHitNormalState::RefreshState(const StateParam* reloadData) {
    Take(*_parent, reloadData);
}

void NPCHitNormalState::ExcuseState() {
    Excuse(*_parent);
}

void NPCHitNormalState::CheckNextState() {
    if (!Stunned() && _parent->botControl) _parent->botControl->EndCurrentTask();
}

void NPCHitNormalState::ExitState() {
    SetSortingOrder(*_parent, kNpcSortingOrder);
}

// --- Hit hard --------------------------------------------------------------------------------

void HitHardCore::TakeRecord(const StateParam* param) {
    if (const auto* p = dynamic_cast<const HitSatetParam*>(param)) {
        hitData = p->hitData;
        movePushData = IngameGlobalSetting::I()->GetMoveData(hitData.pushType);
    }
}

void HitHardCore::Enter(BaseCharacter& f, const StateParam* param) {
    TakeRecord(param);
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
}

void HitHardCore::Refresh(BaseCharacter& f, const StateParam* param) {
    TakeRecord(param);
    f.ForceFacingEnemy();
    if (f.ghostEffect) f.ghostEffect->RunGhostFx(GhostColor(f));
    f.PlayAnimation(AnimationIndex::HIT_HARD);
    f.UpdateFacingEnemy();
    hitDirection = (-f.GetOpDirection()).xy();
    _runStateTime = 0.0f;
    _hitSpeed = movePushData.speed;
}

void HitHardCore::Excuse(BaseCharacter& f) {
    const float dt = f.DeltaTime();
    if (_runStateTime >= movePushData.pushTime) {
        if (f.ghostEffect) f.ghostEffect->StopGhostFx();
    } else {
        FighterMoveController2D* mover = f.moveHandler;
        if (mover) {
            // Bounces off the stage's sides and top.
            if (mover->HitWall()) hitDirection.x = -hitDirection.x;
            if (mover->HitSky()) hitDirection.y = -hitDirection.y;
            if (mover->BecameGroundedThisFrame()) {
                // Lying on the ground: no more sliding, and no more dash attacks on it.
                hitDirection.x = 0.0f;
                f.PlayAnimation(AnimationIndex::DEAD);
                if (f.effectSpam) f.effectSpam->SpawnGroundSmashFX();
                f.UpdateFacingEnemy();
                f.canBeDashAtk = false;
                f.PlaySound(SoundIndex::GROUND_SMASH);
            }
            mover->Move(hitDirection * _hitSpeed * dt);
        }
        _hitSpeed = Slowed(_hitSpeed, movePushData.friction, dt);
    }
    _runStateTime += dt;
}

void HitHardCore::Exit(BaseCharacter& f, int sortingOrder) {
    f.canBeDashAtk = false;
    if (f.ghostEffect) {
        f.ghostEffect->StopGhostFx();
        f.ghostEffect->SetSprSortingOrder(sortingOrder);
    }
}

void PlayerHitHardState::EnterState(const StateParam* runData) {
    Enter(*_parent, runData);
}

void PlayerHitHardState::RefreshState(const StateParam* reloadData) {
    Refresh(*_parent, reloadData);
}

void PlayerHitHardState::ExcuseState() {
    Excuse(*_parent);
}

void PlayerHitHardState::CheckNextState() {
    if (!Stunned()) _parent->ChangeState(StateID::IDLE_STATE);
}

void PlayerHitHardState::ExitState() {
    Exit(*_parent, kPlayerSortingOrder);
}

void NPCHitHardState::EnterState(const StateParam* runData) {
    Enter(*_parent, runData);
    if (_parent->botControl) _parent->botControl->ForceStopTask();
}

void NPCHitHardState::RefreshState(const StateParam* reloadData) {
    Refresh(*_parent, reloadData);
}

void NPCHitHardState::ExcuseState() {
    Excuse(*_parent);
}

void NPCHitHardState::CheckNextState() {
    if (!Stunned() && _parent->botControl) _parent->botControl->EndCurrentTask();
}

void NPCHitHardState::ExitState() {
    Exit(*_parent, kNpcSortingOrder);
}

}  // namespace auraduel
