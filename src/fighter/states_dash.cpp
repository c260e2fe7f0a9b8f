/*
 * Plays a dash, moves the fighter beside its opponent and passes on to the queued state or idle. A
 * single clock, restarted on entry, drives it against two thresholds: the first triggers the
 * teleport in ExcuseState, the second opens the exit in CheckNextState.
 */
#include "fighter/states_dash.h"

#include "fighter/animation_index.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"
#include "fighter/state_param.h"

namespace auraduel {

template <class Owner>
void DashState<Owner>::LoadConfigData() {
    const Owner& f = *this->_parent;
    stateData = f.levelPowerInfo ? f.levelPowerInfo->dashStateData : DashStateData{};
}

template <class Owner>
void DashState<Owner>::EnterState(const StateParam* runData) {
    Owner& f = *this->_parent;
    if constexpr (kPlayerTwin<Owner>) dashToAtk = true;
    // Every caller passes the timing; without one the dash teleports at once.
    const auto* p = dynamic_cast<const DashSatetParam*>(runData);
    const float dashTime = p ? p->dashTime : 0.0f;
    _dashMoveTime = dashTime;
    // Both thresholds count from entry: a dash time of 0.2 teleports after 0.2 s and ends after
    // 0.28 s.
    _dashEndTime = dashTime + kDashEndExtra;
    _dashDirection = p ? p->dashDirection : Direction::NONE;
    f.PlayAnimation(AnimationIndex::DASH);
    _runStateTime = 0.0f;
    isDashed = false;
    f.PlaySound(SoundIndex::TELEPORT);
}

template <class Owner>
void DashState<Owner>::ExcuseState() {
    Owner& f = *this->_parent;
    // The clock advances after this test, so the first step sees 0 and even a zero dash time waits
    // for the second step. isDashed keeps the teleport to one per entry.
    if (!isDashed && _runStateTime > _dashMoveTime) {
        BaseCharacter* op = f.opponent.get();
        // Without an opponent to land beside, the fighter stays where it is, but the dash still
        // finishes normally.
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

template <class Owner>
void DashState<Owner>::CheckNextState() {
    Owner& f = *this->_parent;
    if (_runStateTime <= _dashEndTime) return;
    if (f.queueState != StateID::NULL_STATE) {
        f.ChangeQueueState();
    } else {
        f.ChangeState(StateID::IDLE_STATE);
    }
}

template class DashState<PlayerControl>;
template class DashState<NpcControl>;

}  // namespace auraduel
