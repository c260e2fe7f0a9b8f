#pragma once
// MOVE_STATE: free flight inside the stage box. The player's twin flies where the stick points;
// the computer's where its AI's moveDirection points. Both drift towards the opponent's height.
#include "engine/core/math.h"
#include "fighter/basic_state.h"

namespace auraduel {

class BaseCharacter;
class PlayerControl;
class NpcControl;

// What the twins share: speed, smoothing, animation choice and the move effects.
class MoveStateCore {
  public:
    engine::Vector2 _velocity{};
    float smoothedMovementFactor = 20.0f;
    engine::Vector2 moveSpeed{};
    float timeSpamFX = 0.0f;

    // One frame of flight in the direction (x, y); the caller has applied the height drift.
    void Fly(BaseCharacter& fighter, float x, float y);
    void UpdateAnimation(BaseCharacter& fighter, float x, float y);
};

// The height drift: +0.2 when the opponent is more than 2 units above, -0.2 when more than 2
// below.
float HeightDrift(const BaseCharacter& fighter);

class PlayerMoveState : public FighterState<PlayerControl>, public MoveStateCore {
  public:
    explicit PlayerMoveState(PlayerControl* parent) : FighterState(parent, StateID::MOVE_STATE) {}
    void LoadConfigData() override;
    void CheckNextState() override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
};

class NPCMoveState : public FighterState<NpcControl>, public MoveStateCore {
  public:
    explicit NPCMoveState(NpcControl* parent);
    engine::Vector2 moveDirection{};

    void LoadConfigData() override;
    void CheckNextState() override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
};

}  // namespace auraduel
