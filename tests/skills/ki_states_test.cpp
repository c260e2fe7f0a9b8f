// The ki-move states on the fighter harness with the fixture fighter "skill_hero": costs and
// admission, the normal shot's alternating hands, the special's spawning and releases (a delayed
// volley, all at once, during the freeze, interrupted), the freeze and its end, and the
// ultimate's beam, its prepare effects and its end in and out of a struggle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "fighter/animation_index.h"
#include "fighter/character_info.h"
#include "fighter/state_param.h"
#include "skill_rig.h"
#include "skills/energy_beam.h"
#include "skills/ki_blast.h"
#include "skills/ki_move_states.h"

namespace auraduel::testing {
namespace {

// The first frame (counted from 1 after the entry) in which a state that adds the frame time at
// the end of ExcuseState sees its clock past `seconds`.
int FrameAfter(float seconds) {
    int k = 1;
    while (static_cast<float>(k - 1) * kSkillDt <= seconds) ++k;
    return k;
}

std::shared_ptr<CharacterInfo> Copy(const BaseCharacter* f) {
    return std::make_shared<CharacterInfo>(*f->levelPowerInfo);
}

void Apply(BaseCharacter* f, std::shared_ptr<CharacterInfo> info) {
    f->levelPowerInfo = std::move(info);
    f->LoadStateData();
}

std::vector<KiBlastSpecial*> Waiting(SkillRig& rig) {
    std::vector<KiBlastSpecial*> out;
    for (engine::Transform* t : rig.Pool()->transform().children()) {
        if (!t->gameObject().activeSelf()) continue;
        if (auto* s = t->gameObject().GetComponent<KiBlastSpecial>()) out.push_back(s);
    }
    return out;
}

TEST(KiStates, EachMoveCostsItsKiAndIsRefusedWithoutIt) {
    SkillRig rig;
    PlayerControl* p = rig.h.player;
    const CharacterInfo& info = *p->levelPowerInfo;
    struct Case {
        StateID id;
        float cost;
    };
    for (const Case& c : {Case{StateID::NORMAL_KI_SKILL_STATE, info.normalMoveData.kiCost},
                          Case{StateID::SPECIAL_KI_SKILL_STATE, info.specialSkillData.kiCost},
                          Case{StateID::ULTIMATE_KI_SKILL_STATE, info.ultimateMoveData.kiCost}}) {
        SCOPED_TRACE(EnumToString(c.id));
        p->SetKI(c.cost - 0.5f);
        EXPECT_FALSE(p->CanEnterState(c.id));
        p->SetKI(c.cost + 7.0f);
        ASSERT_TRUE(p->CanEnterState(c.id));
        p->ChangeState(c.id);
        EXPECT_FLOAT_EQ(static_cast<float>(p->KI()), 7.0f);
        p->ChangeState(StateID::IDLE_STATE);
    }
}

TEST(KiStates, NormalShotsAlternateHandsWhicheverWayTheStateIsLeft) {
    SkillRig rig;
    PlayerControl* p = rig.h.player;
    p->SetKI(100);
    auto playing = [&](int hash) { return p->animator->IsInState(hash); };
    // The first shot is the right hand's (NORMAL_SKILL_1); each exit flips it, a hit included.
    p->ChangeState(StateID::NORMAL_KI_SKILL_STATE);
    rig.h.Step();
    EXPECT_TRUE(playing(AnimationIndex::NORMAL_SKILL_1));
    rig.StepUntil([&] { return p->currentStateID() == StateID::IDLE_STATE; }, 40);
    p->ChangeState(StateID::NORMAL_KI_SKILL_STATE);
    rig.h.Step();
    EXPECT_TRUE(playing(AnimationIndex::NORMAL_SKILL_0));
    p->ChangeState(StateID::HIT_NORMAL_STATE,
                   std::make_unique<HitSatetParam>(HitData{}, engine::Vector3{1, 0, 0}).get());
    rig.StepUntil([&] { return p->currentStateID() == StateID::IDLE_STATE; }, 90);
    p->ChangeState(StateID::NORMAL_KI_SKILL_STATE);
    rig.h.Step();
    EXPECT_TRUE(playing(AnimationIndex::NORMAL_SKILL_1));
}

TEST(KiStates, TheNormalShotFliesAtTheOpponentFromItsOffsetAndTheStateEndsAfterItsTime) {
    SkillRig rig;
    PlayerControl* p = rig.h.player;
    p->SetKI(100);
    const NormalMoveData& d = p->levelPowerInfo->normalMoveData;
    p->ChangeState(StateID::NORMAL_KI_SKILL_STATE);
    // The projectile at its time (0.11), the state over after 0.41 s.
    int shotFrame = 0, idleFrame = 0;
    for (int k = 1; k <= 40 && !idleFrame; ++k) {
        rig.h.Step();
        if (!shotFrame && rig.Out("Skills/shot") > 0) shotFrame = k;
        if (p->currentStateID() == StateID::IDLE_STATE) idleFrame = k;
    }
    // ExcuseState adds the time first here: frame k sees k/45.
    EXPECT_EQ(shotFrame, static_cast<int>(d.projectile.timeCreate * 45.0f) + 1);
    EXPECT_EQ(idleFrame, static_cast<int>(d.endTime * 45.0f) + 1);
    EXPECT_EQ(rig.Out("Effects/flash"), 0);  // the muzzle flash came and went
}

struct ReleaseCase {
    const char* name;
    float activeTime;
    float activeDelayTime;
    // Expected release frame of each of the three shots (counted from the entry); 0: at spawn.
    std::vector<float> releaseAfter;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) {
    *os << c.name;
}

class SpecialReleases : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(SpecialReleases, WaitingShotsAreReleasedAtTheirTimes) {
    const ReleaseCase& c = GetParam();
    SkillRig rig;
    PlayerControl* p = rig.h.player;
    auto info = Copy(p);
    info->specialSkillData.activeTime = c.activeTime;
    info->specialSkillData.activeDelayTime = c.activeDelayTime;
    Apply(p, info);
    p->SetKI(100);
    p->ChangeState(StateID::SPECIAL_KI_SKILL_STATE);
    std::vector<int> released;
    std::vector<const KiBlastSpecial*> seen;
    for (int k = 1; k <= 90; ++k) {
        rig.h.Step();
        for (KiBlastSpecial* s : Waiting(rig)) {
            bool known = false;
            for (const KiBlastSpecial* x : seen) known = known || x == s;
            if (!known && s->IsActivedSkill()) {
                seen.push_back(s);
                released.push_back(k);
            }
        }
    }
    ASSERT_EQ(released.size(), c.releaseAfter.size());
    const auto& spawns = info->specialSkillData.projectile;
    for (size_t i = 0; i < released.size(); ++i) {
        // At spawn (ExcuseState spawns before it adds the time) or at the release.
        const float at = c.releaseAfter[i] > 0 ? c.releaseAfter[i] : spawns[i].timeCreate;
        EXPECT_EQ(released[i], FrameAfter(at)) << "shot " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpecialReleases,
    ::testing::Values(
        // Spawned at 0.31, 0.41, 0.51; the freeze ends at 0.61.
        ReleaseCase{"one every 0.21 s from 1.01 s", 1.01f, 0.21f, {1.01f, 1.22f, 1.43f}},
        ReleaseCase{"all at once at 1.01 s", 1.01f, 0.0f, {1.01f, 1.01f, 1.01f}},
        ReleaseCase{"active time 0: each as it spawns", 0.0f, 0.0f, {0, 0, 0}},
        ReleaseCase{"released during the freeze", 0.45f, 0.0f, {0.45f, 0.45f, 0}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(SpecialStates, ShotsReleasedAtOnceAreAimedAtTheOpponentAndFlyDuringTheFreeze) {
    SkillRig rig;
    PlayerControl* p = rig.h.player;
    auto info = Copy(p);
    info->specialSkillData.activeTime = 0.0f;
    Apply(p, info);
    FighterHarness::Place(rig.h.npc, {300, 100, 0});
    p->SetKI(100);
    p->ChangeState(StateID::SPECIAL_KI_SKILL_STATE);
    rig.h.Step(FrameAfter(0.31f));
    std::vector<KiBlastSpecial*> shots = Waiting(rig);
    ASSERT_EQ(shots.size(), 1u);
    const engine::Vector3 at = shots[0]->transform().position();
    const engine::Vector3 towards = (rig.h.npc->Position() - at).normalized();
    EXPECT_NEAR(BaseSkill::RightAxis(shots[0]->transform()).y, towards.y, 1e-4f);
    // The battle is frozen by the charge, the fighter's own shot is not.
    const engine::Vector3 npcAt = rig.h.npc->Position();
    rig.h.Step(3);
    EXPECT_TRUE(rig.h.npc->_isPause);
    EXPECT_EQ(rig.h.npc->Position(), npcAt);
    EXPECT_GT((shots[0]->transform().position() - at).magnitude(), 20.0f);
}

TEST(SpecialStates, AnInterruptedSpecialTakesBackTheWaitingShotsAndTheReleasedFlyOn) {
    SkillRig rig;
    PlayerControl* p = rig.h.player;
    p->SetKI(100);
    p->ChangeState(StateID::SPECIAL_KI_SKILL_STATE);
    rig.h.Step(FrameAfter(1.01f));  // the first of three released at 1.01, the next at 1.22
    std::vector<KiBlastSpecial*> shots = Waiting(rig);
    ASSERT_EQ(shots.size(), 3u);
    std::vector<SkillHandle> handles;
    int released = 0;
    for (KiBlastSpecial* s : shots) {
        handles.emplace_back(s);
        released += s->IsActivedSkill();
    }
    ASSERT_EQ(released, 1);
    const HitSatetParam hit(*p->GetHitData(HitDataIndexName::ATK_COMBO_1), {1, 0, 0});
    p->ChangeState(StateID::HIT_NORMAL_STATE, &hit);
    int alive = 0;
    for (size_t i = 0; i < shots.size(); ++i) {
        if (handles[i]) {
            ++alive;
            EXPECT_TRUE(shots[i]->IsActivedSkill());
        }
    }
    EXPECT_EQ(alive, 1);
    EXPECT_FALSE(rig.h.npc->_isPause);  // the freeze ended with the state
}

TEST(SpecialStates, ACutChargeEndsTheFreezeInItsFirstFrame) {
    SkillRig rig;
    PlayerControl* p = rig.h.player;
    auto info = Copy(p);
    info->specialSkillData.chargeEnergyTime = 0.1f;  // the freeze would end before 0 s
    Apply(p, info);
    p->SetKI(100);
    p->ChangeState(StateID::SPECIAL_KI_SKILL_STATE);
    EXPECT_TRUE(rig.h.npc->_isPause);
    rig.h.Step();
    EXPECT_FALSE(rig.h.npc->_isPause);
}

TEST(UltimateStates, TheBeamComesAtItsTimeAndTheChargeEffectGoesWithTheCharge) {
    SkillRig rig;
    PlayerControl* p = rig.h.player;
    const UltimateMoveData& d = p->levelPowerInfo->ultimateMoveData;
    p->SetKI(100);
    p->ChangeState(StateID::ULTIMATE_KI_SKILL_STATE);
    EXPECT_TRUE(rig.h.npc->_isPause);
    // Out of the beam's line (its direction was fixed at the entry): nothing stops it.
    FighterHarness::Place(rig.h.npc, {100, 300, 0});
    int chargeOut = 0, chargeBack = 0, beamOut = 0, idle = 0;
    for (int k = 1; k <= 200 && !idle; ++k) {
        rig.h.Step();
        if (!chargeOut && rig.Out("Effects/charge") > 0) chargeOut = k;
        if (chargeOut && !chargeBack && rig.Out("Effects/charge") == 0) chargeBack = k;
        if (!beamOut && rig.Out("Skills/beam") > 0) beamOut = k;
        if (p->currentStateID() == StateID::IDLE_STATE) idle = k;
    }
    EXPECT_EQ(chargeOut, FrameAfter(d.prepareFx[0].timeCreate));
    EXPECT_EQ(chargeBack, FrameAfter(d.chargeEnergyTime));
    EXPECT_EQ(beamOut, FrameAfter(d.projectile.timeCreate));
    // No target in the beam's way: it runs out its time.
    EXPECT_EQ(idle, FrameAfter(d.endTime) - 1);
    EXPECT_EQ(rig.Out("Skills/beam"), 0);  // the exit took it back
}

TEST(UltimateStates, AStruggleHoldsTheUltimatePastItsEndTimeUntilItIsSettled) {
    SkillRig rig;
    PlayerControl* p = rig.h.player;
    auto* state =
        dynamic_cast<PlayerUltimateSkillState*>(p->GetState(StateID::ULTIMATE_KI_SKILL_STATE));
    ASSERT_NE(state, nullptr);
    p->SetKI(100);
    p->ChangeState(StateID::ULTIMATE_KI_SKILL_STATE);
    FighterHarness::Place(rig.h.npc, {100, 300, 0});  // out of the beam's line
    rig.h.Step(FrameAfter(1.11f));
    ASSERT_TRUE(state->m_UltimateSkill);
    // The beam's news: a struggle started.
    const UltimateSkillStateParam fight(false, true, false);
    state->RefreshState(&fight);
    rig.h.Step(45 * 5);
    EXPECT_EQ(p->currentStateID(), StateID::ULTIMATE_KI_SKILL_STATE);
    // Settled: the state ends within its bound even if the beam never reaches anyone.
    state->m_UltimateSkill->SetPowerFightResult(true);
    rig.StepUntil([&] { return p->currentStateID() != StateID::ULTIMATE_KI_SKILL_STATE; },
                  static_cast<int>(45 * (PlayerUltimateSkillState::kSettledStruggleSeconds + 1)));
    EXPECT_EQ(p->currentStateID(), StateID::IDLE_STATE);
}

TEST(UltimateStates, AStruggleLoserWithoutALoseRecordStillLeavesTheUltimate) {
    SkillRig rig;
    PlayerControl* p = rig.h.player;
    auto info = Copy(p);
    std::erase_if(info->hitDataList,
                  [](const HitData& h) { return h.index == HitDataIndexName::ULTIMATE_MOVE_LOSE; });
    Apply(p, info);
    p->SetKI(100);
    p->ChangeState(StateID::ULTIMATE_KI_SKILL_STATE);
    rig.h.Step(FrameAfter(1.11f));
    const UltimateSkillStateParam lost(true, true, true);
    p->currentState->RefreshState(&lost);
    EXPECT_EQ(p->currentStateID(), StateID::IDLE_STATE);
    EXPECT_EQ(rig.Out("Skills/beam"), 0);
}

TEST(UltimateStates, TheLoserTakesItsOwnLoseHit) {
    SkillRig rig;
    PlayerControl* p = rig.h.player;
    p->SetKI(100);
    p->ChangeState(StateID::ULTIMATE_KI_SKILL_STATE);
    rig.h.Step(FrameAfter(1.11f));
    const int hp = p->HP();
    const UltimateSkillStateParam lost(true, true, true);
    p->currentState->RefreshState(&lost);
    EXPECT_EQ(p->currentStateID(), StateID::HIT_HARD_STATE);
    EXPECT_EQ(hp - p->HP(), static_cast<int>(6 * static_cast<float>(p->damage_base)));
}

}  // namespace
}  // namespace auraduel::testing
