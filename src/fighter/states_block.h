#pragma once
// BLOCK_STATE: guarding. Hit handling stops every hit that cannot break the block and reports it
// here (RefreshState); the block itself takes no damage. The player's block lasts while the block
// button is held; the computer's lasts the AI's blockTime, extended by every blocked hit.
#include "fighter/basic_state.h"

namespace auraduel {

class PlayerControl;
class NpcControl;

class PlayerBlockState : public FighterState<PlayerControl> {
  public:
    explicit PlayerBlockState(PlayerControl* parent) : FighterState(parent, StateID::BLOCK_STATE) {}
    void CheckNextState() override;
    void RefreshState(const StateParam* reloadData) override;
    void EnterState(const StateParam* runData) override;
};

class NPCBlockState : public FighterState<NpcControl> {
  public:
    explicit NPCBlockState(NpcControl* parent) : FighterState(parent, StateID::BLOCK_STATE) {}

    // Seconds of block left. Kept between entries: a block cut short keeps its remaining time
    // when that is longer than what the AI asks for next.
    float blockTime = 0.0f;

    void CheckNextState() override;
    void RefreshState(const StateParam* reloadData) override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
};

}  // namespace auraduel
