#include "fighter/states_dash.h"

#include "fighter/animation_index.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"
#include "fighter/state_param.h"

namespace auraduel {

void DashStateCore::Load(const BaseCharacter& f) {
    stateData = f.levelPowerInfo ? f.levelPowerInfo->dashStateData : DashStateData{};
}

void DashStateCore::Enter(BaseCharacter& f, const StateParam* runData) {
    // Every caller passes the timing; without one the dash teleports at once.
    const auto* p = dynamic_cast<const DashSatetParam*>(runData);
    const float dashTime = p ? p->dashTime : 0.0f;
    _dashMoveTime = dashTime;
    _dashEndTime = dashTime + kDashEndExtra;
    _dashDirection = p ? p->dashDirection : Direction::NONE;
    f.PlayAnimation(AnimationIndex::DASH);
    _runStateTime = 0.0f;
    isDashed = false;
    f.PlaySound(SoundIndex::TELEPORT);
}

void DashStateCore::Excuse(BaseCharacter& f) {
    if (!isDashed && _runStateTime > _dashMoveTime) {
        BaseCharacter* op = f.opponent.get();
        if (op && op->moveHandler) {
            // Not clamped to the stage box: the next move pulls the fighter back onto its edge.
            f.transform().SetPosition(op->moveHandler->CalDashAtkPosition(_dashDirection));
        }
        f.UpdateFacingEnemy();
        f.PlayAnimation(AnimationIndex::DASH_END);
        isDashed = true;
    }
    _runStateTime += f.DeltaTime();
}

void DashStateCore::Check(BaseCharacter& f) {
    if (_runStateTime <= _dashEndTime) return;
    if (f.queueState != StateID::NULL_STATE) {
        f.ChangeQueueState();
    } else {
        f.ChangeState(StateID::IDLE_STATE);
    }
}

void PlayerDashState::LoadConfigData() {
    Load(*_parent);
}

void PlayerDashState::EnterState(const StateParam* runData) {
    dashToAtk = true;
    Enter(*_parent, runData);
}

void PlayerDashState::ExcuseState() {
    Excuse(*_parent);
}

void PlayerDashState::CheckNextState() {
    Check(*_parent);
}

void NPCDashState::LoadConfigData() {
    Load(*_parent);
}

void NPCDashState::EnterState(const StateParam* runData) {
    Enter(*_parent, runData);
}

void NPCDashState::ExcuseState() {
    Excuse(*_parent);
}

void NPCDashState::CheckNextState() {
    Check(*_parent);
}

}  // namespace auraduel
