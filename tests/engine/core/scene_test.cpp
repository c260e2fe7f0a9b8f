/*
 * Checks how scenes are replaced and what outlives the change. Scenes are registered under a build
 * number with a function that fills them; a load request is only noted, and the following
 * rt.Step() carries it out. Objects in the active scene go with it, while those under the
 * persistent root stay, whether marked directly or moved there by reparenting.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"

using namespace engine;

namespace {
struct Marker : Component {
    // Left null by markers whose destruction is not counted, such as the one on "service".
    int* destroyed = nullptr;
    void OnDestroy() override {
        if (destroyed) ++*destroyed;
    }
};
}  // namespace

TEST(SceneTest, LoadReplacesTheActiveSceneButKeepsThePersistentRoot) {
    Runtime rt;
    int built = 0, loadedIndex = -1, destroyed = 0;
    rt.scenes().Register(0, "boot", [&](Scene&) {
        ++built;
        GameObject* keep = GameObject::Create("GlobalData");
        // Only the root is marked; "service" is kept because it is its child.
        rt.scenes().DontDestroyOnLoad(keep);
        GameObject::Create("service", &keep->transform())->AddComponent<Marker>();
        GameObject::Create("temporary")->AddComponent<Marker>()->destroyed = &destroyed;
    });
    rt.scenes().Register(3, "battle", [&](Scene&) { GameObject::Create("stage"); });
    rt.scenes().sceneLoaded.Add([&](Scene& s) { loadedIndex = s.buildIndex(); });

    rt.scenes().LoadScene(0);
    EXPECT_EQ(built, 0) << "the load takes effect at the end of the frame";
    rt.Step();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(loadedIndex, 0);
    ASSERT_NE(rt.Find("temporary"), nullptr);

    rt.scenes().LoadScene(3);
    rt.Step();
    EXPECT_EQ(loadedIndex, 3);
    // Just the marker on "temporary" was wired to the counter, and it went with the old scene.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(rt.Find("temporary"), nullptr);
    EXPECT_NE(rt.Find("service"), nullptr) << "children of the persistent root survive";
    EXPECT_NE(rt.FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(rt.scenes().activeScene().name(), "battle");
}

TEST(SceneTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    Runtime rt;
    bool built = false;
    rt.scenes().Register(2, "menu", [&](Scene&) { built = true; });
    auto op = rt.scenes().LoadSceneAsync(2);
    op->allowSceneActivation = false;
    // With activation held back, progress stops at 0.9 and the scene's function is not called,
    // however many frames pass.
    rt.RunFrames(5);
    EXPECT_FALSE(built);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    op->allowSceneActivation = true;
    rt.Step();
    EXPECT_TRUE(built);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
}

TEST(SceneTest, UnknownBuildNumberIsReportedAndIgnored) {
    Runtime rt;
    GameObject::Create("still-here");
    rt.scenes().LoadScene(42);
    auto op = rt.scenes().LoadSceneAsync(42);
    rt.Step();
    // A failed load still reports that it is done, so code waiting on it does not wait for ever.
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(rt.Find("still-here"), nullptr);
}

TEST(SceneTest, ReparentingIntoAnotherSceneMovesOwnership) {
    Runtime rt;
    GameObject* root = GameObject::Create("root");
    rt.scenes().DontDestroyOnLoad(root);
    GameObject* loose = GameObject::Create("loose");
    EXPECT_EQ(loose->scene(), &rt.scenes().activeScene());
    loose->transform().SetParent(&root->transform());
    EXPECT_EQ(loose->scene(), &rt.scenes().persistentScene());
    // A scene may have no build function; it simply starts out empty.
    rt.scenes().Register(1, "transit", nullptr);
    rt.scenes().LoadScene(1);
    rt.Step();
    EXPECT_NE(rt.Find("loose"), nullptr);
}
