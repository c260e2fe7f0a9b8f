// The match record's operations: the AI level and stage draws, what each mode fills in, the way
// back from a battle, and a match that is refused before anything starts.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/io/prefs.h"
#include "services/config_data_manager.h"
#include "services/data_manager.h"
#include "services/game_manager.h"

namespace auraduel::testing {
namespace {

// The fixture puts in a stage table of its own with the ids 1 to 6 and restores the previous one
// afterwards, because the table field is static and shared with other tests.
class GameManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Prefs::Instance().Close();
        // A fixed seed makes draws from the global generator repeat, so the sets collected below
        // do not vary from run to run.
        engine::Random::Global().Seed(7);
        saved = ConfigDataManager::configBattleMap;
        auto maps = std::make_shared<ConfigBattleMap>();
        maps->primaryKeyName = "id";
        for (int id = 1; id <= 6; ++id) maps->records.push_back({id, "", "", ""});
        ConfigDataManager::configBattleMap = maps;
        game = GameManager::I();
    }
    void TearDown() override {
        ConfigDataManager::configBattleMap = saved;
        // The hooks are static, and a test may set them to lambdas that capture its local
        // variables by reference. Left in place, they would refer to variables that no longer
        // exist.
        GameManager::battleCheck = nullptr;
        GameManager::onPlayRefused = nullptr;
    }

    // Sets the play log, draws 200 times and returns the distinct levels seen. Comparing the whole
    // set checks two things: no other level turns up, and each expected one does.
    std::set<int> TournamentLevels(int plays, int wins) {
        DataManager::I()->saveData.totalPlayMatch = plays;
        DataManager::I()->saveData.totalWinMatch = wins;
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) {
            game->RandomEnemyAI();
            seen.insert(game->enemyAILv);
        }
        return seen;
    }

    engine::Runtime rt;
    GameManager* game = nullptr;
    std::shared_ptr<ConfigBattleMap> saved;
};

TEST_F(GameManagerTest, TheTournamentLevelFollowsThePlayLog) {
    struct Case {
        int plays, wins;
        std::set<int> levels;
    };
    // The cases sit at the edges. Five matches, all won, still give level 0, and six give level 1
    // even without a win. At eleven the wins start to count: 11 of 11 gives level 4, while a
    // single loss gives a draw between 0 and 1.
    for (const Case& c : {Case{0, 0, {0}}, Case{5, 5, {0}}, Case{6, 0, {1}}, Case{10, 10, {1}},
                          Case{11, 11, {4}}, Case{11, 10, {0, 1}}, Case{40, 2, {0, 1}}}) {
        SCOPED_TRACE(std::to_string(c.plays) + " played, " + std::to_string(c.wins) + " won");
        EXPECT_EQ(TournamentLevels(c.plays, c.wins), c.levels);
    }
}

TEST_F(GameManagerTest, TheVersusLevelFollowsTheDifficulty) {
    const auto levels = [&](GAME_DIFFICULT d) {
        game->gameDiff = d;
        std::set<int> seen;
        // NORMAL has three possible levels, so many draws are needed for each of them to show up.
        for (int i = 0; i < 500; ++i) {
            game->RandomVersusEnemyAI();
            seen.insert(game->enemyAILv);
        }
        return seen;
    };
    EXPECT_EQ(levels(GAME_DIFFICULT::EASY), std::set<int>{0});
    EXPECT_EQ(levels(GAME_DIFFICULT::NORMAL), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(levels(GAME_DIFFICULT::HARD), std::set<int>{4});
}

TEST_F(GameManagerTest, ARandomStageIsOneOfTheRecords) {
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        game->RandomMap();
        seen.insert(game->map_id);
    }
    // The ids start at 1, so a draw that returned a position in the list, 0 to 5, instead of the
    // record's id would fail here.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(GameManagerTest, LeavingABattleClearsTheBoostAndNamesTheWayBack) {
    // Set to true first, so that the false below must come from ClearToMenu.
    game->isUsedBoostItem = true;
    game->ClearToMenu(ViewIndex::SelectModeView);
    EXPECT_FALSE(game->isUsedBoostItem);
    EXPECT_EQ(game->defaultViewIndex, ViewIndex::SelectModeView);
    EXPECT_EQ(game->loadDirection, GameLoadDirection::INGAME_TO_MENU);
}

TEST_F(GameManagerTest, ARefusedMatchStartsNothingAndSaysWhy) {
    std::string told;
    GameManager::onPlayRefused = [&](const std::string& why) { told = why; };
    // The check answers with a reason, and a non-empty one refuses the match. The same text must
    // reach onPlayRefused unchanged.
    GameManager::battleCheck = [] { return std::string("stage 9 has no template"); };
    game->gameMode = GameMode::TRANING;
    game->enemyAILv = 3;
    // Set to a known direction, so that finding it unchanged shows the refusal came before OnPlay
    // touched it.
    game->loadDirection = GameLoadDirection::INGAME_TO_MENU;
    EXPECT_FALSE(game->OnPlay());
    EXPECT_EQ(told, "stage 9 has no template");
    EXPECT_EQ(game->loadDirection, GameLoadDirection::INGAME_TO_MENU);
    // Training keeps the level it had.
    EXPECT_EQ(game->enemyAILv, 3);

    // A story stage the table does not have.
    auto stages = std::make_shared<ConfigChallenges>();
    stages->primaryKeyName = "id";
    // TearDown restores the stage table but not this one, so the test does it itself. The checks
    // in between are EXPECTs, which do not leave the test early, so the restoring line is reached
    // even if one fails.
    auto keep = ConfigDataManager::configChallenges;
    ConfigDataManager::configChallenges = stages;
    game->gameMode = GameMode::CHALLENGES;
    // The stage to play is the saved number plus one: 4 leads to stage 5, which the empty table
    // lacks. The battle check from above is still set, so getting this message and not "stage 9"
    // shows that the story lookup refuses first.
    DataManager::I()->saveData.challengesID = 4;
    EXPECT_FALSE(game->OnPlay());
    EXPECT_EQ(told, "there is no story stage 5 to play");
    ConfigDataManager::configChallenges = keep;
}

}  // namespace
}  // namespace auraduel::testing
