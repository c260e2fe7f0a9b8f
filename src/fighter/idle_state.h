#pragma once
// IDLE_STATE: standing, facing the opponent. The player's twin decides from the input record,
// the computer's asks its AI every frame.
#include "fighter/basic_state.h"

namespace auraduel {

template <class Owner>
class IdleState : public FighterState<Owner> {
  public:
    explicit IdleState(Owner* parent) : FighterState<Owner>(parent, StateID::IDLE_STATE) {}
    void CheckNextState() override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
};

using PlayerIdleState = IdleState<PlayerControl>;
using NPCIdleState = IdleState<NpcControl>;
extern template class IdleState<PlayerControl>;
extern template class IdleState<NpcControl>;

// The player's idle and move decisions (the input tables), shared by the two states.
// Returns true when it changed state.
bool PlayerIdleDecision(PlayerControl& fighter);
bool PlayerMoveDecision(PlayerControl& fighter);

}  // namespace auraduel
