#pragma once
// MOVE_STATE: free flight inside the stage box. The player's twin flies where the stick points;
// the computer's where its AI's moveDirection points. Both drift towards the opponent's height.
#include "engine/core/math.h"
#include "fighter/basic_state.h"

namespace auraduel {

class BaseCharacter;

// The height drift: +0.2 when the opponent is more than 2 units above, -0.2 when more than 2
// below.
float HeightDrift(const BaseCharacter& fighter);

template <class Owner>
class MoveState : public FighterState<Owner> {
  public:
    explicit MoveState(Owner* parent);

    engine::Vector2 _velocity{};
    float smoothedMovementFactor = 20.0f;
    engine::Vector2 moveSpeed{};
    float timeSpamFX = 0.0f;
    // The computer twin: where its AI flies this frame (read after MoveStateThinking).
    engine::Vector2 moveDirection{};

    void LoadConfigData() override;
    void CheckNextState() override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;

    // One frame of flight in the direction (x, y); the caller has applied the height drift.
    void Fly(BaseCharacter& fighter, float x, float y);
    void UpdateAnimation(BaseCharacter& fighter, float x, float y);
};

using PlayerMoveState = MoveState<PlayerControl>;
using NPCMoveState = MoveState<NpcControl>;
extern template class MoveState<PlayerControl>;
extern template class MoveState<NpcControl>;

}  // namespace auraduel
