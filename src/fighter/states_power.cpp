#include "fighter/states_power.h"

#include <string>

#include "ai/bot_control.h"
#include "battle/audio_handle.h"
#include "battle/camera_control.h"
#include "battle/character_outline.h"
#include "battle/fighter_effect_spam.h"
#include "battle/hub.h"
#include "battle/in_game_manager.h"
#include "battle/input_gui_handle.h"
#include "engine/core/color.h"
#include "engine/core/log.h"
#include "fighter/animation_index.h"
#include "fighter/character_info.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"
#include "services/config_data_manager.h"
#include "services/data_manager.h"
#include "services/game_manager.h"

namespace auraduel {

namespace {

ChargeEnergyData ChargeData(const BaseCharacter& f) {
    return f.levelPowerInfo ? f.levelPowerInfo->chargeEnergyData : ChargeEnergyData{};
}

const ConfigWarriorPowerRecord* PowerRecord(int level) {
    const auto& table = ConfigDataManager::configWarriorPower;
    return table ? table->GetRecord(level) : nullptr;
}

// HP follows a change of maximum by the same amount, so the damage taken stays what it was.
void ChangeMaxHp(BaseCharacter& f, int newMax) {
    const int oldMax = f.maxHP;
    f.maxHP = newMax;
    f.SetHP(static_cast<int>(f.HP()) - oldMax + newMax);
}

void LogNoPowerRecord(const BaseCharacter& f, int level, const char* what) {
    engine::Log::Error("[Fighter] " + f.gameObject().name() + ": " + what +
                       " finds no ConfigWarriorPower record " + std::to_string(level) +
                       "; the numbers stay as they were");
}

bool TransformInto(BaseCharacter& f, bool isPlayer) {
    const int nextForm = f.levelPowerInfo ? f.levelPowerInfo->transformLevel : 0;
    const auto& warriors = ConfigDataManager::configWarrior;
    const ConfigWarriorRecord* w = warriors ? warriors->GetWarriorById(nextForm) : nullptr;
    if (!w) {
        engine::Log::Error("[Fighter] " + f.gameObject().name() + ": no ConfigWarrior record " +
                           std::to_string(nextForm) + " to transform into");
        return false;
    }
    std::shared_ptr<const CharacterInfo> info = InGameManager::LoadCharacterInfo(w->config_asset);
    if (!info) {
        engine::Log::Error("[Fighter] " + f.gameObject().name() + ": form " +
                           std::to_string(nextForm) + " has no tuning asset \"" + w->config_asset +
                           "\"");
        return false;
    }

    f.canPowerUp = true;
    if (f.outlineEffect) f.outlineEffect->DisableOutline();
    if (f.hub) f.hub->SetAvatar(w->GetFullAvatar());
    f.levelPowerInfo = std::move(info);
    if (isPlayer) {
        f.canTransform = DataManager::I()->IsUnlockCharacter(f.levelPowerInfo->transformLevel);
        InputGUIHandle::I()->EnableTransform(f.canTransform);
    } else {
        f.canTransform = f.levelPowerInfo->transformLevel > 0;
    }
    f.ChangeAnimationController(f.levelPowerInfo->animatorController);

    int level = f.levelPowerInfo->powerLv;
    if (isPlayer && GameManager::I()->isUsedBoostItem) ++level;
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
    f.LoadStateData();
    if (f.audioHandle) f.audioHandle->LoadAudio(f.levelPowerInfo->soundData);
    return true;
}

void EnterPowerUp(BaseCharacter& f, float& runStateTime) {
    const ChargeEnergyData data = ChargeData(f);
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

void EnterTransform(BaseCharacter& f, float& runStateTime, bool& isActiveCharge, bool isPlayer) {
    // The old form's cost.
    f.SetKI(static_cast<float>(f.KI()) - ChargeData(f).tranformNeedKi);
    TransformInto(f, isPlayer);
    if (f.effectSpam && f.levelPowerInfo) {
        f.effectSpam->ShowAuraTranform(true, f.levelPowerInfo->kiColor);
    }
    f.PlayAnimation(AnimationIndex::TRANSFORM_PREPARE);
    f.PlaySound(SoundIndex::TRANSFORM);
    runStateTime = 0.0f;
    isActiveCharge = false;
    f.PauseGame(true);
    if (InGameManager* igm = InGameManager::I(); igm->camControl) {
        igm->camControl->ShowTarget(f.cacheTrans, f.bodyTrans ? f.bodyTrans->rotation() : 0.0f);
    }
}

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
    if (f.effectSpam) f.effectSpam->ShowAuraTranform(false, engine::Color::white());
    f.PauseGame(false);
    if (InGameManager* igm = InGameManager::I(); igm->camControl) igm->camControl->ShowAll();
}

// Back to charging when the button is still held, else idle.
void PlayerAfterGrowth(PlayerControl& f) {
    const bool holding = f.inputCtr && f.inputCtr->charge;
    f.ChangeState(holding ? StateID::CHARGE_KI_STATE : StateID::IDLE_STATE);
}

}  // namespace

void PowerUpLevel(BaseCharacter& f) {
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

bool PlayerPowerUpState::CanEnterState() {
    return _parent->canPowerUp && _parent->IsMaxKi();
}

void PlayerPowerUpState::EnterState(const StateParam* runData) {
    (void)runData;
    EnterPowerUp(*_parent, _runStateTime);
}

void PlayerPowerUpState::ExcuseState() {
    _runStateTime += _parent->DeltaTime();
}

void PlayerPowerUpState::CheckNextState() {
    if (AfterPowerUp(*_parent, _runStateTime)) PlayerAfterGrowth(*_parent);
}

void PlayerPowerUpState::ExitState() {
    ExitPowerUp(*_parent);
}

bool NPCPowerUpState::CanEnterState() {
    return _parent->canPowerUp && _parent->IsMaxKi();
}

void NPCPowerUpState::EnterState(const StateParam* runData) {
    (void)runData;
    EnterPowerUp(*_parent, _runStateTime);
}

void NPCPowerUpState::ExcuseState() {
    _runStateTime += _parent->DeltaTime();
}

void NPCPowerUpState::CheckNextState() {
    if (AfterPowerUp(*_parent, _runStateTime) && _parent->botControl) {
        _parent->botControl->EndPowerUpThinging();
    }
}

void NPCPowerUpState::ExitState() {
    ExitPowerUp(*_parent);
}

// --- Transform -------------------------------------------------------------------------------

bool PlayerTransformState::CanEnterState() {
    return static_cast<float>(_parent->KI()) >= ChargeData(*_parent).tranformNeedKi;
}

void PlayerTransformState::EnterState(const StateParam* runData) {
    (void)runData;
    EnterTransform(*_parent, _runStateTime, isActiveCharge, true);
}

void PlayerTransformState::ExcuseState() {
    ExcuseTransform(*_parent, _runStateTime, isActiveCharge);
}

void PlayerTransformState::CheckNextState() {
    if (_runStateTime > ChargeData(*_parent).tranformEndTime) PlayerAfterGrowth(*_parent);
}

void PlayerTransformState::ExitState() {
    ExitTransform(*_parent);
}

bool NPCTransformState::CanEnterState() {
    return _parent->canTransform &&
           static_cast<float>(_parent->KI()) >= ChargeData(*_parent).tranformNeedKi;
}

void NPCTransformState::EnterState(const StateParam* runData) {
    (void)runData;
    EnterTransform(*_parent, _runStateTime, isActiveCharge, false);
}

void NPCTransformState::ExcuseState() {
    ExcuseTransform(*_parent, _runStateTime, isActiveCharge);
}

void NPCTransformState::CheckNextState() {
    if (_runStateTime > ChargeData(*_parent).tranformEndTime && _parent->botControl) {
        _parent->botControl->EndTransformThinging();
    }
}

void NPCTransformState::ExitState() {
    ExitTransform(*_parent);
}

}  // namespace auraduel
