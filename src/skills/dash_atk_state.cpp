#include "skills/dash_atk_state.h"

#include <cmath>

#include "ai/bot_control.h"
#include "fighter/animation_index.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"
#include "fighter/state_param.h"

namespace auraduel {

void DashAtkCore::Load(const BaseCharacter& f) {
    stateData = f.levelPowerInfo ? f.levelPowerInfo->dashAtkStateData : DashAtkStateData{};
}

bool DashAtkCore::Admits(const BaseCharacter& f) const {
    const BaseCharacter* op = f.opponent.get();
    return op && op->canBeDashAtk && static_cast<float>(f.KI()) >= stateData.kiCost;
}

void DashAtkCore::Enter(BaseCharacter& f) {
    _runStateTime = 0.0f;
    const engine::Vector3 d = f.GetOpDirection();
    // The swing by the dominant axis of the way to the opponent; a tie counts as vertical.
    int anim;
    if (std::fabs(d.x) > std::fabs(d.y)) {
        anim = d.x > 0.0f ? AnimationIndex::DASH_ATK_BACK : AnimationIndex::DASH_ATK_FORWARD;
    } else {
        anim = d.y > 0.0f ? AnimationIndex::DASH_ATK_DOWN : AnimationIndex::DASH_ATK_UP;
    }
    f.PlayAnimation(anim);
    f.SetKI(static_cast<float>(f.KI()) - stateData.kiCost);
}

void DashAtkCore::Excuse(const BaseCharacter& f) {
    _runStateTime += f.DeltaTime();
}

void PlayerDashAtkState::LoadConfigData() {
    Load(*_parent);
}

bool PlayerDashAtkState::CanEnterState() {
    return Admits(*_parent);
}

void PlayerDashAtkState::EnterState(const StateParam* runData) {
    (void)runData;
    Enter(*_parent);
}

void PlayerDashAtkState::ExcuseState() {
    Excuse(*_parent);
}

void PlayerDashAtkState::CheckNextState() {
    if (_runStateTime > stateData.endTime) {
        _parent->ChangeState(StateID::IDLE_STATE);
        return;
    }
    if (_runStateTime > stateData.changeTime && _parent->inputCtr && _parent->inputCtr->counter &&
        CanEnterState()) {
        _parent->queueState = StateID::DASH_ATTACK_STATE;
        const DashSatetParam dash(Direction::NONE, stateData.dashTime);
        _parent->ChangeState(StateID::DASH_STATE, &dash);
    }
}

void NPCDashAtkState::LoadConfigData() {
    Load(*_parent);
}

bool NPCDashAtkState::CanEnterState() {
    return Admits(*_parent);
}

void NPCDashAtkState::EnterState(const StateParam* runData) {
    (void)runData;
    Enter(*_parent);
}

void NPCDashAtkState::ExcuseState() {
    Excuse(*_parent);
}

void NPCDashAtkState::CheckNextState() {
    BOTControl* bot = _parent->botControl;
    if (!bot) return;
    if (_runStateTime > stateData.endTime) {
        bot->EndCurrentTask();
    } else if (_runStateTime > stateData.changeTime) {
        bot->DashAtkThinging();
    }
}

}  // namespace auraduel
