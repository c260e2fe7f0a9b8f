/*
 * Sets up and steps the human player's fighter on the blue side. Each frame refreshes the input
 * record first, then either waits out a hit stop or runs the current state, which reads that
 * record. InitFighter builds the fighter and its input record before the state table.
 * LoadLevelPower fills in KI, HP and power from the form's level, and tells the battle host
 * whether transforming is possible.
 */
#include "fighter/player_control.h"

#include "fighter/battle_host.h"
#include "fighter/character_info.h"
#include "fighter/state_table.h"
#include "services/config_data_manager.h"
#include "services/data_manager.h"
#include "services/game_manager.h"

namespace auraduel {

void PlayerControl::_Update() {
    // Must come before the hit-stop test, so that presses made during a stop are recorded. An
    // attack pressed in the first stopped frame is carried along until the first free frame, where
    // the state reads it; the refresh after that drops it.
    if (inputCtr) inputCtr->UpdateInput(pressesPending_);
    pressesPending_ = StepHitStop();
    if (pressesPending_) return;
    RunStateFrame();
}

void PlayerControl::InitFighter(std::shared_ptr<const CharacterInfo> info) {
    team = TEAM::BLUE;
    const GameManager* game = GameManager::Existing();
    _trainingMode = game && game->gameMode == GameMode::TRANING;
    levelPowerInfo = std::move(info);
    BattleHost* host = battleHost();
    hub = host ? host->PanelOf(team) : nullptr;
    MakeFighter();
    MakeFSM();
}

void PlayerControl::OnStartFight() {
    ChangeState(StateID::IDLE_STATE);
}

void PlayerControl::OnGetHit(const HitData* hitData, engine::Vector3 hitPosition,
                             engine::Vector3 atkDirection) {
    ReactToHit(hitData, hitPosition, atkDirection);
}

void PlayerControl::HitOpponent(engine::Vector3 position) {
    ReportHit(position);
}

void PlayerControl::OnDead() {
    // Keeps a second call on a dead fighter from reporting the defeat again.
    if (_isDead) return;
    if (BattleHost* host = battleHost()) {
        host->BattleEnd(false);
        host->ActEndFight(false);
    }
    if (BaseCharacter* op = opponent.get()) op->OnWin();
    ChangeState(StateID::DEAD_STATE);
    BaseCharacter::OnDead();
}

void PlayerControl::OnWin() {
    ChangeState(StateID::WIN_STATE);
}

void PlayerControl::MakeFighter() {
    MakeFighterCommon("Player_");
    inputCtr = std::make_unique<InputManager>();
    // Lets the record ignore the transform control while the host has it disabled.
    inputCtr->host = battleHost();
}

void PlayerControl::MakeFSM() {
    FillStateTable(this);
}

void PlayerControl::LoadLevelPower() {
    canPowerUp = true;
    const int transformLevel = levelPowerInfo ? levelPowerInfo->transformLevel : 0;
    const DataManager* data = DataManager::Existing();
    // Without save data nothing counts as unlocked, so transforming is off.
    canTransform = data && data->IsUnlockCharacter(transformLevel);
    // Repeated on each load, since the next form may differ in what it can become.
    if (BattleHost* host = battleHost()) host->EnableTransform(canTransform);
    if (levelPowerInfo) ChangeAnimationController(levelPowerInfo->animatorController);

    const int baseLevel = levelPowerInfo ? levelPowerInfo->powerLv : 0;
    const GameManager* game = GameManager::Existing();
    // The boost only shifts which power record is read: a form of level 3 gets the values of level
    // 4, while its animations and transformLevel stay its own.
    const int level = game && game->isUsedBoostItem ? baseLevel + 1 : baseLevel;
    const ConfigWarriorPowerRecord* rec =
        ConfigDataManager::configWarriorPower
            ? ConfigDataManager::configWarriorPower->GetRecord(level)
            : nullptr;
    if (rec) {
        ApplyKiRecord(*rec);
        maxHP = rec->max_hp;
        SetHP(rec->max_hp);
        ApplyPowerRecord(*rec);
    } else {
        // HP, KI and power values stay as they were when the record is missing.
        LogMissingPowerRecord(level);
    }
    // Comes last, after the power values the states may draw on, and runs with or without a
    // record.
    LoadStateData();
}

}  // namespace auraduel
