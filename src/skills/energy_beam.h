#pragma once
// The beams of the ultimates: a band of energy from the fighter's hands that grows towards the
// opponent, strikes it five times at least 0.15 s apart (ULTIMATE_MOVE_1) and then once more,
// heavily (ULTIMATE_MOVE_0), which ends the skill. The beam reports to its owner's ultimate
// state (UltimateSkillStateParam) and never returns itself to the pool: the state's exit does.
//
// A template has a root with the beam component and a BoxCollider2D (resized to the beam), and
// three parts: "startPoint" (the muzzle at the root's origin; its right axis, times
// moveDirection, is the beam's direction), "midPoint" (the body, stretched along its x: put its
// sprite's pivot at the left edge) and "endPoint" (the head, kept at the tip).
//
//   EnergyBeam     the body's texture repeats along the beam and scrolls towards the tip
//   EnergyBeamHSV  the same through the material's UV parameters, slower, with a hue shift
//   HalcorGun      a plain stretched body with its own start length
//
// Two enemy beams that meet while both could reach their target start a beam struggle: both
// stop, the player times the power bar (PowerBar), the computer's power is drawn from 600 to
// 999, and the stronger beam grows through the weaker, which shrinks back into its fighter and
// has it take its own ULTIMATE_MOVE_LOSE. A struggle always involves both beams; if either
// side leaves before the result, the bar hides and the other side's ultimate ends.
//
// Template fields (besides "skillType" and "maxHp"): "height" (thickness of its casts),
// "moveSpeed" (1, growth per second), "startPoint", "midPoint", "endPoint" (nodes);
// EnergyBeamHSV "HSV" (hue shift in degrees); HalcorGun "startDistance", "midPadding".
// The part widths ("startSprWidth", "midSprWidth", "endSprWidth": half widths along the beam;
// HalcorGun "midSprWidth", the body's whole width) are measured from the sprites unless the
// template gives them; the shipped templates give them, so that the beam's length does not
// depend on whether its pictures were painted.
#include "engine/core/math.h"
#include "skills/base_skill.h"

namespace engine {
class BoxCollider2D;
class ComponentReader;
class Material;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace auraduel {

class PowerBar;

class BeamFamily : public BaseSkill {
  public:
    // Speeds of a settled struggle: the loser shrinks, the winner pushes through the loser's
    // beam and then, touching no beam, adds this to its own speed.
    static constexpr float kStruggleSpeed = 200.0f;
    static constexpr int kRepeatedHits = 5;
    static constexpr double kRepeatedHitSpacing = 0.15;
    // The reach test looks this far ahead of the muzzle.
    static constexpr float kReach = 2000.0f;
    // The computer's power: 600 to 999.
    static constexpr int kBotPowerMin = 600, kBotPowerEnd = 1000;
    // How long the result stays on the bar.
    static constexpr float kResultSeconds = 1.0f;

    engine::Transform* _mTrans = nullptr;
    float height = 40.0f;
    engine::Transform* startPoint = nullptr;
    engine::Transform* midPoint = nullptr;
    engine::Transform* endPoint = nullptr;
    float moveSpeed = 1.0f;
    float currentSpeed = 0.0f;
    float currentDistance = 0.0f;
    float moveDirection = 1.0f;
    engine::BoxCollider2D* boxCollider2D = nullptr;
    HeldHitData hitNormal;
    HeldHitData hitData;
    double lastHitTime = 0.0;
    int hitTime = 0;
    bool isStartedPowerFight = false;
    bool WaitForGetPower = false;
    bool isWinPowerFight = false;
    bool isEndPowerFight = false;
    bool isHittingKiBeam = false;
    SkillHandle opUltimateSkill;
    int skillPower = 0;

    ClashRule clashRule() const override { return ClashRule::Beam; }
    void OnPauseGame(bool isPause) override;
    void _Update() override;
    void InitSkill(BaseCharacter* owner, bool isActive) override;
    bool CanHitOppenent() override;
    void GetDestroy() override;
    int GetSkillPower() override { return skillPower; }
    void SetPowerFightResult(bool isWin) override;
    int TakeDame(int dame) override;

    void Move();
    void CheckHit();
    // The length at which the beam counts as fully shrunk; it starts at it.
    virtual float MinLength() const = 0;
    // The beam's direction: the muzzle's right axis times moveDirection.
    engine::Vector3 BeamDirection() const;
    // The struggle is on and its result not yet known.
    bool isStruggling() const { return isStartedPowerFight && !isEndPowerFight; }

    void Deserialize(engine::ComponentReader& reader);

  protected:
    // Set-up on the first use: part widths, materials.
    virtual void CacheParts() = 0;
    // The picture for the current length.
    virtual void UpdatePicture() = 0;
    // The first spawn found the parts: the pool instance is ready.
    bool partsCached_ = false;
    // The part widths came from the template; the sprites are then only drawn, never measured,
    // so that a battle plays the same with and without its pictures (headless).
    bool authoredWidths_ = false;
    static bool ReadWidths(engine::ComponentReader& reader, float& start, float& mid, float& end);
    // Width in world units of a part's sprite at the scale of its renderer's node (the body's
    // own scale is the stretch, so it is left out there); 0 without a sprite.
    float SpriteWidth(engine::Transform* part, bool withScale = true);
    engine::SpriteRenderer* RendererOf(engine::Transform* part) const;
    // Reports, once per instance, a body that cannot be stretched.
    void WarnNoBody();

    void LateUpdate() override;
    void OnReturnedToPool() override;

  private:
    // Both beams enter the struggle together, or neither.
    static bool StartPowerFight(BeamFamily& a, BeamFamily& b);
    void EnterPowerFight(BeamFamily& other);
    void ReportToOwner(bool isEndSkill, bool isHitSuperSkill, bool isLosehitFight);
    void EndSkillOnce();
    bool IsPlayerOwned() const;
    // The battle's power bar (skill_host.h); none without one.
    PowerBar* Bar() const;
    void StepStruggle();
    void CancelStruggle();

    enum class Fight : int { None, PlayerWaitFrame, PlayerWaitTap, PlayerShowResult, BotWaitFrame };
    Fight fight_ = Fight::None;
    uint64_t fightFrame_ = 0;  // the frame the current step began in
    float resultElapsed_ = 0.0f;
    int opPower_ = 0;
    char score_[32] = {};
    bool barShown_ = false;
    bool endReported_ = false;
};

// The beams drawn as a muzzle, a stretched body and a head.
class ThreePartBeam : public BeamFamily {
  public:
    float midSprWidth = 0.0f;
    float startSprWidth = 0.0f;
    float endSprWidth = 0.0f;

    float MinLength() const override { return startSprWidth + endSprWidth; }
    void Deserialize(engine::ComponentReader& reader);

  protected:
    // Measures the half widths (unless authored) and sets partsCached_.
    void CacheThreeParts();
    // Puts the body at the muzzle's front edge and stretches it over the gap to the head; false
    // (scale untouched) when there is no body to stretch.
    bool StretchThreeParts(float& scale);
};

class EnergyBeam : public ThreePartBeam {
  public:
    engine::SpriteRenderer* sprRenderer = nullptr;
    engine::Vector2 offset{0, 0};
    engine::Vector2 textureScale{1, 1};

  protected:
    void CacheParts() override;
    void UpdatePicture() override;
};

class EnergyBeamHSV : public ThreePartBeam {
  public:
    engine::Material* renderMateria = nullptr;
    float offsetText = 0.0f;
    int HSV = 0;

    void InitSkill(BaseCharacter* owner, bool isActive) override;
    void Deserialize(engine::ComponentReader& reader);

  protected:
    void CacheParts() override;
    void UpdatePicture() override;
};

class HalcorGun : public BeamFamily {
  public:
    float startDistance = 0.0f;
    float midPadding = 0.0f;
    float midSprWidth = 0.0f;

    float MinLength() const override { return startDistance; }
    void Deserialize(engine::ComponentReader& reader);

  protected:
    void CacheParts() override;
    void UpdatePicture() override;
};

}  // namespace auraduel
