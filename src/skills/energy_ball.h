#pragma once
// The slower, bigger projectiles of the specials. All four fly straight at where the opponent
// was when they were spawned, wait for their release before they move, test their whole box
// every frame and trade with enemy blasts and with beams and balls of either side.
//
//   EnergyBall   grows in while flying; on touching a fighter it stops, strikes with
//                SPECIAL_SKILL_NORMAL, swells into an explosion and strikes again with
//                SPECIAL_SKILL_END (and the owner's SPECIAL_SKILL_EXPLOSION sound)
//   BigBang      the same ball, but it grows from nothing, waits for its release and swells to
//                its flying size when released
//   DragonPunch  a flying strike that passes through the opponent, striking every 0.1 s while
//                it touches (SPECIAL_SKILL_NORMAL, its hit effect at the target)
//   DiscSlash    a growing disc that strikes once (SPECIAL_SKILL_END) and flies on through
//
// Template fields (besides "skillType" and "maxHp"): every member "moveSpeed" (1) and
// "lifeTime" (5 s); EnergyBall and DiscSlash "startScale" (0.1), "endScale" (1), "scaleTime"
// (1 s); EnergyBall "explosionScale" (1.5), "explosionScaleTime" (0.3 s); BigBang
// "startScale" (0.1), "startScaleTime" (1 s), "moveScale" (1), "explosionScale",
// "explosionScaleTime". Swells grow on a quintic ease-in-out, explosions on a quartic one.
#include <array>

#include "engine/core/math.h"
#include "skills/base_skill.h"

namespace engine {
class BoxCollider2D;
class ComponentReader;
class Transform;
struct RaycastHit2D;
}  // namespace engine

namespace auraduel {

class EnergyBallFamily : public BaseSkill {
  public:
    engine::Transform* _mTrans = nullptr;
    engine::BoxCollider2D* boxCollider2D = nullptr;
    float moveSpeed = 1.0f;
    float lifeTime = 5.0f;
    float runTime = 0.0f;
    float currentSpeed = 0.0f;

    ClashRule clashRule() const override { return ClashRule::Big; }
    void InitSkill(BaseCharacter* owner, bool isActive) override;
    int TakeDame(int dame) override;
    void OnPauseGame(bool isPause) override;

    void Deserialize(engine::ComponentReader& reader);

  protected:
    // Every result of this frame's box test in order: other ki moves trade (the test stops when
    // this object is spent), a fighter's hurt box goes to OnTouchFighter.
    void TestBox();
    virtual void OnTouchFighter(BaseCharacter* fighter, const engine::RaycastHit2D& hit) = 0;
    void PointAtOpponent();
    engine::Vector3 Towards(const BaseCharacter* fighter) const;
    // Ends the flight once: the object goes straight back to its pool.
    void EndFlight();
    // Whether the pause also stops the object's animator.
    virtual bool PausesAnimator() const { return true; }
};

// The ball and its explosion, shared by EnergyBall and BigBang.
class ExplodingBall : public EnergyBallFamily {
  public:
    HeldHitData hitNormal;
    HeldHitData hitData;
    float explosionScale = 1.5f;
    float explosionScaleTime = 0.3f;
    bool isHitOp = false;

    void _Update() override;
    void InitSkill(BaseCharacter* owner, bool isActive) override;
    void GetDestroy() override;
    // Swells into the explosion; when it is full, DoExplosionEnd.
    void DoExplosion(BaseCharacter* opponent, engine::Vector3 hitPoint);
    // The explosion's strike and sound, then back to the pool.
    void DoExplosionEnd(BaseCharacter* opponent, engine::Vector3 hitPoint);

    void Deserialize(engine::ComponentReader& reader);

  protected:
    enum SwellTag : int { kGrow = 1, kRelease = 2, kExplode = 3, kSpentSwell = 4 };
    void OnTouchFighter(BaseCharacter* fighter, const engine::RaycastHit2D& hit) override;
    void OnSwellDone(int tag) override;

  private:
    // The fighters an explosion under way will strike (two hurt boxes in one frame, two blasts).
    struct Pending {
        engine::Ref<BaseCharacter> fighter;
        engine::Vector3 hitPoint;
    };
    std::array<Pending, 4> pending_{};
    int pendingCount_ = 0;
    // Durability ran out in a trade: the swell plays, but nothing more is struck.
    bool spent_ = false;
};

class EnergyBall : public ExplodingBall {
  public:
    float startScale = 0.1f;
    float endScale = 1.0f;
    float scaleTime = 1.0f;

    void InitSkill(BaseCharacter* owner, bool isActive) override;
    void Deserialize(engine::ComponentReader& reader);
};

class BigBang : public ExplodingBall {
  public:
    float startScale = 0.1f;
    float startScaleTime = 1.0f;
    float moveScale = 1.0f;
    static constexpr float kReleaseSwellTime = 0.5f;

    void InitSkill(BaseCharacter* owner, bool isActive) override;
    // Swells to moveScale over 0.5 s, and is released when the swell is full.
    void OnActiveSkill(bool isActive) override;
    void Deserialize(engine::ComponentReader& reader);

  protected:
    bool PausesAnimator() const override { return false; }
    void OnSwellDone(int tag) override;

  private:
    bool releaseValue_ = true;
};

class DragonPunch : public EnergyBallFamily {
  public:
    static constexpr double kStrikeSpacing = 0.1;
    engine::Vector3 moveDirection{1, 0, 0};
    HeldHitData hitNormal;
    double lastHitTime = 0.0;

    void _Update() override;
    void InitSkill(BaseCharacter* owner, bool isActive) override;
    void GetDestroy() override;
    // As the ghost blast's: mirrored by the owner's facing, moveDirection towards the opponent.
    void UpdateAtkDirection();

  protected:
    void OnTouchFighter(BaseCharacter* fighter, const engine::RaycastHit2D& hit) override;
};

class DiscSlash : public EnergyBallFamily {
  public:
    HeldHitData hitData;
    float startScale = 0.1f;
    float endScale = 1.0f;
    float scaleTime = 1.0f;
    bool isHitOp = false;

    void _Update() override;
    void InitSkill(BaseCharacter* owner, bool isActive) override;
    void GetDestroy() override;
    void Deserialize(engine::ComponentReader& reader);

  protected:
    void OnTouchFighter(BaseCharacter* fighter, const engine::RaycastHit2D& hit) override;
};

}  // namespace auraduel
