#pragma once
// DASH_STATE: a short teleport. It plays "Dash" for the dash time of its DashSatetParam, lands
// the fighter next to the opponent (in the given direction, a random one for NONE), shows
// "Dash_End" for 0.08 s and then enters the queued state (dash attack, next combo step, the
// counter's strike), or idle when nothing is queued. The dash costs no KI by itself.
#include "fighter/basic_state.h"
#include "fighter/character_info.h"
#include "fighter/fighter_enums.h"

namespace auraduel {

template <class Owner>
class DashState : public FighterState<Owner> {
  public:
    explicit DashState(Owner* parent) : FighterState<Owner>(parent, StateID::DASH_STATE) {}

    // The time "Dash_End" shows after the teleport.
    static constexpr float kDashEndExtra = 0.08f;

    // Read on every load; no operation uses its values (every dash brings its own timing).
    DashStateData stateData{};
    float _runStateTime = 0.0f;
    float _dashMoveTime = 0.0f;
    float _dashEndTime = 0.0f;
    Direction _dashDirection = Direction::NONE;
    // The teleport has happened.
    bool isDashed = false;
    // The player twin: always true after entry.
    bool dashToAtk = false;

    void LoadConfigData() override;
    void CheckNextState() override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
};

using PlayerDashState = DashState<PlayerControl>;
using NPCDashState = DashState<NpcControl>;
extern template class DashState<PlayerControl>;
extern template class DashState<NpcControl>;

}  // namespace auraduel
