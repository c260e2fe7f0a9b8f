// Beams on the fighter harness: growth, the repeated and final strikes, the reach test, the
// mirrored beam, durability, and the struggle: its start on both beams, the power bar's outcomes
// and the end of a struggle that loses one side.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "fighter/basic_state.h"
#include "fighter/state_param.h"
#include "skill_rig.h"
#include "skills/energy_beam.h"
#include "skills/ki_blast.h"
#include "skills/power_bar.h"

namespace auraduel::testing {
namespace {

// Stands in for the owner's ultimate state: keeps what the beam reports.
class BeamNews : public BasicState {
  public:
    BeamNews() : BasicState(StateID::ULTIMATE_KI_SKILL_STATE) {}
    std::vector<UltimateSkillStateParam> news;
    void RefreshState(const StateParam* p) override {
        if (auto* u = dynamic_cast<const UltimateSkillStateParam*>(p)) news.push_back(*u);
    }
    int Count(bool end, bool super, bool lose) const {
        int n = 0;
        for (const auto& u : news) {
            n += u.isEndSkill == end && u.isHitSuperSkill == super && u.isLosehitFight == lose;
        }
        return n;
    }
};

BeamNews* Listen(BaseCharacter* f) {
    auto state = std::make_unique<BeamNews>();
    BeamNews* raw = state.get();
    f->allState[static_cast<size_t>(StateID::ULTIMATE_KI_SKILL_STATE)] = std::move(state);
    f->currentState = raw;
    return raw;
}

// A bare power bar: the panel, the fill image, the two texts and an animator with no clip (the
// tests set the fill themselves).
PowerBar* MakePowerBar() {
    engine::GameObject* root = engine::GameObject::Create("PowerBar");
    engine::GameObject* panel = engine::GameObject::Create("Panel", &root->transform());
    auto* bar = root->AddComponent<PowerBar>();
    bar->panel = panel;
    bar->IMG_BAR =
        engine::GameObject::Create("Fill", &panel->transform())->AddComponent<engine::UIImage>();
    bar->anim = panel->AddComponent<engine::Animator>();
    bar->LBL_SCORE =
        engine::GameObject::Create("Score", &panel->transform())->AddComponent<engine::Text>();
    bar->LBL_RESULT =
        engine::GameObject::Create("Result", &panel->transform())->AddComponent<engine::Text>();
    panel->SetActive(false);
    return bar;
}

TEST(Beam, StartsAtItsMinimumLengthAndGrowsAlongItsMuzzle) {
    SkillRig rig;
    auto* beam = rig.Spawn<EnergyBeam>("Skills/beam", rig.h.player, {0, kSky, 0}, {0, 1, 0});
    ASSERT_NE(beam, nullptr);
    EXPECT_FLOAT_EQ(beam->startSprWidth, 10.0f);
    EXPECT_FLOAT_EQ(beam->midSprWidth, 16.0f);
    EXPECT_FLOAT_EQ(beam->endSprWidth, 12.0f);
    EXPECT_FLOAT_EQ(beam->currentDistance, 22.0f);
    rig.h.Step(45);
    EXPECT_NEAR(beam->currentDistance, 622.0f, 0.5f);
    EXPECT_NEAR(beam->endPoint->position().y, kSky + 622.0f, 0.5f);
    // The body fills the gap between the muzzle's front and the head's back.
    const float gap = beam->currentDistance - 22.0f;
    EXPECT_NEAR(beam->midPoint->localScale().x * 32.0f, gap, 0.01f);
    EXPECT_NEAR(beam->midPoint->position().y, kSky + 10.0f, 1e-3f);
}

TEST(Beam, AMirroredBeamGrowsTowardsMinusXOfItsMuzzle) {
    SkillRig rig;
    engine::Transform* node = rig.h.player->effectSpam->SpawnTemplate("Skills/beam");
    node->SetPosition({0, kSky, 0});
    node->SetLocalScale({-1, 1, 1});
    auto* beam = node->gameObject().GetComponent<EnergyBeam>();
    beam->InitSkill(rig.h.player, true);
    EXPECT_EQ(beam->moveDirection, -1.0f);
    rig.h.Step(10);
    EXPECT_LT(beam->endPoint->position().x, -100.0f);
    // Its box goes the same way: a shot of the other side placed there is taken.
    auto* shot = rig.Spawn<KiBlast>("Skills/shot", rig.h.npc, {-60, kSky, 0}, {1, 0, 0});
    const SkillHandle handle(shot);
    rig.h.Step();
    EXPECT_FALSE(handle);
}

struct StrikeCase {
    const char* name;
    float moveSpeed;
};

void PrintTo(const StrikeCase& c, std::ostream* os) {
    *os << c.name;
}

class BeamStrikes : public ::testing::TestWithParam<StrikeCase> {};

TEST_P(BeamStrikes, FiveRepeatedStrikesAtLeastASeventhOfASecondApartThenTheFinalOne) {
    SkillRig rig;
    BeamNews* news = Listen(rig.h.player);
    auto* beam = rig.Spawn<EnergyBeam>("Skills/beam", rig.h.player, rig.PlayerHand());
    ASSERT_NE(beam, nullptr);
    beam->moveSpeed = beam->currentSpeed = GetParam().moveSpeed;
    const int small = SkillDamage(rig.h.npc, HitDamageType::DAMAGE_BASE);
    const int big = SkillDamage(rig.h.npc, HitDamageType::DAMAGE_X10);
    std::vector<std::pair<int, int>> strikes;  // frame, HP lost
    int hp = rig.h.npc->HP();
    for (int f = 0; f < 135 && !beam->endSkill; ++f) {
        rig.h.Step();
        if (rig.h.npc->HP() != hp) strikes.emplace_back(f, hp - rig.h.npc->HP());
        hp = rig.h.npc->HP();
    }
    ASSERT_EQ(strikes.size(), 6u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(strikes[i].second, small);
    EXPECT_EQ(strikes[5].second, big);
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_GE(strikes[i].first - strikes[i - 1].first, 7);  // > 0.15 s at 45 frames per second
    }
    EXPECT_EQ(news->Count(true, false, false), 1);  // the final strike reports the end once
}

INSTANTIATE_TEST_SUITE_P(Speeds, BeamStrikes,
                         ::testing::Values(StrikeCase{"growing", 600.0f},
                                           StrikeCase{"there in one frame", 100000.0f}),
                         [](const auto& info) {
                             return std::string(info.param.moveSpeed > 1000 ? "OneFrame"
                                                                            : "Growing");
                         });

TEST(Beam, DurabilitySpentReportsTheEndOnceAndStopsAtOnce) {
    SkillRig rig;
    BeamNews* news = Listen(rig.h.player);
    auto* beam = rig.Spawn<EnergyBeam>("Skills/beam", rig.h.player, {0, kSky, 0});
    EXPECT_EQ(beam->TakeDame(15), 40);
    EXPECT_EQ(beam->TakeDame(100), 25);
    EXPECT_TRUE(beam->endSkill);
    EXPECT_EQ(beam->TakeDame(100), 0);
    EXPECT_EQ(news->Count(true, false, false), 1);
    const float length = beam->currentDistance;
    rig.h.Step(5);
    EXPECT_EQ(beam->currentDistance, length);  // spent: it no longer grows or strikes
    EXPECT_TRUE(SkillHandle(beam));            // the owner's state returns it, not the beam
}

// Two beams head-on: the player's from the left, the computer's from the right, in the sky
// between the fighters, both fighters lifted to their height so the reach tests pass.
struct Duel {
    explicit Duel(float npcY = kSky) {
        FighterHarness::Place(rig.h.player, {-300, kSky, 0});
        FighterHarness::Place(rig.h.npc, {300, npcY, 0});
        rig.h.Step();
        bar = MakePowerBar();
        rig.h.host.powerBar = bar;
        playerNews = Listen(rig.h.player);
        npcNews = Listen(rig.h.npc);
        mine = rig.Spawn<EnergyBeam>("Skills/beam", rig.h.player, {-250, kSky, 0}, {1, 0, 0});
        theirs = rig.Spawn<EnergyBeam>("Skills/beam", rig.h.npc, {250, npcY, 0}, {-1, 0, 0});
    }
    // Frames until both beams meet and stop.
    int Meet() {
        return rig.StepUntil(
            [&] { return mine->isStartedPowerFight || theirs->isStartedPowerFight; }, 90);
    }
    SkillRig rig;
    PowerBar* bar = nullptr;
    BeamNews* playerNews = nullptr;
    BeamNews* npcNews = nullptr;
    EnergyBeam* mine = nullptr;
    EnergyBeam* theirs = nullptr;
};

TEST(Struggle, MeetingBeamsStopTogetherAndWaitForTheTapWithoutALimit) {
    Duel d;
    d.Meet();
    EXPECT_TRUE(d.mine->isStartedPowerFight);
    EXPECT_TRUE(d.theirs->isStartedPowerFight);  // the same frame, both or neither
    EXPECT_EQ(d.playerNews->Count(false, true, false), 1);
    EXPECT_EQ(d.npcNews->Count(false, true, false), 1);
    EXPECT_TRUE(d.bar->IsRunning());
    const float a = d.mine->currentDistance, b = d.theirs->currentDistance;
    const int hp1 = d.rig.h.player->HP(), hp2 = d.rig.h.npc->HP();
    d.rig.h.Step(45 * 20);
    EXPECT_EQ(d.mine->currentDistance, a);
    EXPECT_EQ(d.theirs->currentDistance, b);
    EXPECT_TRUE(d.bar->IsRunning());
    EXPECT_GE(d.theirs->GetSkillPower(), BeamFamily::kBotPowerMin);
    EXPECT_LT(d.theirs->GetSkillPower(), BeamFamily::kBotPowerEnd);
    EXPECT_EQ(d.rig.h.player->HP(), hp1);
    EXPECT_EQ(d.rig.h.npc->HP(), hp2);
}

TEST(Struggle, BeamsOutOfEachOthersReachPassThroughWithoutAStruggle) {
    // The computer fighter well above the player's beam's thickness, its beam low enough to
    // graze the player's: only the computer's beam could reach its target.
    Duel d(kSky + 120.0f);
    d.theirs->transform().SetPosition({250, kSky + 10.0f, 0});
    d.rig.h.Step(30);
    EXPECT_FALSE(d.mine->isStartedPowerFight);
    EXPECT_FALSE(d.theirs->isStartedPowerFight);
    EXPECT_GT(d.mine->currentDistance, 300.0f);
    EXPECT_FALSE(d.bar->IsRunning());
}

struct TapCase {
    int playerPower;
    int botPower;
    const char* score;
    bool playerWins;
};

void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.score;
}

class StruggleOutcome : public ::testing::TestWithParam<TapCase> {};

TEST_P(StruggleOutcome, TheTapSettlesItAfterASecondOfResultOnTheBar) {
    const TapCase& c = GetParam();
    Duel d;
    d.Meet();
    d.rig.h.Step(2);  // the computer's power is drawn one frame after the start
    d.theirs->skillPower = c.botPower;
    d.bar->IMG_BAR->SetFillAmount(static_cast<float>(c.playerPower) / 1000.0f);
    d.bar->OnClickBar();
    d.rig.h.Step();
    EXPECT_EQ(d.bar->LBL_SCORE->text(), c.score);
    EXPECT_EQ(d.bar->LBL_RESULT->text(), c.playerWins ? "WIN" : "LOSE");
    EXPECT_FALSE(d.mine->isEndPowerFight);
    const int frames = d.rig.StepUntil([&] { return d.mine->isEndPowerFight; }, 90);
    EXPECT_EQ(frames, 45);  // one second of result
    EXPECT_FALSE(d.bar->panel->activeSelf());
    EXPECT_EQ(d.mine->isWinPowerFight, c.playerWins);
    EXPECT_EQ(d.theirs->isWinPowerFight, !c.playerWins);

    // The loser shrinks into its fighter and asks for its lose hit; the winner strikes through.
    BeamNews* loser = c.playerWins ? d.npcNews : d.playerNews;
    BaseCharacter* victim =
        c.playerWins ? static_cast<BaseCharacter*>(d.rig.h.npc) : d.rig.h.player;
    const int hp = victim->HP();
    d.rig.StepUntil([&] { return loser->Count(true, true, true) > 0; }, 200);
    EXPECT_GE(loser->Count(true, true, true), 1);
    d.rig.StepUntil([&] { return victim->HP() < hp; }, 200);
    EXPECT_LT(victim->HP(), hp);
}

INSTANTIATE_TEST_SUITE_P(Taps, StruggleOutcome,
                         ::testing::Values(TapCase{734, 612, "734 VS 612", true},
                                           TapCase{600, 600, "600 VS 600", true},  // a tie
                                           TapCase{599, 600, "599 VS 600", false},
                                           TapCase{1000, 999, "1000 VS 999", true},
                                           TapCase{0, 600, "0 VS 600", false}));

TEST(Struggle, WhenOneSideLeavesTheBarHidesAndTheOtherSidesUltimateEnds) {
    Duel d;
    d.Meet();
    ASSERT_TRUE(d.bar->IsRunning());
    d.theirs->GetDestroy();  // its fighter was knocked out of the ultimate
    d.rig.h.Step();
    EXPECT_FALSE(d.bar->panel->activeSelf());
    EXPECT_EQ(d.playerNews->Count(true, false, false), 1);
}

TEST(Struggle, WhenThePlayersBeamLeavesTheBarHidesToo) {
    Duel d;
    d.Meet();
    d.mine->GetDestroy();
    EXPECT_FALSE(d.bar->panel->activeSelf());
    d.rig.h.Step();
    EXPECT_EQ(d.npcNews->Count(true, false, false), 1);
}

}  // namespace
}  // namespace auraduel::testing
