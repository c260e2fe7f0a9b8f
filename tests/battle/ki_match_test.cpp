// Ki moves in whole battles on the shipped fighters: the player's side pressed through its
// controls, the computer's sent into its moves as its AI would (its own rules are kept quiet so
// that the test decides when). Shots both ways land with their records' damage, a delayed volley
// releases one ball after another, a beam struggle is won and lost through the power bar, and a
// mirror match keeps the pooled objects of the two sides apart. The effect pool comes back to
// where it was after each.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/bot_control.h"
#include "battle/in_game_gui.h"
#include "battle_test_util.h"
#include "common/game_config.h"
#include "engine/audio/audio_source.h"
#include "engine/input/virtual_pad.h"
#include "engine/pool/pool_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "fighter/character_info.h"
#include "fighter/match_stats.h"
#include "skills/energy_beam.h"
#include "skills/ki_blast.h"
#include "skills/ki_move_states.h"
#include "skills/power_bar.h"

namespace auraduel::testing {
namespace {

constexpr int kRyvan = 10000000;
constexpr int kMireth = 13000000;

class KiMatchTest : public KiFightTest {
  protected:
    // A battle at its first fighting frame, the computer's AI quiet, both fighters placed.
    void Fight(int player, int npc, engine::Vector3 p1 = {-220, -140, 0},
               engine::Vector3 p2 = {220, -140, 0}) {
        StartQuietFight(player, npc, 11, p1, p2);
        if (::testing::Test::HasFatalFailure()) return;
        Step(3);
        NearlyFullKi();
        baseline = Pool().spawnedCount();
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(runner->Step());
    }
    template <class F>
    int StepUntil(F done, int limit) {
        int n = 0;
        while (n < limit && !done()) {
            runner->Step();
            ++n;
        }
        return n;
    }
    engine::SpawnPool& Pool() { return *engine::PoolManager::Find(GameConfig::EFFECT_POOL_NAME); }
    // Lets what is still flying or fading run out, then compares the pool with where it was.
    void ExpectPoolBack() {
        Step(45 * 3);
        EXPECT_EQ(Pool().spawnedCount(), baseline);
    }
    const MatchStats& Stats() { return manager().context().stats; }
    static int Damage(const BaseCharacter* victim, const BaseCharacter* striker,
                      HitDataIndexName index) {
        const HitData* h = striker->GetHitData(index);
        return static_cast<int>(static_cast<float>(static_cast<int>(h->damageType)) *
                                static_cast<float>(victim->damage_base));
    }
    bool In(const BaseCharacter* f, StateID s) { return f->currentStateID() == s; }
    // Both fighters fire their ultimate beams at each other; steps until the struggle's bar runs.
    // The bar, or none when the battle has none or the player's beam did not come out.
    PowerBar* BeamsIntoStruggle() {
        pad->Hold("CHARGE");
        Step();
        pad->Tap("KI");
        StepUntil([&] { return In(me, StateID::ULTIMATE_KI_SKILL_STATE); }, 5);
        if (!In(me, StateID::ULTIMATE_KI_SKILL_STATE)) return nullptr;
        pad->Release("CHARGE");
        op->ChangeState(StateID::ULTIMATE_KI_SKILL_STATE);
        PowerBar* bar = manager().StrugglePowerBar();
        if (bar) StepUntil([&] { return bar->IsRunning(); }, 200);
        return bar;
    }
    // The computer's beam in its ultimate (none when it has none out).
    BeamFamily* BeamOf(BaseCharacter* f) {
        auto* state =
            dynamic_cast<NPCUltimateMoveState*>(f->GetState(StateID::ULTIMATE_KI_SKILL_STATE));
        return state ? dynamic_cast<BeamFamily*>(state->m_UltimateSkill.get()) : nullptr;
    }
    // Waits for the computer's power to be drawn and pins it, so the tap alone decides.
    void PinComputerPower(int power) {
        BeamFamily* beam = BeamOf(op);
        ASSERT_NE(beam, nullptr);
        StepUntil([&] { return !beam->WaitForGetPower; }, 5);
        beam->skillPower = power;
    }

    int baseline = 0;
};

TEST_F(KiMatchTest, BothSidesShootAndEachShotTakesItsRecordsDamage) {
    Fight(kRyvan, kMireth);
    const int opHp = op->HP(), myHp = me->HP();
    pad->Tap("KI");
    StepUntil([&] { return op->HP() < opHp; }, 60);
    EXPECT_EQ(opHp - op->HP(), Damage(op, me, HitDataIndexName::NORMAL_MOVE));
    StepUntil([&] { return In(op, StateID::IDLE_STATE) && In(me, StateID::IDLE_STATE); }, 90);

    op->ChangeState(StateID::NORMAL_KI_SKILL_STATE);
    StepUntil([&] { return me->HP() < myHp; }, 60);
    EXPECT_EQ(myHp - me->HP(), Damage(me, op, HitDataIndexName::NORMAL_MOVE));
    EXPECT_EQ(Stats().player.normal, 1);
    EXPECT_EQ(Stats().computer.normal, 1);
    EXPECT_EQ(Stats().player.hits, 1);
    EXPECT_EQ(Stats().computer.hits, 1);
    ExpectPoolBack();
}

TEST_F(KiMatchTest, RyvansVolleyReleasesItsBallsOneAfterAnother) {
    Fight(kRyvan, kMireth);
    const SpecialSkillData& d = me->levelPowerInfo->specialSkillData;
    ASSERT_EQ(d.projectile.size(), 3u);
    ASSERT_GT(d.activeDelayTime, 0.0f);
    const int opHp = op->HP();
    pad->Tap("SPECIAL");
    std::vector<int> releases;
    std::vector<const BaseSkill*> released;
    for (int f = 0; f < 120; ++f) {
        Step();
        for (engine::Transform* t : Pool().transform().children()) {
            auto* ball = t->gameObject().GetComponent<KiBlastSpecial>();
            if (!ball || !t->gameObject().activeSelf() || !ball->IsActivedSkill()) continue;
            if (std::find(released.begin(), released.end(), ball) == released.end()) {
                released.push_back(ball);
                releases.push_back(f);
            }
        }
    }
    ASSERT_EQ(releases.size(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_NEAR(releases[i] - releases[i - 1], d.activeDelayTime * 45.0f, 1.0f);
    }
    EXPECT_LT(op->HP(), opHp);
    EXPECT_EQ(Stats().player.special, 1);
    ExpectPoolBack();
}

// Both fighters in the air at one height, the computer sent into its ultimate in the frame the
// player's ultimate starts: the beams meet head-on.
class StruggleMatch : public KiMatchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StruggleMatch, TheBarSettlesItOnceTheLoserTakesItsHitAndBothLeave) {
    const bool tapAtTheTop = GetParam();
    Fight(kRyvan, kMireth, {-260, 40, 0}, {260, 40, 0});
    PowerBar* bar = BeamsIntoStruggle();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsRunning());
    EXPECT_EQ(Stats().struggles, 1);

    // The computer's power pinned at 600; the tap high on the bar wins, low loses.
    PinComputerPower(600);
    StepUntil(
        [&] {
            const float fill = bar->Fill();
            return tapAtTheTop ? fill > 0.7f : (fill < 0.5f && fill > 0.05f);
        },
        200);
    pad->Tap("POWER_BAR");
    Step();
    EXPECT_TRUE(bar->IsDone());
    EXPECT_EQ(bar->LBL_RESULT->text(), tapAtTheTop ? "WIN" : "LOSE");

    BaseCharacter* loser = tapAtTheTop ? op : me;
    BaseCharacter* winner = tapAtTheTop ? me : op;
    const int loserHp = loser->HP();
    bool loseHit = false;
    const int frames = StepUntil(
        [&] {
            loseHit = loseHit || In(loser, StateID::HIT_HARD_STATE);
            return !In(me, StateID::ULTIMATE_KI_SKILL_STATE) &&
                   !In(op, StateID::ULTIMATE_KI_SKILL_STATE);
        },
        45 * 8);
    EXPECT_LT(frames, 45 * 8);
    EXPECT_TRUE(loseHit);
    EXPECT_LE(loser->HP(), loserHp - Damage(loser, loser, HitDataIndexName::ULTIMATE_MOVE_LOSE));
    EXPECT_FALSE(bar->panel->activeSelf());
    EXPECT_EQ(Stats().struggles, 1);
    EXPECT_EQ(Stats().Of(winner->team).struggles_won, 1);
    EXPECT_EQ(Stats().Of(loser->team).struggles_won, 0);
    EXPECT_EQ(Pool().instanceCount("Skills/ryvan_beam") - Pool().parkedCount("Skills/ryvan_beam"),
              0);
    ExpectPoolBack();
}

INSTANTIATE_TEST_SUITE_P(Tap, StruggleMatch, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Won" : "Lost"; });

// The bar comes up with the clash of the beams. The pause holds it: its fill stands and no tap is
// taken until the game goes on. Then the attack control and its own button stop it like its
// control, with the tap's sound.
class StruggleTaps : public KiMatchTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StruggleTaps, ThePauseHoldsTheBarAndEachWayOfTappingStopsItAfter) {
    const std::string tap = GetParam();
    Fight(kRyvan, kMireth, {-260, 40, 0}, {260, 40, 0});
    PowerBar* bar = BeamsIntoStruggle();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsRunning());
    ASSERT_NE(bar->button, nullptr);
    ASSERT_NE(bar->clashSound, nullptr);
    ASSERT_NE(bar->tapSound, nullptr);
    EXPECT_TRUE(bar->clashSound->isPlaying());
    Step(5);

    manager().gui->OnPause();
    ASSERT_TRUE(manager().gui->isPaused);
    Step();
    const float held = bar->Fill();
    pad->Tap("POWER_BAR");
    Step();
    pad->Tap("ATK");
    bar->button->Click();
    Step(10);
    EXPECT_FALSE(bar->IsDone());
    EXPECT_FLOAT_EQ(bar->Fill(), held);
    EXPECT_FALSE(bar->tapSound->isPlaying());

    manager().gui->OnPause();
    Step(5);
    EXPECT_NE(bar->Fill(), held);
    if (tap == "button") {
        bar->button->Click();
    } else {
        pad->Tap(tap);
    }
    Step();
    EXPECT_TRUE(bar->IsDone());
    EXPECT_TRUE(bar->tapSound->isPlaying());
    const int power = bar->GetPower();
    Step(5);
    EXPECT_EQ(bar->GetPower(), power);
}

INSTANTIATE_TEST_SUITE_P(Ways, StruggleTaps, ::testing::Values("POWER_BAR", "ATK", "button"));

TEST_F(KiMatchTest, AMirrorMatchKeepsEachSidesPooledObjectsApart) {
    // The same fighter on both sides: one template per move, one pool, instances handed out to
    // both. Both start the volley in one frame; each state must release its own three balls,
    // one every activeDelayTime, and no other.
    Fight(kRyvan, kRyvan, {-220, 40, 0}, {220, 40, 0});
    const SpecialSkillData& d = me->levelPowerInfo->specialSkillData;
    pad->Tap("SPECIAL");
    Step();
    ASSERT_TRUE(In(me, StateID::SPECIAL_KI_SKILL_STATE));
    op->ChangeState(StateID::SPECIAL_KI_SKILL_STATE);
    struct Seen {
        SkillHandle ball;
        const BaseCharacter* owner;
        int released = -1;
    };
    std::vector<Seen> balls;
    for (int f = 0; f < 110; ++f) {
        Step();
        for (engine::Transform* t : Pool().transform().children()) {
            auto* ball = t->gameObject().GetComponent<KiBlastSpecial>();
            if (!ball || !t->gameObject().activeSelf()) continue;
            const SkillHandle h(ball);
            auto it = std::find_if(balls.begin(), balls.end(),
                                   [&](const Seen& s) { return s.ball == h; });
            if (it == balls.end()) {
                balls.push_back({h, ball->m_Owner.get()});
                it = balls.end() - 1;
            }
            if (it->released < 0 && ball->IsActivedSkill()) it->released = f;
        }
    }
    for (const BaseCharacter* side : {me, op}) {
        std::vector<int> times;
        for (const Seen& s : balls) {
            if (s.owner == side && s.released >= 0) times.push_back(s.released);
        }
        std::sort(times.begin(), times.end());
        ASSERT_EQ(times.size(), d.projectile.size()) << side->gameObject().name();
        for (size_t i = 1; i < times.size(); ++i) {
            EXPECT_NEAR(times[i] - times[i - 1], d.activeDelayTime * 45.0f, 1.0f);
        }
    }
    EXPECT_EQ(Stats().player.special, 1);
    EXPECT_EQ(Stats().computer.special, 1);
    ExpectPoolBack();

    // Then the same beam on both sides, into a struggle the player wins.
    NearlyFullKi();
    StepUntil([&] { return In(me, StateID::IDLE_STATE) && In(op, StateID::IDLE_STATE); }, 200);
    me->transform().SetPosition({-260, 40, 0});
    op->transform().SetPosition({260, 40, 0});
    PowerBar* bar = BeamsIntoStruggle();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsRunning());
    PinComputerPower(600);
    StepUntil([&] { return bar->Fill() > 0.7f; }, 200);
    pad->Tap("POWER_BAR");
    StepUntil(
        [&] {
            return !In(me, StateID::ULTIMATE_KI_SKILL_STATE) &&
                   !In(op, StateID::ULTIMATE_KI_SKILL_STATE);
        },
        45 * 8);
    EXPECT_EQ(Stats().struggles, 1);
    EXPECT_EQ(Stats().player.struggles_won, 1);
    ExpectPoolBack();
}

}  // namespace
}  // namespace auraduel::testing
