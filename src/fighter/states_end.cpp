#include "fighter/states_end.h"

#include "battle/character_outline.h"
#include "battle/fighter_effect_spam.h"
#include "battle/ghost_effect.h"
#include "battle/in_game_gui.h"
#include "engine/core/color.h"
#include "fighter/animation_index.h"
#include "fighter/character_info.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"
#include "services/data_manager.h"
#include "services/game_manager.h"

namespace auraduel {

namespace {

bool Grounded(const BaseCharacter& f) {
    return f.moveHandler && f.moveHandler->IsGrounded();
}

}  // namespace

// --- Dead ------------------------------------------------------------------------------------

void DeadCore::LieDown(BaseCharacter& f) {
    f.PlayAnimation(AnimationIndex::DEAD);
    if (f.effectSpam) f.effectSpam->SpawnGroundSmashFX();
    f.UpdateFacingEnemy();
    f.PlaySound(SoundIndex::GROUND_SMASH);
    InGameGUI::I()->startShowDeadOne = true;
    startShowDeadOne = true;
}

void DeadCore::Enter(BaseCharacter& f) {
    if (f.outlineEffect) f.outlineEffect->DisableOutline();
    if (Grounded(f)) {
        LieDown(f);
        return;
    }
    if (f.ghostEffect) {
        f.ghostEffect->RunGhostFx(f.levelPowerInfo ? f.levelPowerInfo->ghostColor
                                                   : engine::Color::white());
    }
    f.PlayAnimation(AnimationIndex::FALL);
    // Flung backwards.
    _velocity.x = f.isFacingRight ? -500.0f : 500.0f;
    startShowDeadOne = false;
}

void DeadCore::Excuse(BaseCharacter& f) {
    const float dt = f.DeltaTime();
    if (!Grounded(f)) {
        _velocity.y -= gravity * dt;
        _velocity.x = engine::MoveTowards(_velocity.x, 0.0f, friction * dt);
        if (f.moveHandler) {
            f.moveHandler->Move(_velocity * dt);
            _velocity = f.moveHandler->velocity;
        }
    }
    if (Grounded(f) && !startShowDeadOne) {
        if (f.ghostEffect) f.ghostEffect->StopGhostFx();
        LieDown(f);
    }
}

void PlayerDeadState::EnterState(const StateParam* runData) {
    (void)runData;
    Enter(*_parent);
}

void PlayerDeadState::ExcuseState() {
    Excuse(*_parent);
}

void NPCDeadState::EnterState(const StateParam* runData) {
    (void)runData;
    Enter(*_parent);
}

void NPCDeadState::ExcuseState() {
    Excuse(*_parent);
}

// --- Win -------------------------------------------------------------------------------------

void WinCore::Enter(BaseCharacter& f) {
    if (f.outlineEffect) f.outlineEffect->DisableOutline();
    f.StopFacingEnemy();
    f.PlayAnimation(Grounded(f) ? AnimationIndex::WIN : AnimationIndex::MOVE_DOWN);
}

void WinCore::Excuse(BaseCharacter& f) {
    if (!Grounded(f) && f.moveHandler) {
        _velocity.y -= gravity * f.DeltaTime();
        f.moveHandler->Move(_velocity * f.DeltaTime());
        _velocity = f.moveHandler->velocity;
    }
    if (f.moveHandler && f.moveHandler->BecameGroundedThisFrame()) {
        f.PlayAnimation(AnimationIndex::WIN);
    }
}

void PlayerWinState::EnterState(const StateParam* runData) {
    (void)runData;
    GameManager::I()->isWin = true;
    Enter(*_parent);
}

void PlayerWinState::ExcuseState() {
    Excuse(*_parent);
}

void NPCWinState::EnterState(const StateParam* runData) {
    (void)runData;
    GameManager* game = GameManager::I();
    // The boss keeps the damage dealt so far for the next attempt.
    if (game->gameMode == GameMode::BOSS) DataManager::I()->UpdateBossDamged(_parent->HP());
    game->isWin = false;
    Enter(*_parent);
}

void NPCWinState::ExcuseState() {
    Excuse(*_parent);
}

}  // namespace auraduel
