#include "skills/atk_strong_state.h"

#include "ai/bot_control.h"
#include "battle/ingame_global_setting.h"
#include "fighter/animation_index.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"

namespace auraduel {

void AtkStrongCore::Load(BaseCharacter& f) {
    stateData = f.levelPowerInfo ? f.levelPowerInfo->superMoveData : SuperMoveData{};
    movePushData = IngameGlobalSetting::I()->GetMoveData(PushType::WEAK_ATTACK);
}

void AtkStrongCore::Enter(BaseCharacter& f) {
    f.PlayAnimation(AnimationIndex::SUPER_ATK);
    f.PlaySound(stateData.atkSound);
    _moveSpeed = movePushData.speed;
    _moveDirection = f.GetAtkDirection().xy();
    _runStateTime = 0.0f;
}

void AtkStrongCore::Refresh(BaseCharacter& f) {
    // No animation or sound again: the swing goes on, only longer.
    _moveSpeed = movePushData.speed;
    _moveDirection = f.GetAtkDirection().xy();
    _runStateTime = 0.0f;
}

void AtkStrongCore::Excuse(BaseCharacter& f) {
    const float dt = f.DeltaTime();
    if (_runStateTime < movePushData.pushTime) {
        if (f.moveHandler) f.moveHandler->MoveATK(_moveDirection * _moveSpeed * dt);
        _moveSpeed = _moveSpeed > 0.0f ? _moveSpeed - movePushData.friction * dt : 0.0f;
    }
    _runStateTime += dt;
}

void PlayerAtkStrongState::LoadConfigData() {
    Load(*_parent);
}

void PlayerAtkStrongState::EnterState(const StateParam* runData) {
    (void)runData;
    Enter(*_parent);
}

void PlayerAtkStrongState::RefreshState(const StateParam* reloadData) {
    (void)reloadData;
    Refresh(*_parent);
}

void PlayerAtkStrongState::ExcuseState() {
    Excuse(*_parent);
}

void PlayerAtkStrongState::CheckNextState() {
    if (Ended()) _parent->ChangeState(StateID::IDLE_STATE);
}

void NPCAtkStrongState::LoadConfigData() {
    Load(*_parent);
}

void NPCAtkStrongState::EnterState(const StateParam* runData) {
    (void)runData;
    Enter(*_parent);
}

void NPCAtkStrongState::RefreshState(const StateParam* reloadData) {
    (void)reloadData;
    Refresh(*_parent);
}

void NPCAtkStrongState::ExcuseState() {
    Excuse(*_parent);
}

void NPCAtkStrongState::CheckNextState() {
    if (Ended() && _parent->botControl) _parent->botControl->EndAtkStrongThinging();
}

}  // namespace auraduel
