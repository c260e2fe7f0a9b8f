/*
 * Covers the lifetime of SingletonMono components inside a runtime. I() returns an instance
 * already present in the scene or creates one on an object named after the class, while
 * IsInstanceValid only asks. An instance goes away with its scene unless it sits below the
 * GlobalData object.
 */
#include <gtest/gtest.h>

#include "common/global_data.h"
#include "services/game_manager.h"

using namespace auraduel;

namespace {
// A type used by no service, so these tests can place it in a scene and let it be destroyed there.
class BattleThing : public SingletonMono<BattleThing> {};
}  // namespace

TEST(SingletonMonoTest, CreatesANamedObjectOnceAndStartsWithZeroFields) {
    engine::Runtime rt;
    EXPECT_FALSE(GameManager::IsInstanceValid());
    EXPECT_EQ(rt.Find("[@GameManager]"), nullptr) << "asking for validity creates nothing";
    GameManager* gm = GameManager::I();
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(GameManager::IsInstanceValid());
    EXPECT_EQ(gm->gameObject().name(), "[@GameManager]");
    EXPECT_EQ(GameManager::I(), gm);
    EXPECT_EQ(gm->gameMode, GameMode::TOURNAMENT);
    EXPECT_EQ(gm->gameDiff, GAME_DIFFICULT::EASY);
    EXPECT_EQ(gm->loadDirection, GameLoadDirection::MENU_TO_INGAME);
    EXPECT_EQ(gm->player_id, 0);
    EXPECT_EQ(gm->npc_id, 0);
    EXPECT_EQ(gm->map_id, 0);
}

TEST(SingletonMonoTest, FindsTheSceneInstanceAndForgetsItWhenItsSceneUnloads) {
    engine::Runtime rt;
    BattleThing* first = nullptr;
    // Runs at each load of scene 3, so the second load overwrites the pointer. The test compares
    // names afterwards, as a new object may reuse the old address.
    rt.scenes().Register(3, "battle", [&](engine::Scene&) {
        first = engine::GameObject::Create("manager")->AddComponent<BattleThing>();
    });
    rt.scenes().Register(1, "empty", nullptr);
    rt.scenes().LoadScene(3);
    rt.Step();
    EXPECT_EQ(BattleThing::I(), first) << "an existing instance is found, not created";
    EXPECT_EQ(rt.Find("[@BattleThing]"), nullptr);

    rt.scenes().LoadScene(1);
    rt.Step();
    EXPECT_FALSE(BattleThing::IsInstanceValid());
    rt.scenes().LoadScene(3);
    rt.Step();
    BattleThing* second = BattleThing::I();
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(second->gameObject().name(), "manager")
        << "the new scene's instance, not a fresh one";
}

TEST(SingletonMonoTest, ServicesUnderGlobalDataSurviveSceneLoads) {
    engine::Runtime rt;
    rt.scenes().Register(0, "boot", [](engine::Scene&) {
        auto* root = engine::GameObject::Create("GlobalData");
        root->AddComponent<GlobalData>();
        engine::GameObject::Create("GameManager", &root->transform())->AddComponent<GameManager>();
    });
    rt.scenes().Register(2, "menu", nullptr);
    rt.scenes().LoadScene(0);
    rt.Step();
    GameManager* gm = GameManager::I();
    gm->player_id = 7;
    rt.scenes().LoadScene(2);
    rt.Step();
    EXPECT_EQ(GameManager::I(), gm);
    // A newly created manager would have player_id 0, so the 7 confirms that the object itself
    // survived.
    EXPECT_EQ(GameManager::I()->player_id, 7);
}
