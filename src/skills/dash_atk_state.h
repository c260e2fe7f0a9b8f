#pragma once
// DASH_ATTACK_STATE: the strike at the end of a dash on an opponent reeling from a hard hit. It
// is admitted only while the opponent's dash-attack window is open (canBeDashAtk) and the
// fighter has kiCost KI, which it spends on entry. It does not move: the dash before it carried
// the fighter to the opponent. In its window (after changeTime) the player may chain another
// dash attack with the counter button, paying again.
#include "fighter/basic_state.h"
#include "fighter/character_info.h"

namespace auraduel {

template <class Owner>
class DashAtkState : public FighterState<Owner> {
  public:
    explicit DashAtkState(Owner* parent)
        : FighterState<Owner>(parent, StateID::DASH_ATTACK_STATE) {}

    DashAtkStateData stateData{};
    float _runStateTime = 0.0f;

    void LoadConfigData() override;
    void CheckNextState() override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    bool CanEnterState() override;
};

using PlayerDashAtkState = DashAtkState<PlayerControl>;
using NPCDashAtkState = DashAtkState<NpcControl>;
extern template class DashAtkState<PlayerControl>;
extern template class DashAtkState<NpcControl>;

}  // namespace auraduel
