/*
 * Sets up and steps the computer's fighter on the red side. InitFighter stores the form, then
 * builds the fighter and its state table; after that, frames run through _Update and battle events
 * arrive through the overrides. LoadLevelPower turns the form's power level into KI, HP and power
 * values, with special HP rules in boss mode. Calls that need the AI or the battle host check for
 * it first.
 */
#include "fighter/npc_control.h"

#include <algorithm>

#include "fighter/battle_host.h"
#include "fighter/bot_brain.h"
#include "fighter/character_info.h"
#include "fighter/state_table.h"
#include "services/config_data_manager.h"
#include "services/data_manager.h"
#include "services/game_manager.h"

namespace auraduel {

void NpcControl::_Update() {
    if (!StepHitStop()) RunStateFrame();
    // Runs in hit-stop frames too, so alerts raised during a stop do not pile up until it ends.
    if (botControl) botControl->ResetAlertData();
}

void NpcControl::InitFighter(std::shared_ptr<const CharacterInfo> info) {
    team = TEAM::RED;
    const GameManager* game = GameManager::Existing();
    _trainingMode = game && game->gameMode == GameMode::TRANING;
    // The argument is empty after the move; later steps must read levelPowerInfo.
    levelPowerInfo = std::move(info);
    BattleHost* host = battleHost();
    // The panel is looked up by side, so team has to be set before this.
    hub = host ? host->PanelOf(team) : nullptr;
    MakeFighter();
    MakeFSM();
}

void NpcControl::OnStartFight() {
    ChangeState(StateID::IDLE_STATE);
}

void NpcControl::OnGetHit(const HitData* hitData, engine::Vector3 hitPosition,
                          engine::Vector3 atkDirection) {
    ReactToHit(hitData, hitPosition, atkDirection);
}

void NpcControl::HitOpponent(engine::Vector3 position) {
    ReportHit(position);
}

void NpcControl::OnDead() {
    // Once the fighter is marked dead, further calls must not report the battle's end again.
    if (_isDead) return;
    if (BaseCharacter* op = opponent.get()) op->OnWin();
    if (BattleHost* host = battleHost()) {
        // True means the player's side won; the player's own OnDead passes false.
        host->BattleEnd(true);
        host->ActEndFight(true);
    }
    ChangeState(StateID::DEAD_STATE);
    BaseCharacter::OnDead();
}

void NpcControl::OnWin() {
    ChangeState(StateID::WIN_STATE);
}

void NpcControl::AlertBOT(StateID stateID) {
    if (botControl) botControl->Alert(stateID);
}

void NpcControl::MakeFighter() {
    MakeFighterCommon("NPC_");
    // The AI has to be on this object already. If there is none botControl stays null, and the
    // fighter stands without deciding.
    botControl = GetComponent<BotBrain>();
    if (botControl) botControl->InitData(this);
}

void NpcControl::MakeFSM() {
    FillStateTable(this);
}

void NpcControl::LoadLevelPower() {
    if (levelPowerInfo) ChangeAnimationController(levelPowerInfo->animatorController);
    const int level = levelPowerInfo ? levelPowerInfo->powerLv : 0;
    const ConfigWarriorPowerRecord* rec =
        ConfigDataManager::configWarriorPower
            ? ConfigDataManager::configWarriorPower->GetRecord(level)
            : nullptr;
    if (!rec) {
        LogMissingPowerRecord(level);
        // Without a record HP and KI are left as they were, but the states still load their data.
        LoadStateData();
        return;
    }
    ApplyKiRecord(*rec);
    const GameManager* game = GameManager::Existing();
    const DataManager* data = DataManager::Existing();
    const GameMode mode = game ? game->gameMode : GameMode::VERSUS;
    if (mode == GameMode::BOSS) {
        // A boss keeps one form for the whole fight.
        canPowerUp = false;
        canTransform = false;
        const BossData bossData = data ? data->saveData.bossData : BossData{};
        const ConfigBossRecord* boss =
            ConfigDataManager::configBoss
                ? ConfigDataManager::configBoss->GetRecord(bossData.bossID)
                : nullptr;
        // With no boss record, the HP of the power level stands in.
        const int hp = boss ? boss->hp : rec->max_hp;
        maxHP = hp;
        // A damage outside 0..hp (a save from elsewhere) would start the boss dead or above its
        // full HP: the boss starts with at least 1 HP and at most its full HP.
        SetHP(std::clamp(hp - bossData.bossDamaged, std::min(1, hp), hp));
    } else {
        canPowerUp = true;
        // Outside challenges a form with a transformLevel above 0 is enough; unlike the player's,
        // it needs no unlocking.
        canTransform = mode == GameMode::CHALLENGES
                           ? false
                           : (levelPowerInfo && levelPowerInfo->transformLevel > 0);
        maxHP = rec->max_hp;
        SetHP(rec->max_hp);
    }
    ApplyPowerRecord(*rec);
    LoadStateData();
}

}  // namespace auraduel
