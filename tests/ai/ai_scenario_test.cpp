// Headless battles with the real computer fighter (the "Characters/AI" template, its states and
// its BOTControl) against a scripted player: the AI levels from tests/fixtures/ai.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "ai/bot_control.h"
#include "fighter/fighter_harness.h"

namespace auraduel::testing {
namespace {

nlohmann::json AiLevels() {
    std::ifstream in(std::string(AURADUEL_TEST_FIXTURES) + "/ai/ingame_global_setting.json");
    return nlohmann::json::parse(in, nullptr, false);
}

FighterHarness::Options AtLevel(int level, uint64_t seed = 1, GameMode mode = GameMode::VERSUS) {
    FighterHarness::Options o;
    o.seed = seed;
    o.gameMode = mode;
    o.beforeFighters = [level](FighterHarness& h) {
        const auto pushData = h.settings->pushData;  // the harness's push kinds stay
        ASSERT_TRUE(h.settings->ReadJson(AiLevels(), "ai/ingame_global_setting.json"));
        h.settings->pushData = pushData;
        h.game->enemyAILv = level;
    };
    return o;
}

struct Frame {
    StateID npcState;
    engine::Vector3 npcPosition;
    TaskIndex task;
    int playerHp;
};

std::vector<Frame> RunBattle(FighterHarness& h, int frames, const char* script = nullptr) {
    if (script) h.PlayScript(script);
    std::vector<Frame> out;
    BOTControl* bot = h.bot;
    for (int i = 0; i < frames; ++i) {
        h.Step(1);
        out.push_back({h.npc->currentStateID(), h.npc->transform().position(), bot->currentTask,
                       static_cast<int>(h.player->HP())});
        // The bits of a frame never outlive the computer fighter's frame.
        EXPECT_EQ(bot->alertFlag, ALERT::NONE) << "frame " << i;
    }
    return out;
}

TEST(AiScenario, TrainingOpponentStandsIdleWhateverThePlayerDoes) {
    FighterHarness h(AtLevel(4, 3, GameMode::TRANING));
    ASSERT_NE(h.npc, nullptr);
    BOTControl* bot = h.bot;
    ASSERT_NE(bot, nullptr);
    EXPECT_TRUE(bot->_isTranningMode);
    // Walk up to it and stand next to it, then fly around it.
    const std::vector<Frame> f = RunBattle(h, 450,
                                           "end 450\n"
                                           "0-25 Horizontal=1\n"
                                           "200-240 Vertical=1\n"
                                           "241-300 Horizontal=1\n");
    const engine::Vector3 start = f.front().npcPosition;
    for (size_t i = 0; i < f.size(); ++i) {
        EXPECT_EQ(f[i].npcState, StateID::IDLE_STATE) << "frame " << i;
        EXPECT_EQ(f[i].task, TaskIndex::None) << "frame " << i;
        EXPECT_NEAR(f[i].npcPosition.x, start.x, 1e-3f) << "frame " << i;
    }
}

// A player who only stands there: the level-2 AI closes in and attacks. (The harness's fighters
// have no attack boxes in their clips, so nothing lands here; the hit side is the fighter
// tests'.)
TEST(AiScenario, LevelTwoApproachesAndAttacksAStandingPlayer) {
    FighterHarness h(AtLevel(2));
    ASSERT_NE(h.npc, nullptr);
    const BOTSetting& param = h.bot->botParam;
    EXPECT_FLOAT_EQ(param.melee_range, AiLevels()["botSettingData"][2]["melee_range"].get<float>());
    const std::vector<Frame> f = RunBattle(h, 900);

    std::set<StateID> visited;
    float closest = 1e9f;
    for (const Frame& fr : f) {
        visited.insert(fr.npcState);
        closest = std::min(
            closest, engine::Vector3::Distance(fr.npcPosition, h.player->transform().position()));
    }
    EXPECT_TRUE(visited.count(StateID::MOVE_STATE));
    EXPECT_LT(closest, param.melee_range);
    const bool attacked = visited.count(StateID::ATTACK_COMBO_0_STATE) ||
                          visited.count(StateID::COUNTER_STATE) ||
                          visited.count(StateID::ATTACK_STRONG_STATE);
    EXPECT_TRUE(attacked);
}

// The real hit state of the computer fighter cancels a pending delayed change and the task.
TEST(AiScenario, AHitCancelsThePendingFollowUp) {
    FighterHarness h(AtLevel(2));
    BOTControl* bot = h.bot;
    h.Step(1);
    bot->currentTask = TaskIndex::WantToAtk;
    bot->StartDelayedChange(StateID::ATTACK_COMBO_0_STATE, 0.1f);
    h.Step(2);
    ASSERT_TRUE(bot->isChangingState);
    const HitData* hit = h.player->GetHitData(HitDataIndexName::ATK_COMBO_1);
    ASSERT_NE(hit, nullptr);
    h.npc->OnGetHit(hit, h.npc->transform().position(), {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(h.npc->currentStateID(), StateID::HIT_NORMAL_STATE);
    EXPECT_FALSE(bot->isChangingState);
    EXPECT_EQ(bot->currentTask, TaskIndex::None);
    for (int i = 0; i < 10; ++i) {
        h.Step(1);
        EXPECT_NE(h.npc->currentStateID(), StateID::ATTACK_COMBO_0_STATE) << "frame " << i;
    }
}

TEST(AiScenario, SameSeedSameBattleOtherSeedOtherBattle) {
    const char* script =
        "end 600\n"
        "0-20 Horizontal=1\n"
        "100-104 ATK\n"
        "200-230 Horizontal=-1\n"
        "300-340 BLOCK\n";
    auto trace = [&](uint64_t seed) {
        FighterHarness h(AtLevel(2, seed));
        std::vector<std::string> out;
        for (const Frame& fr : RunBattle(h, 600, script)) {
            out.push_back(std::string(EnumToString(fr.npcState)) + " " +
                          std::to_string(fr.npcPosition.x) + "," +
                          std::to_string(fr.npcPosition.y) + " " +
                          std::string(EnumToString(fr.task)) + " " + std::to_string(fr.playerHp));
        }
        return out;
    };
    const std::vector<std::string> a = trace(5);
    EXPECT_EQ(a, trace(5));
    EXPECT_NE(a, trace(6));
}

}  // namespace
}  // namespace auraduel::testing
