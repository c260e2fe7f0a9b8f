#pragma once
// The three states that spend KI on ki moves (slots 17-19):
//
//   NORMAL_KI_SKILL_STATE    a quick shot, from alternating hands (NORMAL_SKILL_1, then _0, ...)
//   SPECIAL_KI_SKILL_STATE   a frozen-time charge, then one or more projectiles, released at once
//                            or one after another
//   ULTIMATE_KI_SKILL_STATE  a frozen-time charge, then one large projectile, usually a beam
//
// They pay the cost, play the animations, register their templates with the fighter's effect
// pool, spawn and place the skill objects and effects at their times (tinted in the fighter's
// ki colour, with the sounds their templates ask for), release the waiting ones, freeze the rest
// of the battle during the long charges, point the camera, and end. What the objects do then is
// theirs (skills/base_skill.h). The player twin ends in IDLE_STATE; the computer twin asks its
// AI (NormalMoveThinging, EndSpecialSkillThinking, EndUltimateSkillThinking).
//
// Choices beyond the plain rules (docs/fighter_states.md, "Ki-move states"): objects the state
// keeps are held by SkillHandle; the special's prepare effects that do not return themselves are
// returned like the ultimate's; a struggle that has been settled gives the ultimate a bounded
// time to finish; a fighter that loses a struggle but cannot take its lose hit still leaves; the
// camera is not reframed once the battle is decided.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "fighter/basic_state.h"
#include "fighter/character_info.h"
#include "skills/base_skill.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace auraduel {

class BaseCharacter;

// An effect instance the state returns to the pool itself, as it was at its spawn.
struct HeldEffect {
    engine::Ref<engine::GameObject> node;
    uint64_t spawn = 0;
};

template <class Owner>
class NormalSkillState : public FighterState<Owner> {
  public:
    explicit NormalSkillState(Owner* parent)
        : FighterState<Owner>(parent, StateID::NORMAL_KI_SKILL_STATE) {}

    bool isLeftHand = false;
    float _runStateTime = 0.0f;
    NormalMoveData stateData{};
    bool isSpawnParticle = false;
    bool isSpawnProjectile = false;

    void LoadConfigData() override;
    void EnterState(const StateParam* runData) override;
    void ExcuseState() override;
    void CheckNextState() override;
    void ExitState() override;
    bool CanEnterState() override;

    void SpawnParticleFX();
    void SpawnProjectile();
};

template <class Owner>
class SpecialSkillState : public FighterState<Owner> {
  public:
    explicit SpecialSkillState(Owner* parent)
        : FighterState<Owner>(parent, StateID::SPECIAL_KI_SKILL_STATE) {}

    float _runStateTime = 0.0f;
    SpecialSkillData stateData{};
    int spawnProjectileIndex = 0;
    int spawnFxIndex = 0;
    bool isActivedSkill = false;
    bool isNeedActiveSkill = false;
    bool isChargeEnergyDone = false;
    bool isReleaseCamera = false;
    float cameraReleaseTime = 0.0f;
    float activeProjectileTime = 0.0f;
    // The objects that wait for their release, in spawn order.
    std::vector<SkillHandle> skillList;

    void LoadConfigData() override;
    void EnterState(const StateParam* runData) override;
    void ExcuseState() override;
    void CheckNextState() override;
    void ExitState() override;
    bool CanEnterState() override;

    void AddTemplates();
    void SpawnProjectile(int i);
    void SpawnEffect(int index);

  private:
    void ReleaseDue();
    void ReturnPrepareEffects();
    std::vector<HeldEffect> prepareFxSpawn_;
    bool loggedEmptyRelease_ = false;
};

template <class Owner>
class UltimateSkillState : public FighterState<Owner> {
  public:
    // How long an ultimate may go on once its struggle is settled: the winner's beam reaches the
    // loser and strikes, the loser's shrinks home; either way the state ends by then.
    static constexpr float kSettledStruggleSeconds = 4.0f;

    explicit UltimateSkillState(Owner* parent)
        : FighterState<Owner>(parent, StateID::ULTIMATE_KI_SKILL_STATE) {}

    float _runStateTime = 0.0f;
    UltimateMoveData stateData{};
    std::vector<HeldEffect> prepareFxSpawn;
    bool isChargeEnd = false;
    bool isSpawnProjectile = false;
    int spawnPrepareFxIndex = 0;
    bool isReleaseCamera = false;
    float cameraReleaseTime = 0.0f;
    engine::Vector3 m_AtkDirection{};
    bool m_IsHitOtherUltimate = false;
    SkillHandle m_UltimateSkill;

    void LoadConfigData() override;
    void EnterState(const StateParam* runData) override;
    void ExcuseState() override;
    void CheckNextState() override;
    void RefreshState(const StateParam* reloadData) override;
    void ExitState() override;
    bool CanEnterState() override;

    void AddTemplates();
    void SpawnPrepareEffect(int index);
    void SpawnProjectile();

  private:
    // The end of the state by its own decision (time out, or a struggle run its course).
    void Finish();
    float settledAt_ = -1.0f;
};

using PlayerNormalSkillState = NormalSkillState<PlayerControl>;
using NPCNormalMoveState = NormalSkillState<NpcControl>;
using PlayerSpecialSkillState = SpecialSkillState<PlayerControl>;
using NPCSpecialSkillState = SpecialSkillState<NpcControl>;
using PlayerUltimateSkillState = UltimateSkillState<PlayerControl>;
using NPCUltimateMoveState = UltimateSkillState<NpcControl>;
extern template class NormalSkillState<PlayerControl>;
extern template class NormalSkillState<NpcControl>;
extern template class SpecialSkillState<PlayerControl>;
extern template class SpecialSkillState<NpcControl>;
extern template class UltimateSkillState<PlayerControl>;
extern template class UltimateSkillState<NpcControl>;

}  // namespace auraduel
