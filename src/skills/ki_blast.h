#pragma once
// The ki blasts: small, fast projectiles that fly straight, gain speed every frame, live a fixed
// time, end on touching a fighter and show their hit effect where they end when they touched
// anything on the way.
//
//   KiBlast        the normal skill's shot (hit record NORMAL_MOVE); its sprite spins
//   KiBlastSpecial a special's shot that waits for its release and re-aims when released
//   KiBlastKorrin  a special's shot aimed at the opponent with a random vertical spread
//   KiGhostSpecial a special's shot that plays "active" when released, waits 0.2 s, then flies
//                  at where the opponent is then
//   BigKiblast     a large blast that tests its whole box, strikes every hurt box it covers and
//                  flies on through the ki moves it trades with
//
// The four special members strike with SPECIAL_SKILL_END. Template fields (besides "skillType"
// and "maxHp"): "moveSpeed" (500, units per second at spawn), "acc" (10, speed gained per
// second), "lifeTime" (5 s). The first child of a KiBlast is the sprite that spins.
#include "engine/core/math.h"
#include "skills/base_skill.h"

namespace engine {
class Animator;
class BoxCollider2D;
class ComponentReader;
class Transform;
}  // namespace engine

namespace auraduel {

// What the five have in common: straight accelerating flight, the lifetime, the hit effect on
// return. Each member says how it aims, whether it waits, and how it tests for hits.
class KiBlastFamily : public BaseSkill {
  public:
    float moveSpeed = 500.0f;
    float acc = 10.0f;
    float lifeTime = 5.0f;
    float runTime = 0.0f;
    float currentSpd = 500.0f;
    engine::Transform* m_Trans = nullptr;
    bool m_IsCollider = false;
    HeldHitData m_HitData;

    ClashRule clashRule() const override { return ClashRule::Blast; }
    void _Update() override;
    void InitSkill(BaseCharacter* owner, bool isActive) override;
    void GetDestroy() override;
    int TakeDame(int dame) override;

    void Deserialize(engine::ComponentReader& reader);

  protected:
    // The record the member strikes with.
    virtual HitDataIndexName HitRecord() const { return HitDataIndexName::SPECIAL_SKILL_END; }
    // Members that wait for their release do nothing until it.
    virtual bool WaitsForRelease() const { return false; }
    // The flight direction this frame.
    virtual engine::Vector3 FlightDirection() const;
    // The hit test of this frame's movement `move`.
    virtual void CheckHit(engine::Vector2 move);
    // Per-frame extras after the move (the spin).
    virtual void AfterMove(float dt) { (void)dt; }
    // Where the hit effect shows on return.
    virtual engine::Vector3 HitFxPosition() const;
    void OnReturnedToPool() override;

    // The ray-cast hit test along `direction` for this frame's movement.
    void RayHit(engine::Vector2 move, engine::Vector3 direction);
    engine::Vector3 OpponentPosition() const;
};

class KiBlast : public KiBlastFamily {
  public:
    engine::Transform* _sprTrans = nullptr;
    float currentRotate = 0.0f;

    void InitSkill(BaseCharacter* owner, bool isActive) override;

  protected:
    HitDataIndexName HitRecord() const override { return HitDataIndexName::NORMAL_MOVE; }
    void AfterMove(float dt) override;
};

class KiBlastSpecial : public KiBlastFamily {
  public:
    void InitSkill(BaseCharacter* owner, bool isActive) override;
    void OnActiveSkill(bool isActive) override;

  protected:
    bool WaitsForRelease() const override { return true; }
};

class KiBlastKorrin : public KiBlastFamily {
  public:
    // How far above or below the opponent's centre a shot may be aimed.
    static constexpr float kSpread = 10.0f;
    void InitSkill(BaseCharacter* owner, bool isActive) override;
};

class KiGhostSpecial : public KiBlastFamily {
  public:
    // Seconds between the release and the flight.
    static constexpr float kActiveDelay = 0.2f;
    engine::Animator* anim = nullptr;
    const int ACTIVE_ANIM;
    engine::Vector3 moveDirection{1, 0, 0};

    KiGhostSpecial();
    void InitSkill(BaseCharacter* owner, bool isActive) override;
    void OnActiveSkill(bool isActive) override;
    // Mirrors the node by the owner's facing and points it at the opponent; moveDirection is
    // the unit vector towards the opponent either way.
    void UpdateAtkDirection();

  protected:
    bool WaitsForRelease() const override { return true; }
    engine::Vector3 FlightDirection() const override { return moveDirection; }
    void OnWaitDone(int tag) override;
};

class BigKiblast : public KiBlastFamily {
  public:
    engine::Transform* _mTrans = nullptr;
    engine::BoxCollider2D* boxCollider2D = nullptr;

    ClashRule clashRule() const override { return ClashRule::Big; }
    void InitSkill(BaseCharacter* owner, bool isActive) override;

  protected:
    void CheckHit(engine::Vector2 move) override;
    engine::Vector3 HitFxPosition() const override;
};

}  // namespace auraduel
