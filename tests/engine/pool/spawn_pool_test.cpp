// Spawn pools: preloading, spawn and despawn, reuse, delayed returns, notifications, ownership.
#include "engine/pool/spawn_pool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/pool/pool_manager.h"
#include "engine/resources/resources.h"
#include "pool_test_components.h"

using engine::GameObject;
using engine::LogCapture;
using engine::PoolManager;
using engine::Resources;
using engine::SpawnPool;
using engine::Template;
using engine::Transform;
using engine::Vector3;
using pooltest::Events;

namespace {

// Positions pass through parent transforms in floating point, so they are compared within a
// tolerance and not exactly.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Each test gets its own runtime and pool. The pool is held by a plain pointer that owns nothing,
// while the two templates are shared. Members go in reverse order, so the templates are released
// before the runtime.
class PoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Registration and the root come before the loads: the templates are looked up below that
        // root, and their components by registered name.
        pooltest::RegisterPoolTestComponents();
        Resources::Instance().SetRoot(std::filesystem::path(AURADUEL_TEST_FIXTURES) / "pool");
        // A step of a tenth of a second turns delays into frame counts: RunFrames(2) is 0.2 s.
        runtime_.SetFixedStep(0.1);
        pool_ = PoolManager::Create("InGameEffect");
        spark_ = Resources::Instance().Load<Template>("Effects/Spark");
        blast_ = Resources::Instance().Load<Template>("Effects/Blast");
        ASSERT_NE(spark_, nullptr);
        ASSERT_NE(blast_, nullptr);
        // The list is shared by all tests in the program, so entries from an earlier one would
        // spoil the comparisons.
        Events().clear();
    }
    void TearDown() override { Resources::Instance().SetRoot({}); }

    engine::Runtime runtime_;
    SpawnPool* pool_ = nullptr;
    std::shared_ptr<const Template> spark_;
    std::shared_ptr<const Template> blast_;
};

TEST_F(PoolTest, PreloadMakesSleepingInstancesUnderTheRoot) {
    EXPECT_TRUE(pool_->AddNewTemplate(spark_, 3));
    EXPECT_EQ(pool_->instanceCount("Effects/Spark"), 3);
    EXPECT_EQ(pool_->parkedCount("Effects/Spark"), 3);
    EXPECT_EQ(pool_->spawnedCount(), 0);
    const Transform& root = pool_->transform();
    ASSERT_EQ(root.childCount(), 3);
    for (Transform* child : root.children()) {
        EXPECT_EQ(child->gameObject().name(), "Spark");
        EXPECT_FALSE(child->gameObject().activeInHierarchy());
    }
    EXPECT_TRUE(Events().empty());  // nothing woke
    // The same template again is not registered twice and makes no more instances.
    EXPECT_FALSE(pool_->AddNewTemplate(spark_, 5));
    // Registering by path meets the same entry as registering by template: the count of 5 is
    // ignored and the 3 instances stay.
    EXPECT_FALSE(pool_->AddNewTemplate("Effects/Spark", 5));
    EXPECT_EQ(pool_->instanceCount("Effects/Spark"), 3);
}

TEST_F(PoolTest, SpawnActivatesPlacesThenNotifiesEveryComponent) {
    pool_->AddNewTemplate(spark_, 1);
    Transform* t = pool_->SpawnTemplate(spark_, {3, 4, 0}, 30.0f);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->gameObject().activeInHierarchy());
    EXPECT_EQ(t->parent(), &pool_->transform());
    ExpectNear(t->position(), {3, 4, 0});
    EXPECT_FLOAT_EQ(t->rotation(), 30.0f);
    EXPECT_TRUE(pool_->IsSpawned(t));
    // Each entry starts with the id of its probe. Probes 1 and 2 wake and enable one after the
    // other, and no spawn notice comes before both are done. Probe 3 has no wake or enable entry,
    // because its object is inactive.
    const std::vector<std::string> expected = {
        "1 awake",
        "1 enable",
        "2 awake",
        "2 enable",
        "1 spawned:active:InGameEffect",
        "2 spawned:active:InGameEffect",
        "3 spawned:inactive:InGameEffect",  // inactive children hear it too
    };
    EXPECT_EQ(Events(), expected);
}

TEST_F(PoolTest, DespawnNotifiesWhileActiveThenParksForReuse) {
    Transform* first = pool_->SpawnTemplate(spark_, {1, 1, 0}, 0.0f);
    ASSERT_NE(first, nullptr);
    // The serial names one spawn, not the instance: it is nonzero while the instance is out, 0
    // once it is parked, and different the next time it goes out.
    const uint64_t firstSpawn = pool_->SpawnSerial(first);
    EXPECT_NE(firstSpawn, 0u);
    Events().clear();
    EXPECT_TRUE(pool_->DespawnObject(first));
    // All return notices come before the first disable, so a hook still finds its object as it was
    // in play. Probe 3 was not enabled, so it has a notice but no disable entry.
    const std::vector<std::string> expected = {
        "1 despawned:active:InGameEffect", "2 despawned:active:InGameEffect",
        "3 despawned:inactive:InGameEffect", "1 disable", "2 disable"};
    EXPECT_EQ(Events(), expected);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(first->parent(), &pool_->transform());
    EXPECT_FALSE(pool_->IsSpawned(first));
    EXPECT_EQ(pool_->SpawnSerial(first), 0u);

    Events().clear();
    Transform* again = pool_->SpawnTemplate(spark_, {2, 2, 0}, 0.0f);
    EXPECT_EQ(again, first);  // reused, not made anew
    // The same instance, but another spawn: a keeper of the first spawn can tell.
    EXPECT_NE(pool_->SpawnSerial(again), 0u);
    EXPECT_NE(pool_->SpawnSerial(again), firstSpawn);
    EXPECT_EQ(pool_->instanceCount("Effects/Spark"), 1);
    // A reused instance goes through OnEnable again but not Awake. State that must be fresh for
    // each spawn therefore cannot rely on Awake.
    EXPECT_EQ(Events().front(), "1 enable");  // no second Awake
}

TEST_F(PoolTest, SpawnUnderAParentUsesWorldPoseAndTemplateScale) {
    GameObject* fighter = GameObject::Create("Fighter");
    fighter->transform().SetLocalPosition({10, 0, 0});
    // The parent is mirrored and stands at x 10, so world and local poses differ: to stand at
    // world x 12 the child needs local x -2, since 10 + (-1)(-2) = 12.
    fighter->transform().SetLocalScale({-1, 1, 1});
    Transform* t = pool_->SpawnTemplate(spark_, {12, 3, 0}, 0.0f, &fighter->transform());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->parent(), &fighter->transform());
    ExpectNear(t->position(), {12, 3, 0});
    // The pose is given in world space, but the scale is the template's own local scale. It is not
    // corrected for the parent, whose mirroring still applies.
    ExpectNear(t->localScale(), {0.5f, 0.5f, 1});
    t->SetLocalScale({5, 5, 5});  // an explosion swell, say
    pool_->DespawnObject(t);
    EXPECT_EQ(t->parent(), &pool_->transform());
    Transform* again = pool_->SpawnTemplate(spark_);
    ASSERT_EQ(again, t);
    // The scale of 5 left by the last user is gone: spawning sets the template's scale again.
    ExpectNear(again->localScale(), {0.5f, 0.5f, 1});
    // Without a pose the instance takes the template's own local pose under the root.
    Transform* blast = pool_->SpawnTemplate(blast_);
    ExpectNear(blast->localPosition(), {0, 0, 1});
    EXPECT_FLOAT_EQ(blast->localRotation(), 15.0f);
}

TEST_F(PoolTest, UnregisteredTemplateIsRegisteredOnTheSpot) {
    LogCapture log;
    EXPECT_FALSE(pool_->HasTemplate("Effects/Blast"));
    Transform* t = pool_->SpawnTemplate(blast_, {0, 0, 0}, 0.0f);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(pool_->HasTemplate("Effects/Blast"));
    EXPECT_TRUE(log.Contains("[Pool InGameEffect] Template 'Effects/Blast' was not registered"))
        << log.text();
    // The spawn has already registered the template, so this is refused like any repeated
    // registration.
    EXPECT_FALSE(pool_->AddNewTemplate(blast_, 2));
}

TEST_F(PoolTest, ReturningTwiceOrReturningAStrangerChangesNothing) {
    Transform* t = pool_->SpawnTemplate(spark_, {0, 0, 0}, 0.0f);
    ASSERT_TRUE(pool_->DespawnObject(t));
    Events().clear();
    EXPECT_FALSE(pool_->DespawnObject(t));
    // The delayed form also looks at the instance when it is called: a parked one gets false at
    // once.
    EXPECT_FALSE(pool_->DespawnObject(t, 1.0f));
    EXPECT_TRUE(Events().empty());
    // An instance parked twice could be handed to two callers at the same time.
    EXPECT_EQ(pool_->parkedCount("Effects/Spark"), 1);  // parked once, not twice

    LogCapture log;
    GameObject* stranger = GameObject::Create("Stranger");
    EXPECT_FALSE(pool_->DespawnObject(stranger));
    EXPECT_TRUE(log.Contains("'Stranger' is not an instance of this pool")) << log.text();
    EXPECT_TRUE(stranger->activeSelf());
    // The cast picks an overload, since a bare nullptr would fit the GameObject pointer taken
    // above as well.
    EXPECT_FALSE(pool_->DespawnObject(static_cast<Transform*>(nullptr)));
    EXPECT_EQ(pool_->SpawnTemplate(nullptr), nullptr);
}

TEST_F(PoolTest, DelayedReturnFollowsTheFrameClock) {
    Transform* t = pool_->SpawnTemplate(spark_, {0, 0, 0}, 0.0f);
    // The delay runs out between two frames: at 0.2 s the instance is still out, and the step to
    // 0.3 s is the first at or past 0.25 s.
    ASSERT_TRUE(pool_->DespawnObject(t, 0.25f));
    runtime_.RunFrames(2);  // 0.2 s
    EXPECT_TRUE(pool_->IsSpawned(t));
    runtime_.Step();  // 0.3 s
    EXPECT_FALSE(pool_->IsSpawned(t));
    EXPECT_FALSE(t->gameObject().activeSelf());
    // A zero delay returns at once.
    Transform* u = pool_->SpawnTemplate(spark_, {0, 0, 0}, 0.0f);
    EXPECT_TRUE(pool_->DespawnObject(u, 0.0f));
    EXPECT_FALSE(pool_->IsSpawned(u));
}

TEST_F(PoolTest, RespawningCancelsAPendingReturn) {
    Transform* t = pool_->SpawnTemplate(spark_, {0, 0, 0}, 0.0f);
    // This return is due at 0.15 s, but the immediate one below ends the spawn first. The same
    // instance then goes out again, and five steps, 0.5 s, run well past the old due time. A
    // request tied to the instance alone would pull the new spawn back.
    pool_->DespawnObject(t, 0.15f);
    pool_->DespawnObject(t);
    Transform* again = pool_->SpawnTemplate(spark_, {0, 0, 0}, 0.0f);
    ASSERT_EQ(again, t);
    runtime_.RunFrames(5);
    EXPECT_TRUE(pool_->IsSpawned(again));  // the old request belonged to the earlier spawn
}

TEST_F(PoolTest, DespawnObjectsReturnsEverything) {
    GameObject* fighter = GameObject::Create("Fighter");
    Transform* a = pool_->SpawnTemplate(spark_, {0, 0, 0}, 0.0f);
    Transform* b = pool_->SpawnTemplate(blast_, {0, 0, 0}, 0.0f, &fighter->transform());
    Transform* c = pool_->SpawnTemplate(spark_, {0, 0, 0}, 0.0f);
    pool_->DespawnObject(c);
    // Three went out and c came back, which leaves a and b. The one under the fighter counts like
    // the one under the root.
    EXPECT_EQ(pool_->spawnedCount(), 2);
    // The blast's return hook spawns during this call, so the set of spawned instances changes
    // while they are being returned.
    pool_->DespawnObjects();
    EXPECT_FALSE(pool_->IsSpawned(b));
    EXPECT_EQ(b->parent(), &pool_->transform());
    // The blast's return spawned its hit effect (reusing a parked spark), which stays out: only
    // what was out when the call began goes back.
    Transform* fx = b->gameObject().GetComponent<pooltest::HitFxOnReturn>()->spawnedFx;
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(pool_->IsSpawned(fx));
    EXPECT_EQ(pool_->spawnedCount(), 1);
    // c was parked before the call, and a is parked too if it goes back before the blast. Which
    // spark the hook reuses depends on that order, so either is accepted.
    EXPECT_TRUE(fx == a || fx == c);
}

TEST_F(PoolTest, AReturnHookMaySpawnFromThePool) {
    Transform* blast = pool_->SpawnTemplate(blast_, {7, 1, 0}, 0.0f);
    ASSERT_NE(blast, nullptr);
    ASSERT_TRUE(pool_->DespawnObject(blast));
    auto* hook = blast->gameObject().GetComponent<pooltest::HitFxOnReturn>();
    ASSERT_NE(hook, nullptr);
    ASSERT_NE(hook->spawnedFx, nullptr);
    EXPECT_TRUE(pool_->IsSpawned(hook->spawnedFx));
    // The hook reads the blast's position during the return, so the blast must still be where it
    // was spawned when the hook is called.
    ExpectNear(hook->spawnedFx->position(), {7, 1, 0});
    EXPECT_FALSE(pool_->IsSpawned(blast));
}

TEST_F(PoolTest, AnInstanceDestroyedByTheGameIsReplaced) {
    Transform* t = pool_->SpawnTemplate(spark_, {0, 0, 0}, 0.0f);
    // The Ref turns false when its object is gone, where a plain pointer such as t would dangle.
    engine::Ref<GameObject> first(&t->gameObject());
    engine::Destroy(&t->gameObject());
    runtime_.Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(pool_->spawnedCount(), 0);
    // The pool forgets a destroyed instance entirely: it counts neither as out nor as made, so the
    // next spawn cannot hand out a dead object.
    EXPECT_EQ(pool_->instanceCount("Effects/Spark"), 0);
    Transform* next = pool_->SpawnTemplate(spark_, {0, 0, 0}, 0.0f);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->gameObject().activeInHierarchy());
}

TEST_F(PoolTest, PoolsAreFoundByNameWhileTheyLive) {
    EXPECT_EQ(PoolManager::Get("InGameEffect"), pool_);
    // The object's name has "Pool" added, but lookups use the bare name given to Create.
    EXPECT_EQ(pool_->gameObject().name(), "InGameEffectPool");
    LogCapture log;
    EXPECT_EQ(PoolManager::Get("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("No pool named 'Nope'")) << log.text();

    GameObject* fighter = GameObject::Create("Fighter");
    Transform* outside = pool_->SpawnTemplate(spark_, {0, 0, 0}, 0.0f, &fighter->transform());
    engine::Ref<GameObject> outsideRef(&outside->gameObject());
    engine::Destroy(pool_);  // the component alone: its instances go with it
    runtime_.Step();
    EXPECT_EQ(PoolManager::Find("InGameEffect"), nullptr);
    // This instance hung under the fighter, not under the pool, and still goes with the pool that
    // made it. The fighter itself stays.
    EXPECT_FALSE(outsideRef);
    EXPECT_TRUE(fighter->IsAlive());
}

TEST(PoolScene, ThePoolDiesWithItsScene) {
    pooltest::RegisterPoolTestComponents();
    Resources::Instance().SetRoot(std::filesystem::path(AURADUEL_TEST_FIXTURES) / "pool");
    engine::Runtime runtime;
    // Declared outside the scene builder so that it can be checked after the scene is gone. It is
    // declared after the runtime, so it is destroyed first.
    engine::Ref<GameObject> instance;
    runtime.scenes().Register(3, "Battle", [&](engine::Scene&) {
        SpawnPool* pool = PoolManager::Create("InGameEffect");
        GameObject* fighter = GameObject::Create("Fighter");
        Transform* t = pool->SpawnTemplate(Resources::Instance().Load<Template>("Effects/Spark"),
                                           {0, 0, 0}, 0.0f, &fighter->transform());
        instance = &t->gameObject();
    });
    // A scene without a builder is enough here: it serves as somewhere to go, so that the battle
    // scene is left.
    runtime.scenes().Register(2, "Menu", nullptr);
    runtime.scenes().LoadScene(3);
    runtime.Step();
    ASSERT_NE(PoolManager::Find("InGameEffect"), nullptr);
    ASSERT_TRUE(instance);
    // Nobody returns the instance or destroys the pool by hand. Changing the scene must take both
    // away, the instance under the fighter included.
    runtime.scenes().LoadScene(2);
    runtime.Step();
    EXPECT_EQ(PoolManager::Find("InGameEffect"), nullptr);
    EXPECT_FALSE(instance);
    Resources::Instance().SetRoot({});
}

}  // namespace
