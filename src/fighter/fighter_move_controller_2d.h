#pragma once
// Moves a fighter's root node by displacements the states compute, kept inside the stage's
// movement box (the StageBounds on the object tagged "MAP"), stops attack lunges at the opponent's
// body, computes dash landing points, and keeps the edge flags (CharacterCollisionState2D) current
// once per frame.
//
// Not a BaseObject: the global pause does not freeze it.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "fighter/character_collision_state_2d.h"
#include "fighter/fighter_enums.h"
#include "fighter/stage_bounds.h"

namespace engine {
class BoxCollider2D;
class ComponentReader;
}  // namespace engine

namespace auraduel {

class FighterMoveController2D : public engine::Component {
  public:
    // Distance within which an edge counts as touched; distance from the target a dash lands at.
    static constexpr float checkMapValue = 2.0f;
    static constexpr float dashWidth = 20.0f;

    // The stage's box (the battle's MapInfo); none: the box is unbounded.
    const StageBounds* mapInfo = nullptr;
    // Layers of the opponent's body collider (template value); empty: lunges pass through.
    int EnemyMask = 0;
    // Size of the box used for the edge flags (template value).
    engine::Vector2 colliderSize{};
    engine::BoxCollider2D* bodyBoxCollider = nullptr;
    engine::Transform* _mTrans = nullptr;
    engine::Transform* _dashPoint = nullptr;
    CharacterCollisionState2D collisionState;
    // The last displacement divided by that frame's time.
    engine::Vector2 velocity{};

    bool IsGrounded() const { return collisionState.below; }
    bool BecameGroundedThisFrame() const { return collisionState.becameGroundedThisFrame; }
    bool WasGroundedLastFrame() const { return collisionState.wasGroundedLastFrame; }
    bool HitWall() const { return collisionState.left || collisionState.right; }
    bool HitSky() const { return collisionState.above; }

    // Ordinary movement, clamped to the stage box.
    void Move(engine::Vector2 deltaMovement);
    // The same, also stopped half a body width short of the opponent's body.
    void MoveATK(engine::Vector2 deltaMovement);
    // A shift that is not the fighter's own movement (bodies kept apart): clamped to the stage
    // box like Move, velocity unchanged. Returns the shift made.
    engine::Vector2 Nudge(engine::Vector2 deltaMovement);
    // Landing point next to this controller's fighter for an attacker dashing at it, in the
    // frame of this fighter's first child node.
    engine::Vector3 CalDashAtkPosition(Direction dashDirection);

    void MoveHorizontally(engine::Vector2& deltaMovement) const;
    void MoveVertically(engine::Vector2& deltaMovement) const;
    void MoveEnemy(engine::Vector2& deltaMovement) const;
    void CheckMapCollider();

    // Finds the stage, the body collider and makes "DashPoint". Runs when the component wakes;
    // callable again once a template has finished building (it only fills what is missing).
    void Setup();
    // The per-frame flag update (also run by the engine every frame).
    void UpdateCollisionState();

    // Which stage limits apply. Set from the "MAP" object's StageBounds by Setup.
    using Limits = MoveLimits;
    Limits limits() const;

    // Template fields: "EnemyMask", "colliderSize".
    void Deserialize(engine::ComponentReader& reader);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void SetVelocity(engine::Vector2 d);
    engine::Vector2 BodyHalfSize() const;
};

}  // namespace auraduel
