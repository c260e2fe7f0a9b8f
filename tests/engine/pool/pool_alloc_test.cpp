// Once warmed up, spawning and returning pooled instances allocates nothing. The global
// operator new of this test program counts while a window is open.
#include <gtest/gtest.h>

#include "support/alloc_counter.h"

#include <filesystem>

#include "engine/core/runtime.h"
#include "engine/pool/pool_manager.h"
#include "engine/resources/resources.h"
#include "pool_test_components.h"

namespace {

using engine::Transform;

TEST(PoolAllocation, SteadyStateSpawnAndDespawnAllocateNothing) {
    pooltest::RegisterPoolTestComponents();
    engine::Resources::Instance().SetRoot(std::filesystem::path(AURADUEL_TEST_FIXTURES) / "pool");
    engine::Runtime runtime;
    runtime.SetFixedStep(1.0 / 45.0);
    engine::SpawnPool* pool = engine::PoolManager::Create("InGameEffect");
    auto plain = engine::Resources::Instance().Load<engine::Template>("Effects/Plain");
    ASSERT_NE(plain, nullptr);
    engine::GameObject* fighter = engine::GameObject::Create("Fighter");
    pool->AddNewTemplate(plain, 8);

    // One round: eight effects out, some on the fighter, half back at once, half after a delay.
    auto round = [&](int i) {
        Transform* out[8];
        for (int k = 0; k < 8; ++k) {
            out[k] = pool->SpawnTemplate(plain, {static_cast<float>(i), static_cast<float>(k), 0},
                                         static_cast<float>(k * 10),
                                         k % 2 ? &fighter->transform() : nullptr);
        }
        for (int k = 0; k < 4; ++k) pool->DespawnObject(out[k]);
        for (int k = 4; k < 8; ++k) pool->DespawnObject(out[k], 0.05f);
        runtime.RunFrames(4);  // past the delay
    };
    for (int i = 0; i < 3; ++i) round(i);  // warm-up: every container reaches its size

    {
        testsupport::AllocationCounter counter;
        for (int i = 0; i < 100; ++i) round(i);
        counter.Stop();
        EXPECT_EQ(counter.count(), 0);
    }

    // The window does count: a spawn that has to make an instance allocates.
    {
        testsupport::AllocationCounter counter;
        for (int k = 0; k < 9; ++k) pool->SpawnTemplate(plain);
        counter.Stop();
        EXPECT_GT(counter.count(), 0);
    }

    // And the hooks did run in the measured rounds.
    int spawned = 0;
    for (Transform* child : pool->transform().children())
        spawned += child->gameObject().GetComponent<pooltest::CountingProbe>()->spawned;
    EXPECT_GE(spawned, 800);
    engine::Resources::Instance().SetRoot({});
}

}  // namespace
