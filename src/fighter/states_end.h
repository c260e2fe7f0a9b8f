#pragma once
// DEAD_STATE and WIN_STATE: the two final states of a battle. A fighter killed in the air is
// flung backwards and falls under gravity; on landing (or at once, when it dies on the ground)
// it lies down with the ground-smash effect and sound, and tells the battle that the body has
// come to rest (BattleHost::OnLoserAtRest, which lets the HUD's closing sequence go on). The winner
// sinks to the ground and poses. Neither state ever leaves.
#include "engine/core/math.h"
#include "fighter/basic_state.h"

namespace auraduel {

class BaseCharacter;

template <class Owner>
class DeadState : public FighterState<Owner> {
  public:
    explicit DeadState(Owner* parent) : FighterState<Owner>(parent, StateID::DEAD_STATE) {}

    // Units per second squared.
    float gravity = 900.0f;
    float friction = 300.0f;
    engine::Vector2 _velocity{};
    // The body has come to rest and the ground effects have been shown.
    bool startShowDeadOne = false;

    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;

  private:
    void LieDown(BaseCharacter& f);
};

template <class Owner>
class WinState : public FighterState<Owner> {
  public:
    explicit WinState(Owner* parent) : FighterState<Owner>(parent, StateID::WIN_STATE) {}

    float gravity = 500.0f;
    engine::Vector2 _velocity{};

    void ExcuseState() override;
    // The match record's result first; a computer that wins a boss battle also keeps the boss's
    // remaining HP in the save data.
    void EnterState(const StateParam* runData) override;
};

using PlayerDeadState = DeadState<PlayerControl>;
using NPCDeadState = DeadState<NpcControl>;
using PlayerWinState = WinState<PlayerControl>;
using NPCWinState = WinState<NpcControl>;
extern template class DeadState<PlayerControl>;
extern template class DeadState<NpcControl>;
extern template class WinState<PlayerControl>;
extern template class WinState<NpcControl>;

}  // namespace auraduel
