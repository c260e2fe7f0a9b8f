#pragma once
// IDLE_STATE: standing, facing the opponent. The player's twin decides from the input record,
// the computer's asks its AI every frame.
#include "fighter/basic_state.h"

namespace auraduel {

class PlayerControl;
class NpcControl;

class PlayerIdleState : public FighterState<PlayerControl> {
  public:
    explicit PlayerIdleState(PlayerControl* parent) : FighterState(parent, StateID::IDLE_STATE) {}
    void CheckNextState() override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
};

class NPCIdleState : public FighterState<NpcControl> {
  public:
    explicit NPCIdleState(NpcControl* parent) : FighterState(parent, StateID::IDLE_STATE) {}
    void CheckNextState() override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    void ExitState() override {}
};

// The player's idle and move decisions (the input tables), shared by the two states.
// Returns true when it changed state.
bool PlayerIdleDecision(PlayerControl& fighter);
bool PlayerMoveDecision(PlayerControl& fighter);

}  // namespace auraduel
