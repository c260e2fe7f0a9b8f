/*
 * Plays one dash attack: it checks and charges the KI cost, picks a swing by where the opponent
 * stands, and waits out the timer. CanEnterState only tests the conditions and EnterState takes
 * the payment, so the test can also be used when chaining without charging twice. A chained attack
 * passes through the dash state and comes back here by way of queueState. The computer's fighter
 * leaves both the chaining and the ending to its BotBrain.
 */
#include "skills/dash_atk_state.h"

#include <cmath>

#include "fighter/animation_index.h"
#include "fighter/bot_brain.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"
#include "fighter/state_param.h"

namespace auraduel {

template <class Owner>
void DashAtkState<Owner>::LoadConfigData() {
    const Owner& f = *this->_parent;
    stateData = f.levelPowerInfo ? f.levelPowerInfo->dashAtkStateData : DashAtkStateData{};
}

template <class Owner>
bool DashAtkState<Owner>::CanEnterState() {
    const Owner& f = *this->_parent;
    const BaseCharacter* op = f.opponent.get();
    // KI equal to the cost is enough. With a cost of 20 and 30 KI the first attack leaves 10, so a
    // chained one is refused.
    return op && op->canBeDashAtk && static_cast<float>(f.KI()) >= stateData.kiCost;
}

template <class Owner>
void DashAtkState<Owner>::EnterState(const StateParam* runData) {
    (void)runData;
    Owner& f = *this->_parent;
    _runStateTime = 0.0f;
    const engine::Vector3 d = f.GetOpDirection();
    // The swing by the dominant axis of the way to the opponent; a tie counts as vertical.
    int anim;
    // For example, a way of (3, -2) is horizontal and picks DASH_ATK_BACK, while (2, 2) is a tie
    // and picks DASH_ATK_DOWN. A zero vector falls through to DASH_ATK_UP.
    if (std::fabs(d.x) > std::fabs(d.y)) {
        anim = d.x > 0.0f ? AnimationIndex::DASH_ATK_BACK : AnimationIndex::DASH_ATK_FORWARD;
    } else {
        anim = d.y > 0.0f ? AnimationIndex::DASH_ATK_DOWN : AnimationIndex::DASH_ATK_UP;
    }
    f.PlayAnimation(anim);
    f.SetKI(static_cast<float>(f.KI()) - stateData.kiCost);
}

template <class Owner>
void DashAtkState<Owner>::ExcuseState() {
    _runStateTime += this->_parent->DeltaTime();
}

template <class Owner>
void DashAtkState<Owner>::CheckNextState() {
    Owner& f = *this->_parent;
    if constexpr (kPlayerTwin<Owner>) {
        // The end is tested first, so the chaining window is later than changeTime and no later
        // than endTime.
        if (_runStateTime > stateData.endTime) {
            f.ChangeState(StateID::IDLE_STATE);
            return;
        }
        // In the window the counter button chains another dash attack, paid again.
        if (_runStateTime > stateData.changeTime && f.inputCtr && f.inputCtr->counter &&
            CanEnterState()) {
            f.queueState = StateID::DASH_ATTACK_STATE;
            const DashSatetParam dash(Direction::NONE, stateData.dashTime);
            f.ChangeState(StateID::DASH_STATE, &dash);
        }
    } else {
        BotBrain* bot = f.botControl;
        if (!bot) return;
        if (_runStateTime > stateData.endTime) {
            bot->EndCurrentTask();
        } else if (_runStateTime > stateData.changeTime) {
            // Called on every check inside the window, not once per attack.
            bot->DashAtkThinging();
        }
    }
}

template class DashAtkState<PlayerControl>;
template class DashAtkState<NpcControl>;

}  // namespace auraduel
