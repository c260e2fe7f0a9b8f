// Checks that the steady state of a battle frame's physics (every collider moving, rays and box
// overlaps, nearest and all) does not touch the heap once warmed up. Counts operator new calls
// made on this thread while counting is on.
#include <gtest/gtest.h>

#include "support/alloc_counter.h"

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/physics2d.h"

namespace engine {
namespace {

TEST(Physics2DAllocations, MovingCollidersAndQueriesDoNotAllocate) {
    Runtime rt;
    std::vector<Transform*> movers;
    std::vector<BoxCollider2D*> boxes;
    for (int i = 0; i < 40; ++i) {
        GameObject* root = GameObject::Create("fighter" + std::to_string(i));
        GameObject* body = GameObject::Create("BODY", &root->transform());
        root->SetLayer(i % 4);
        body->SetLayer(i % 4);
        auto* box = body->AddComponent<BoxCollider2D>();
        box->size = {10, 20};
        movers.push_back(&root->transform());
        boxes.push_back(box);
    }
    std::vector<RaycastHit2D> all;
    RaycastHit2D buffer[8];
    long found = 0;
    auto frame = [&](int f) {
        for (size_t i = 0; i < movers.size(); ++i) {
            const float x = static_cast<float>((f * 13 + static_cast<int>(i) * 37) % 400);
            movers[i]->SetLocalPosition({x, static_cast<float>(i % 5) * 15.0f, 0});
            movers[i]->SetLocalScale({(f + static_cast<int>(i)) % 2 ? -1.0f : 1.0f, 1, 1});
        }
        boxes[static_cast<size_t>(f) % boxes.size()]->SetEnabled(false);  // a pooled object
        boxes[static_cast<size_t>(f + 1) % boxes.size()]->SetEnabled(true);
        found += static_cast<bool>(Physics2D::Raycast({0, 30}, {1, 0}, 400, 0b0011));
        found += static_cast<bool>(Physics2D::OverlapBox({200, 30}, {80, 40}, 15, 0b0101));
        found += Physics2D::OverlapBoxAll({200, 30}, {300, 60}, 0, Physics2D::kAllLayers, all);
        found += Physics2D::OverlapBoxAll({100, 30}, {300, 60}, 30, 0b1111, buffer);
    };
    for (int f = 0; f < 200; ++f) frame(f);  // warm-up: vectors and tree reach their sizes

    found = 0;
    testsupport::AllocationCounter counter;
    for (int f = 200; f < 400; ++f) frame(f);
    counter.Stop();
    EXPECT_EQ(counter.count(), 0);
    EXPECT_GT(found, 200);  // the queries really found things
}

}  // namespace
}  // namespace engine
