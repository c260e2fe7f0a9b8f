#pragma once
// BLOCK_STATE: guarding. Hit handling stops every hit that cannot break the block and reports it
// here (RefreshState); the block itself takes no damage. The player's block lasts while the block
// button is held; the computer's lasts the AI's blockTime, extended by every blocked hit.
#include "fighter/basic_state.h"

namespace auraduel {

template <class Owner>
class BlockState : public FighterState<Owner> {
  public:
    explicit BlockState(Owner* parent) : FighterState<Owner>(parent, StateID::BLOCK_STATE) {}

    // The computer twin: seconds of block left. Kept between entries: a block cut short keeps its
    // remaining time when that is longer than what the AI asks for next.
    float blockTime = 0.0f;
    // The computer twin: blocked hits extend its block for this long after it began, no more. A
    // player pressing blow after blow from just outside the computer's reach for striking back
    // kept it blocking, and the match stalled for minutes.
    static constexpr float kLongestBlockSeconds = 3.0f;
    float heldFor = 0.0f;

    void CheckNextState() override;
    void RefreshState(const StateParam* reloadData) override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
};

using PlayerBlockState = BlockState<PlayerControl>;
using NPCBlockState = BlockState<NpcControl>;
extern template class BlockState<PlayerControl>;
extern template class BlockState<NpcControl>;

}  // namespace auraduel
