#include "fighter/npc_control.h"

#include "ai/bot_control.h"
#include "battle/in_game_gui.h"
#include "battle/in_game_manager.h"
#include "fighter/character_info.h"
#include "fighter/idle_state.h"
#include "fighter/move_state.h"
#include "fighter/not_written_state.h"
#include "fighter/null_state.h"
#include "fighter/push_move_state.h"
#include "fighter/state_table.h"
#include "fighter/states_block.h"
#include "fighter/states_charge.h"
#include "fighter/states_dash.h"
#include "fighter/states_end.h"
#include "fighter/states_factory.h"
#include "fighter/states_hit.h"
#include "fighter/states_power.h"
#include "services/config_data_manager.h"
#include "services/data_manager.h"
#include "services/game_manager.h"

namespace auraduel {

void NpcControl::_Update() {
    RunStateFrame();
    if (botControl) botControl->ResetAlertData();
}

void NpcControl::InitFighter(std::shared_ptr<const CharacterInfo> info) {
    team = TEAM::RED;
    _trainingMode = GameManager::I()->gameMode == GameMode::TRANING;
    levelPowerInfo = std::move(info);
    hub = InGameGUI::I()->p2Hub;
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
    if (_isDead) return;
    if (BaseCharacter* op = opponent.get()) op->OnWin();
    InGameManager::I()->BattleEnd(true);
    InGameGUI::I()->ActEndFight(true);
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
    botControl = GetComponent<BOTControl>();
    if (botControl) botControl->InitData(this);
}

namespace {
struct NPCTwins {
    using Idle = NPCIdleState;
    using Move = NPCMoveState;
    using PushMove = NPCPushMoveState;
    using Block = NPCBlockState;
    using ChargeEnergy = NPCChargeEnergyState;
    using PowerUp = NPCPowerUpState;
    using Transform = NPCTransformState;
    using Dash = NPCDashState;
    using HitNormal = NPCHitNormalState;
    using HitHard = NPCHitHardState;
    using Win = NPCWinState;
    using Dead = NPCDeadState;
};
}  // namespace

void NpcControl::MakeFSM() {
    FillStateTable<NPCTwins>(this);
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
        LoadStateData();
        return;
    }
    ApplyKiRecord(*rec);
    const GameMode mode = GameManager::I()->gameMode;
    if (mode == GameMode::BOSS) {
        canPowerUp = false;
        canTransform = false;
        const BossData& bossData = DataManager::I()->saveData.bossData;
        const ConfigBossRecord* boss =
            ConfigDataManager::configBoss
                ? ConfigDataManager::configBoss->GetRecord(bossData.bossID)
                : nullptr;
        const int hp = boss ? boss->hp : rec->max_hp;
        maxHP = hp;
        SetHP(hp - bossData.bossDamaged);
    } else {
        canPowerUp = true;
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
