#include "fighter/player_control.h"

#include "battle/in_game_gui.h"
#include "battle/in_game_manager.h"
#include "battle/input_gui_handle.h"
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

void PlayerControl::_Update() {
    if (inputCtr) inputCtr->UpdateInput();
    RunStateFrame();
}

void PlayerControl::InitFighter(std::shared_ptr<const CharacterInfo> info) {
    team = TEAM::BLUE;
    _trainingMode = GameManager::I()->gameMode == GameMode::TRANING;
    levelPowerInfo = std::move(info);
    hub = InGameGUI::I()->p1Hub;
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
    if (_isDead) return;
    InGameManager::I()->BattleEnd(false);
    InGameGUI::I()->ActEndFight(false);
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
}

namespace {
struct PlayerTwins {
    using Idle = PlayerIdleState;
    using Move = PlayerMoveState;
    using PushMove = PlayerPushMoveState;
    using Block = PlayerBlockState;
    using ChargeEnergy = PlayerChargeEnergyState;
    using PowerUp = PlayerPowerUpState;
    using Transform = PlayerTransformState;
    using Dash = PlayerDashState;
    using HitNormal = PlayerHitNormalState;
    using HitHard = PlayerHitHardState;
    using Win = PlayerWinState;
    using Dead = PlayerDeadState;
};
}  // namespace

void PlayerControl::MakeFSM() {
    FillStateTable<PlayerTwins>(this);
}

void PlayerControl::LoadLevelPower() {
    canPowerUp = true;
    const int transformLevel = levelPowerInfo ? levelPowerInfo->transformLevel : 0;
    canTransform = DataManager::I()->IsUnlockCharacter(transformLevel);
    InputGUIHandle::I()->EnableTransform(canTransform);
    if (levelPowerInfo) ChangeAnimationController(levelPowerInfo->animatorController);

    const int baseLevel = levelPowerInfo ? levelPowerInfo->powerLv : 0;
    const int level = GameManager::I()->isUsedBoostItem ? baseLevel + 1 : baseLevel;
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
        LogMissingPowerRecord(level);
    }
    LoadStateData();
}

}  // namespace auraduel
