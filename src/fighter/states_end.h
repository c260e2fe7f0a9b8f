#pragma once
// DEAD_STATE and WIN_STATE: the two final states of a battle. A fighter killed in the air is
// flung backwards and falls under gravity; on landing (or at once, when it dies on the ground)
// it lies down with the ground-smash effect and sound, and tells the HUD that the body has come
// to rest (InGameGUI::startShowDeadOne). The winner sinks to the ground and poses. Neither state
// ever leaves.
#include "engine/core/math.h"
#include "fighter/basic_state.h"

namespace auraduel {

class BaseCharacter;
class PlayerControl;
class NpcControl;

class DeadCore {
  public:
    // Units per second squared.
    float gravity = 900.0f;
    float friction = 300.0f;
    engine::Vector2 _velocity{};
    // The body has come to rest and the ground effects have been shown.
    bool startShowDeadOne = false;

    void Enter(BaseCharacter& f);
    void Excuse(BaseCharacter& f);

  private:
    void LieDown(BaseCharacter& f);
};

class WinCore {
  public:
    float gravity = 500.0f;
    engine::Vector2 _velocity{};

    // The part of the entry both winners share (after their own bookkeeping).
    void Enter(BaseCharacter& f);
    void Excuse(BaseCharacter& f);
};

class PlayerDeadState : public FighterState<PlayerControl>, public DeadCore {
  public:
    explicit PlayerDeadState(PlayerControl* parent) : FighterState(parent, StateID::DEAD_STATE) {}
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
};

class NPCDeadState : public FighterState<NpcControl>, public DeadCore {
  public:
    explicit NPCDeadState(NpcControl* parent) : FighterState(parent, StateID::DEAD_STATE) {}
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
};

class PlayerWinState : public FighterState<PlayerControl>, public WinCore {
  public:
    explicit PlayerWinState(PlayerControl* parent) : FighterState(parent, StateID::WIN_STATE) {}
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
};

class NPCWinState : public FighterState<NpcControl>, public WinCore {
  public:
    explicit NPCWinState(NpcControl* parent) : FighterState(parent, StateID::WIN_STATE) {}
    void ExcuseState() override;
    // In a boss battle the boss's remaining HP goes to the save data first.
    void EnterState(const StateParam* runData) override;
};

}  // namespace auraduel
