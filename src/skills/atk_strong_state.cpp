/*
 * Runs a lunge that fades with friction under a clock that decides when the attack is over.
 * LoadConfigData has to come first, since EnterState and RefreshState both take the speed from its
 * copy of the push data. At the end the player's fighter goes to idle, while the computer's leaves
 * the choice to its BotBrain.
 */
#include "skills/atk_strong_state.h"

#include "fighter/animation_index.h"
#include "fighter/bot_brain.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"

namespace auraduel {

template <class Owner>
void AtkStrongState<Owner>::LoadConfigData() {
    const Owner& f = *this->_parent;
    stateData = f.levelPowerInfo ? f.levelPowerInfo->superMoveData : SuperMoveData{};
    movePushData = f.GetMoveData(PushType::WEAK_ATTACK);
}

template <class Owner>
void AtkStrongState<Owner>::EnterState(const StateParam* runData) {
    (void)runData;
    Owner& f = *this->_parent;
    f.PlayAnimation(AnimationIndex::SUPER_ATK);
    f.PlaySound(stateData.atkSound);
    _moveSpeed = movePushData.speed;
    _moveDirection = f.GetAtkDirection().xy();
    _runStateTime = 0.0f;
}

// With endAtkTime 0.6, a refresh 0.5 seconds in lets the state run until 1.1 seconds after entry.
// The direction is read again, so the renewed lunge follows the current aim.
template <class Owner>
void AtkStrongState<Owner>::RefreshState(const StateParam* reloadData) {
    (void)reloadData;
    // No animation or sound again: the swing goes on, only longer.
    _moveSpeed = movePushData.speed;
    _moveDirection = this->_parent->GetAtkDirection().xy();
    _runStateTime = 0.0f;
}

template <class Owner>
void AtkStrongState<Owner>::ExcuseState() {
    Owner& f = *this->_parent;
    const float dt = f.DeltaTime();
    if (_runStateTime < movePushData.pushTime) {
        if (f.moveHandler) f.moveHandler->MoveATK(_moveDirection * _moveSpeed * dt);
        _moveSpeed = _moveSpeed > 0.0f ? _moveSpeed - movePushData.friction * dt : 0.0f;
    }
    _runStateTime += dt;
}

template <class Owner>
void AtkStrongState<Owner>::CheckNextState() {
    if (!Ended()) return;
    Owner& f = *this->_parent;
    if constexpr (kPlayerTwin<Owner>) {
        f.ChangeState(StateID::IDLE_STATE);
    } else if (f.botControl) {
        // No flag marks the question as asked, so it is repeated on each check until the state is
        // left.
        f.botControl->EndAtkStrongThinging();
    }
}

template class AtkStrongState<PlayerControl>;
template class AtkStrongState<NpcControl>;

}  // namespace auraduel
