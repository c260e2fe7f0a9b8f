// Whole matches, headless: the demo autopilot against the level-2 AI, repeatability frame by
// frame, training rules, and a battle frame that allocates nothing.
#include <gtest/gtest.h>

#include "engine/pool/pool_manager.h"
#include "skills/power_bar.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "battle/demo_autopilot.h"
#include "battle/in_game_gui.h"
#include "battle_test_util.h"
#include "fx/fighter_effect_spam.h"
#include "services/game_manager.h"
#include "support/alloc_counter.h"

using namespace auraduel;
using auraduel::testing::BattleTest;
using auraduel::testing::FrameDigest;
using auraduel::testing::kOpeningFrames;

namespace {

// Two minutes of play after the opening is far more than the matches below need (about 35 to
// 60 s of play for these seeds); a match still running then is a fault.
constexpr int64_t kKnockOutBound = kOpeningFrames + 45 * 120;

std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(AURADUEL_TEST_FIXTURES) + "/battle/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class BattleMatchTest : public BattleTest {
  protected:
    void Restart() {
        runner.reset();
        runtime = std::make_unique<engine::Runtime>();
        runtime->SetFixedStep(auraduel::testing::kStep);
    }

    // Every frame's digest of a whole run.
    std::vector<uint64_t> Digests(BattleRunner::Settings s) {
        Restart();
        Start(std::move(s));
        std::vector<uint64_t> out;
        while (runner->Step()) out.push_back(FrameDigest(manager()));
        return out;
    }
};

TEST_F(BattleMatchTest, TheDemoAgainstLevelTwoEndsInAKnockOut) {
    int plans[6] = {};
    // Three matches at level 2, and one against level 4, whose computer fighter presses its
    // attacks enough to be guarded against (at level 2 the demo's combos often leave it none).
    for (auto [seed, level] : {std::pair{1u, 2}, {2u, 2}, {3u, 2}, {1u, 4}}) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " level " + std::to_string(level));
        Restart();
        BattleRunner::Settings s;
        s.pilot = BattleRunner::Pilot::Demo;
        s.seed = seed;
        s.aiLevel = level;
        s.frameLimit = kKnockOutBound;
        Start(s);
        while (runner->Step()) {
        }
        const BattleSummary r = runner->Summary();
        ASSERT_NE(r.winner, BattleSummary::Winner::None) << r.ToString();
        EXPECT_LT(r.frames, kKnockOutBound);
        EXPECT_TRUE(InGameGUI::I()->isShowReward);  // ended by the closing sequence
        const BaseCharacter* loser =
            r.winner == BattleSummary::Winner::Player ? manager().npcP2 : manager().playerP1;
        const BaseCharacter* winner =
            r.winner == BattleSummary::Winner::Player ? manager().playerP1 : manager().npcP2;
        EXPECT_TRUE(loser->IsDead());
        EXPECT_LE(static_cast<int>(loser->HP()), 0);
        EXPECT_GT(static_cast<int>(winner->HP()), 0);
        EXPECT_EQ(winner->currentStateID(), StateID::WIN_STATE);
        EXPECT_EQ(loser->currentStateID(), StateID::DEAD_STATE);
        for (int p = 0; p < 6; ++p) {
            plans[p] += runner->autopilot()->PlanCount(static_cast<DemoAutopilot::Plan>(p));
        }
    }
    // Over the four matches the autopilot closed in, attacked, guarded, charged and paused. (Its
    // dash needs an opponent thrown by a hard hit, which its combos here do not deal.)
    using P = DemoAutopilot::Plan;
    for (P p : {P::Wait, P::Approach, P::Attack, P::Block, P::Charge}) {
        EXPECT_GT(plans[static_cast<int>(p)], 0) << "plan " << static_cast<int>(p);
    }
}

TEST_F(BattleMatchTest, TheSameSeedAndInputGiveTheSameBattleFrameByFrame) {
    BattleRunner::Settings scripted;
    scripted.pilot = BattleRunner::Pilot::Script;
    const engine::InputScriptParseResult parsed =
        engine::ParseInputScript(ReadFixture("player_script.txt"));
    ASSERT_TRUE(parsed.Ok()) << parsed.Summary();
    scripted.script = parsed.script;
    BattleRunner::Settings demo;
    demo.pilot = BattleRunner::Pilot::Demo;

    for (BattleRunner::Settings s : {scripted, demo}) {
        SCOPED_TRACE(s.pilot == BattleRunner::Pilot::Demo ? "demo" : "script");
        s.seed = 7;
        s.frameLimit = 1800;
        const std::vector<uint64_t> first = Digests(s);
        const std::vector<uint64_t> second = Digests(s);
        ASSERT_EQ(first.size(), second.size());
        for (size_t i = 0; i < first.size(); ++i) {
            ASSERT_EQ(first[i], second[i]) << "frames differ from frame " << i;
        }
        // The digest does see the battle: another seed plays out differently.
        s.seed = 8;
        EXPECT_NE(Digests(s), first);
    }
}

TEST_F(BattleMatchTest, TrainingTakesNoDamageAndTheComputerStaysIdle) {
    BattleRunner::Settings s;
    s.mode = GameMode::TRANING;
    s.pilot = BattleRunner::Pilot::Demo;
    s.aiLevel = 4;  // the most aggressive level, ignored in training
    s.frameLimit = kOpeningFrames + 45 * 40;
    Start(s);
    int hitFrames = 0;
    while (runner->Step()) {
        if (!manager().npcP2) continue;
        const StateID npc = manager().npcP2->currentStateID();
        hitFrames += npc == StateID::HIT_NORMAL_STATE || npc == StateID::HIT_HARD_STATE;
        ASSERT_TRUE(npc == StateID::NULL_STATE || npc == StateID::IDLE_STATE ||
                    npc == StateID::HIT_NORMAL_STATE || npc == StateID::HIT_HARD_STATE)
            << "frame " << runner->frames() << ": " << static_cast<int>(npc);
    }
    EXPECT_GT(hitFrames, 0);  // the player did land blows
    const BattleSummary r = runner->Summary();
    EXPECT_EQ(r.winner, BattleSummary::Winner::None);
    EXPECT_EQ(r.frames, s.frameLimit);
    EXPECT_EQ(r.playerHp, r.playerMaxHp);
    EXPECT_EQ(r.computerHp, r.computerMaxHp);
}

// Every effect and skill template a tuning asset names ("Effects/...", "Skills/..."), wherever it
// sits in the asset.
void CollectEffects(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        const std::string& v = j.get_ref<const std::string&>();
        if (v.rfind("Effects/", 0) == 0 || v.rfind("Skills/", 0) == 0) out.push_back(v);
    } else if (j.is_structured()) {
        for (const auto& item : j) CollectEffects(item, out);
    }
}

TEST_F(BattleMatchTest, ABattleFrameAllocatesNothingOnceWarmedUp) {
    BattleRunner::Settings s;
    s.pilot = BattleRunner::Pilot::Demo;
    // A seed whose match lands both kinds of hit on both fighters within its first minute, and
    // whose measured seconds bring nothing the warm-up has not: the pool makes an instance the
    // first time both fighters want the same effect at once (two auras, two charges), and in
    // seed 1's measured seconds the computer transforms, which builds its new form's outline.
    s.seed = 7;
    Start(s);
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(runner->Step());  // built
    std::vector<engine::Transform*> skills;
    // What the effect pool preloads: every effect each fighter's asset names, made once...
    for (BaseCharacter* f : {manager().playerP1, manager().npcP2}) {
        std::vector<std::string> effects;
        const ConfigWarriorRecord* w = ConfigDataManager::configWarrior->GetRecord(
            f == manager().playerP1 ? GameManager::I()->player_id : GameManager::I()->npc_id);
        ASSERT_NE(w, nullptr);
        auto json = engine::Resources::Instance().LoadJson("CharacterInfo/" + w->config_asset);
        ASSERT_NE(json, nullptr);
        CollectEffects(*json, effects);
        ASSERT_FALSE(effects.empty());
        FighterEffectSpam& fx = *f->effectSpam;
        for (const std::string& e : effects) {
            engine::Transform* node = fx.SpawnTemplate(e);
            // Skill objects go back by hand (they were not fired); effects by themselves.
            if (node && e.rfind("Skills/", 0) == 0) skills.push_back(node);
        }
        // ...and the effects the fighter code spawns by name.
        fx.SpawnJumpFX();
        fx.SpawnMoveFX(false);
        fx.SpawnMoveFX(true);
        fx.SpawnSmokeFX();
        fx.SpawnGroundSmashFX();
        fx.SpawnBlockFX(f->Position());
    }
    // ...and the auras of both fighters out at once (both charging on the ground, or one
    // transforming while the other charges), which the pool meets with a second instance.
    for (bool ground : {true, false}) {
        for (BaseCharacter* f : {manager().playerP1, manager().npcP2}) {
            f->effectSpam->ShowAura(true, ground, engine::Color{});
        }
        for (BaseCharacter* f : {manager().playerP1, manager().npcP2}) {
            f->effectSpam->ShowAura(false, ground, engine::Color{});
        }
    }
    for (BaseCharacter* f : {manager().playerP1, manager().npcP2}) {
        f->effectSpam->ShowAuraTranform(true, engine::Color{});
    }
    for (BaseCharacter* f : {manager().playerP1, manager().npcP2}) {
        f->effectSpam->ShowAuraTranform(false, engine::Color{});
    }
    // The skill objects and the struggle's bar out for two frames (their animators bind).
    PowerBar* bar = manager().StrugglePowerBar();
    ASSERT_NE(bar, nullptr);
    bar->ActivePowerBar();
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(runner->Step());
    bar->DisablePowerBar();
    for (engine::Transform* node : skills) manager().playerP1->effectSpam->DespawnObject(node);
    // Warm: both fighters have reeled from a normal and a hard hit (a hit record copied into
    // its holders for the first time sizes their texts), and a few more seconds have passed.
    bool seen[2][2] = {};
    auto warm = [&] { return seen[0][0] && seen[0][1] && seen[1][0] && seen[1][1]; };
    // Both are kept above half their HP, so the fight goes on however it goes.
    auto keepAlive = [&] {
        for (BaseCharacter* f : {manager().playerP1, manager().npcP2}) {
            if (static_cast<int>(f->HP()) * 2 < static_cast<int>(f->maxHP)) f->SetHP(f->maxHP);
        }
    };
    for (int i = 0; i < 45 * 60 && !warm(); ++i) {
        keepAlive();
        ASSERT_TRUE(runner->Step());
        const BaseCharacter* f[2] = {manager().playerP1, manager().npcP2};
        for (int i = 0; i < 2; ++i) {
            seen[i][0] |= f[i]->currentStateID() == StateID::HIT_NORMAL_STATE;
            seen[i][1] |= f[i]->currentStateID() == StateID::HIT_HARD_STATE;
        }
    }
    ASSERT_TRUE(warm()) << "a minute of fighting without both kinds of hit on both fighters";
    for (int i = 0; i < 45 * 3; ++i) {
        keepAlive();
        ASSERT_TRUE(runner->Step());
    }
    long allocations = 0;
    const MatchStats before = manager().context().stats;
    for (int frame = 0; frame < 45 * 10; ++frame) {
        keepAlive();
        testsupport::AllocationCounter counter;
        runner->Step();
        counter.Stop();
        allocations += counter.count();
    }
    EXPECT_FALSE(manager().isBattleEnd);
    EXPECT_EQ(allocations, 0);
    // The measured seconds had ki moves in them.
    const MatchStats& after = manager().context().stats;
    const auto moves = [](const MatchStats& m) {
        return m.player.normal + m.player.special + m.player.ultimate + m.computer.normal +
               m.computer.special + m.computer.ultimate;
    };
    EXPECT_GT(moves(after), moves(before));
}

TEST(BattleSummaryTest, TheResultLineHasOneFixedForm) {
    using W = BattleSummary::Winner;
    const std::vector<std::pair<BattleSummary, std::string>> cases = {
        {{W::Player, 2098, 800, 1100, 0, 1320},
         "winner=player frames=2098 player_hp=800/1100 computer_hp=0/1320"},
        {{W::Computer, 15, -35, 1100, 28, 1000},
         "winner=computer frames=15 player_hp=0/1100 computer_hp=28/1000"},
        {{W::None, 0, 0, 0, 0, 0}, "winner=none frames=0 player_hp=0/0 computer_hp=0/0"},
    };
    for (const auto& [summary, line] : cases) EXPECT_EQ(summary.ToString(), line);
}

}  // namespace
