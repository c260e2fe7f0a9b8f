/*
 * Raises a fighter's numbers from the power table, swaps its form, and times the two states that
 * show this. Both states pay their KI cost on entry, count _runStateTime against the limits in
 * ChargeData, and leave through AfterGrowth. Transforming depends on order: the cost is read
 * before levelPowerInfo is replaced, while the colours and timings after it come from the new
 * form. The battle is paused on entering the transformation and resumed on leaving it, so the exit
 * must run for each entry.
 */
#include "fighter/states_power.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/color.h"
#include "engine/core/log.h"
#include "fighter/animation_index.h"
#include "fighter/battle_host.h"
#include "fighter/bot_brain.h"
#include "fighter/character_info.h"
#include "fighter/fighter_hud.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"
#include "fighter/states_charge.h"
#include "fx/audio_handle.h"
#include "fx/character_outline.h"
#include "fx/fighter_effect_spam.h"
#include "services/config_data_manager.h"
#include "services/data_manager.h"
#include "services/game_manager.h"

namespace auraduel {

namespace {

// Null when the table is not loaded as well as when it gives no record, so callers handle both
// cases with one check.
const ConfigWarriorPowerRecord* PowerRecord(int level) {
    const auto& table = ConfigDataManager::configWarriorPower;
    return table ? table->GetRecord(level) : nullptr;
}

// HP follows a change of maximum by the same amount, so the damage taken stays what it was.
void ChangeMaxHp(BaseCharacter& f, int newMax) {
    // With 700 of 1000 HP and a new maximum of 1500, HP becomes 700 - 1000 + 1500 = 1200: 300 are
    // missing before and after.
    const int oldMax = f.maxHP;
    f.maxHP = newMax;
    // In 64 bits, then held inside int: HP may be far below zero after a huge last blow.
    const std::int64_t hp = static_cast<std::int64_t>(static_cast<int>(f.HP())) - oldMax + newMax;
    f.SetHP(static_cast<int>(std::clamp<std::int64_t>(hp, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max())));
}

void LogNoPowerRecord(const BaseCharacter& f, int level, const char* what) {
    engine::Log::Error("[Fighter] " + f.gameObject().name() + ": " + what +
                       " finds no ConfigWarriorPower record " + std::to_string(level) +
                       "; the numbers stay as they were");
}

// Every check that can fail comes before the first change to the fighter, so a false result leaves
// it in its old form. A missing power record comes later and does not undo the swap.
bool TransformInto(BaseCharacter& f, bool isPlayer) {
    // Without a tuning asset the id is 0, which is looked up like any other.
    const int nextForm = f.levelPowerInfo ? f.levelPowerInfo->transformLevel : 0;
    const auto& warriors = ConfigDataManager::configWarrior;
    const ConfigWarriorRecord* w = warriors ? warriors->GetWarriorById(nextForm) : nullptr;
    if (!w) {
        engine::Log::Error("[Fighter] " + f.gameObject().name() + ": no ConfigWarrior record " +
                           std::to_string(nextForm) + " to transform into");
        return false;
    }
    std::shared_ptr<const CharacterInfo> info = LoadCharacterInfo(w->config_asset);
    if (!info) {
        engine::Log::Error("[Fighter] " + f.gameObject().name() + ": form " +
                           std::to_string(nextForm) + " has no tuning asset \"" + w->config_asset +
                           "\"");
        return false;
    }

    // PowerUpLevel clears this flag, so each new form gets its own power-up; the outline of the
    // previous one goes with it.
    f.canPowerUp = true;
    if (f.outlineEffect) f.outlineEffect->DisableOutline();
    if (f.hub) f.hub->SetAvatar(w->GetFullAvatar());
    // From here on levelPowerInfo is the new form and info is empty. The transformLevel read below
    // therefore names the form after this one.
    f.levelPowerInfo = std::move(info);
    if (isPlayer) {
        // Without a DataManager the player cannot transform further. The host is told the result
        // either way, so its button agrees with canTransform.
        const DataManager* data = DataManager::Existing();
        f.canTransform = data && data->IsUnlockCharacter(f.levelPowerInfo->transformLevel);
        if (BattleHost* host = f.battleHost()) host->EnableTransform(f.canTransform);
    } else {
        f.canTransform = f.levelPowerInfo->transformLevel > 0;
    }
    f.ChangeAnimationController(f.levelPowerInfo->animatorController);

    // A new form with powerLv 4 takes record 4, or record 5 for a player who used the boost item.
    int level = f.levelPowerInfo->powerLv;
    const GameManager* game = GameManager::Existing();
    if (isPlayer && game && game->isUsedBoostItem) ++level;
    if (const ConfigWarriorPowerRecord* rec = PowerRecord(level)) {
        // KI itself keeps its value (it may sit above the new maximum until it next changes);
        // the move speed stays too.
        f.maxKI = rec->max_ki;
        ChangeMaxHp(f, rec->max_hp);
        f.def = rec->def;
        f.damage_base = rec->damage;
    } else {
        LogNoPowerRecord(f, level, "transform");
    }
    // Comes after the asset and the numbers are in place. It is also the point where the move
    // state picks up a _moveSpeed stored by an earlier power-up.
    f.LoadStateData();
    if (f.audioHandle) f.audioHandle->LoadAudio(f.levelPowerInfo->soundData);
    return true;
}

void EnterPowerUp(BaseCharacter& f, float& runStateTime) {
    const ChargeEnergyData data = ChargeData(f);
    // When the power record exists, PowerUpLevel then overwrites KI: 100 minus a cost of 30 is 70,
    // but a record with max_ki 200 sets it to 100. The 70 remains only when there is no record.
    f.SetKI(static_cast<float>(f.KI()) - data.powerupNeedKi);
    PowerUpLevel(f);
    if (f.effectSpam && f.levelPowerInfo) {
        f.effectSpam->ShowAuraTranform(true, f.levelPowerInfo->kiColor);
    }
    f.PlayAnimation(AnimationIndex::CHARGE);
    f.PlaySound(SoundIndex::TRANSFORM);
    runStateTime = 0.0f;
}

void ExitPowerUp(BaseCharacter& f) {
    if (f.effectSpam) f.effectSpam->ShowAuraTranform(false, engine::Color::white());
}

bool AfterPowerUp(const BaseCharacter& f, float runStateTime) {
    return runStateTime > ChargeData(f).powerupEndTime;
}

// Resets the timer and the flag as well, since they belong to the state object and would otherwise
// carry over from an earlier transformation.
void EnterTransform(BaseCharacter& f, float& runStateTime, bool& isActiveCharge, bool isPlayer) {
    // The old form's cost.
    f.SetKI(static_cast<float>(f.KI()) - ChargeData(f).tranformNeedKi);
    TransformInto(f, isPlayer);
    // The aura already has the new form's colour.
    if (f.effectSpam && f.levelPowerInfo) {
        f.effectSpam->ShowAuraTranform(true, f.levelPowerInfo->kiColor);
    }
    f.PlayAnimation(AnimationIndex::TRANSFORM_PREPARE);
    f.PlaySound(SoundIndex::TRANSFORM);
    runStateTime = 0.0f;
    isActiveCharge = false;
    // ExitTransform holds the matching PauseGame(false).
    f.PauseGame(true);
    if (BattleHost* host = f.battleHost()) {
        host->ShowTarget(f.cacheTrans, f.bodyTrans ? f.bodyTrans->rotation() : 0.0f);
    }
}

// The flag makes the switch from preparation to the transform animation happen once. With a wait
// of 1.0 and an end of 2.5, the aura shows until the timer passes 1.0, then the animation has the
// remaining 1.5.
void ExcuseTransform(BaseCharacter& f, float& runStateTime, bool& isActiveCharge) {
    // The new form's timings: the asset was replaced on entry.
    if (!isActiveCharge && runStateTime > ChargeData(f).tranformWaitTime) {
        isActiveCharge = true;
        if (f.effectSpam) f.effectSpam->ShowAuraTranform(false, engine::Color::white());
        f.PlayAnimation(AnimationIndex::TRANSFORM);
    }
    runStateTime += f.DeltaTime();
}

void ExitTransform(BaseCharacter& f) {
    // Repeats the switch-off in ExcuseTransform, for a state left before the wait time was over.
    if (f.effectSpam) f.effectSpam->ShowAuraTranform(false, engine::Color::white());
    f.PauseGame(false);
    if (BattleHost* host = f.battleHost()) host->ShowAll();
}

// The end of a power-up or a transformation: the player goes back to charging when the button
// is still held, else to idle; the computer's AI decides.
template <class Owner>
void AfterGrowth(Owner& f, StateID grown) {
    if constexpr (kPlayerTwin<Owner>) {
        // A player without an input controller counts as not holding the button.
        const bool holding = f.inputCtr && f.inputCtr->charge;
        f.ChangeState(holding ? StateID::CHARGE_KI_STATE : StateID::IDLE_STATE);
    } else if (f.botControl) {
        // The AI has a separate ending for each kind of growth, so the caller passes the state
        // that is finishing.
        if (grown == StateID::POWER_UP_STATE) {
            f.botControl->EndPowerUpThinging();
        } else {
            f.botControl->EndTransformThinging();
        }
    }
}

}  // namespace

void PowerUpLevel(BaseCharacter& f) {
    // Cleared before the record is looked up, so a power-up without a record still uses up the
    // form's chance.
    f.canPowerUp = false;
    if (f.outlineEffect && f.levelPowerInfo) {
        f.outlineEffect->SetOutlineColor(f.levelPowerInfo->outlineColor);
    }
    // One above the form's base level; the boost item is not added here.
    const int level = (f.levelPowerInfo ? f.levelPowerInfo->powerLv : 0) + 1;
    const ConfigWarriorPowerRecord* rec = PowerRecord(level);
    if (!rec) {
        LogNoPowerRecord(f, level, "power-up");
        return;
    }
    f.maxKI = rec->max_ki;
    f.SetKI(rec->max_ki * 0.5f);
    ChangeMaxHp(f, rec->max_hp);
    f.def = rec->def;
    f.damage_base = rec->damage;
    f._moveSpeed = engine::Vector2{rec->speed_x, rec->speed_y};
}

bool TransformPower(PlayerControl& fighter) {
    return TransformInto(fighter, true);
}

bool TransformPower(NpcControl& fighter) {
    return TransformInto(fighter, false);
}

// --- Power-up --------------------------------------------------------------------------------

template <class Owner>
bool PowerUpState<Owner>::CanEnterState() {
    // Asks for full KI, not just for powerupNeedKi.
    return this->_parent->canPowerUp && this->_parent->IsMaxKi();
}

template <class Owner>
void PowerUpState<Owner>::EnterState(const StateParam* runData) {
    (void)runData;
    EnterPowerUp(*this->_parent, _runStateTime);
}

template <class Owner>
void PowerUpState<Owner>::ExcuseState() {
    _runStateTime += this->_parent->DeltaTime();
}

template <class Owner>
void PowerUpState<Owner>::CheckNextState() {
    // Checked against the live ChargeData, and only once the timer is past powerupEndTime.
    if (AfterPowerUp(*this->_parent, _runStateTime)) {
        AfterGrowth(*this->_parent, StateID::POWER_UP_STATE);
    }
}

template <class Owner>
void PowerUpState<Owner>::ExitState() {
    ExitPowerUp(*this->_parent);
}

// --- Transform -------------------------------------------------------------------------------

template <class Owner>
bool TransformState<Owner>::CanEnterState() {
    const Owner& f = *this->_parent;
    // Uses the current form's cost, the same one EnterTransform will subtract.
    const bool enoughKi = static_cast<float>(f.KI()) >= ChargeData(f).tranformNeedKi;
    if constexpr (kPlayerTwin<Owner>) {
        return enoughKi;
    } else {
        return f.canTransform && enoughKi;
    }
}

template <class Owner>
void TransformState<Owner>::EnterState(const StateParam* runData) {
    (void)runData;
    EnterTransform(*this->_parent, _runStateTime, isActiveCharge, kPlayerTwin<Owner>);
}

template <class Owner>
void TransformState<Owner>::ExcuseState() {
    ExcuseTransform(*this->_parent, _runStateTime, isActiveCharge);
}

template <class Owner>
void TransformState<Owner>::CheckNextState() {
    // Counts from entry, not from the start of the transform animation, because the timer is not
    // reset at the switch.
    if (_runStateTime > ChargeData(*this->_parent).tranformEndTime) {
        AfterGrowth(*this->_parent, StateID::TRANSFORM_STATE);
    }
}

template <class Owner>
void TransformState<Owner>::ExitState() {
    ExitTransform(*this->_parent);
}

// As with the hit states, the bodies are compiled here only for these owners.
template class PowerUpState<PlayerControl>;
template class PowerUpState<NpcControl>;
template class TransformState<PlayerControl>;
template class TransformState<NpcControl>;

}  // namespace auraduel
