/*
 * Plays out the end of a battle for the loser and the winner. Each state integrates its own
 * velocity under gravity until the move controller reports ground, then shows its final pose. The
 * dead state also signals the battle host when the body lies still, and the win state records the
 * result as it is entered.
 */
#include "fighter/states_end.h"

#include "engine/core/color.h"
#include "fighter/animation_index.h"
#include "fighter/battle_host.h"
#include "fighter/character_info.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"
#include "fx/character_outline.h"
#include "fx/fighter_effect_spam.h"
#include "fx/ghost_effect.h"
#include "services/data_manager.h"
#include "services/game_manager.h"

namespace auraduel {

namespace {

// A fighter without a move controller counts as airborne.
bool Grounded(const BaseCharacter& f) {
    return f.moveHandler && f.moveHandler->IsGrounded();
}

}  // namespace

// --- Dead ------------------------------------------------------------------------------------

template <class Owner>
void DeadState<Owner>::LieDown(BaseCharacter& f) {
    f.PlayAnimation(AnimationIndex::DEAD);
    if (f.effectSpam) f.effectSpam->SpawnGroundSmashFX();
    f.UpdateFacingEnemy();
    f.PlaySound(SoundIndex::GROUND_SMASH);
    if (BattleHost* host = f.battleHost()) host->OnLoserAtRest();
    // Stops ExcuseState from repeating the effect, the sound and the host's notice on each later
    // step on the ground.
    startShowDeadOne = true;
}

template <class Owner>
void DeadState<Owner>::EnterState(const StateParam* runData) {
    (void)runData;
    Owner& f = *this->_parent;
    if (f.outlineEffect) f.outlineEffect->DisableOutline();
    if (Grounded(f)) {
        LieDown(f);
        // A death on the ground skips the fling, so no backward velocity is set.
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

template <class Owner>
void DeadState<Owner>::ExcuseState() {
    Owner& f = *this->_parent;
    const float dt = f.DeltaTime();
    if (!Grounded(f)) {
        _velocity.y -= gravity * dt;
        // Slows the backward flight evenly without overshooting zero: at dt 0.02 a speed of -500
        // becomes -494, and it reaches 0 after about 1.7 s.
        _velocity.x = engine::MoveTowards(_velocity.x, 0.0f, friction * dt);
        if (f.moveHandler) {
            f.moveHandler->Move(_velocity * dt);
            // Reads the velocity back so that what the controller made of the move carries into
            // the next step.
            _velocity = f.moveHandler->velocity;
        }
    }
    // Ground is tested again after the move, so a landing is handled in the same step.
    if (Grounded(f) && !startShowDeadOne) {
        if (f.ghostEffect) f.ghostEffect->StopGhostFx();
        LieDown(f);
    }
}

// --- Win -------------------------------------------------------------------------------------

template <class Owner>
void WinState<Owner>::EnterState(const StateParam* runData) {
    (void)runData;
    Owner& f = *this->_parent;
    // Existing() may give null, so the result is recorded only when a game manager is there.
    GameManager* game = GameManager::Existing();
    if constexpr (kPlayerTwin<Owner>) {
        if (game) game->isWin = true;
    } else {
        // The boss keeps the damage dealt so far for the next attempt.
        if (game && game->gameMode == GameMode::BOSS) {
            if (DataManager* data = DataManager::Existing()) data->UpdateBossDamged(f.HP());
        }
        if (game) game->isWin = false;
    }
    if (f.outlineEffect) f.outlineEffect->DisableOutline();
    f.StopFacingEnemy();
    // A winner still in the air shows the descent first; ExcuseState switches to the win pose on
    // landing.
    f.PlayAnimation(Grounded(f) ? AnimationIndex::WIN : AnimationIndex::MOVE_DOWN);
}

template <class Owner>
void WinState<Owner>::ExcuseState() {
    Owner& f = *this->_parent;
    if (!Grounded(f) && f.moveHandler) {
        _velocity.y -= gravity * f.DeltaTime();
        f.moveHandler->Move(_velocity * f.DeltaTime());
        _velocity = f.moveHandler->velocity;
    }
    if (f.moveHandler && f.moveHandler->BecameGroundedThisFrame()) {
        f.PlayAnimation(AnimationIndex::WIN);
    }
}

// The member bodies live in this source file and the header declares these instantiations extern,
// so another owner type would need its own lines in both places.
template class DeadState<PlayerControl>;
template class DeadState<NpcControl>;
template class WinState<PlayerControl>;
template class WinState<NpcControl>;

}  // namespace auraduel
