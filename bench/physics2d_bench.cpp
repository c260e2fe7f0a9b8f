// A battle-sized broadphase: 40 boxes (fighter bodies, hurt and attack boxes, skill objects) that
// all move every frame, then one ray cast and one box overlap, as an attack lunge and an attack
// box check do.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/physics2d.h"

namespace {

using engine::BoxCollider2D;
using engine::GameObject;
using engine::Physics2D;
using engine::Transform;

// rt comes first so that it is built before the constructor body, which creates objects without
// naming a runtime.
struct Scene {
    engine::Runtime rt;
    std::vector<Transform*> roots;

    explicit Scene(int count) {
        for (int i = 0; i < count; ++i) {
            GameObject* root = GameObject::Create("obj" + std::to_string(i));
            GameObject* body = GameObject::Create("BODY", &root->transform());
            // With 40 objects, layers 0 to 3 hold seven boxes each and layers 4 and 5 hold six.
            // The ray's mask and the overlap's mask below share no bit, so the two queries test
            // different boxes.
            body->SetLayer(i % 6);
            body->transform().SetLocalRotation(static_cast<float>(i % 3) * 10.0f);
            auto* box = body->AddComponent<BoxCollider2D>();
            box->size = {20.0f + static_cast<float>(i % 4) * 10.0f, 40.0f};
            box->offset = {5.0f, 0.0f};
            root->transform().SetLocalPosition(
                {static_cast<float>(i * 23 % 600), static_cast<float>(i * 17 % 300), 0});
            roots.push_back(&root->transform());
        }
    }
    // Moves only the roots; the colliders sit on the children and follow through the hierarchy. x
    // is worked out from the frame number, not added up: object 10 at frame 60 stands at (230 +
    // 420) % 600 = 50.
    void Move(int frame) {
        for (size_t i = 0; i < roots.size(); ++i) {
            engine::Vector3 p = roots[i]->localPosition();
            p.x = static_cast<float>((static_cast<int>(i) * 23 + frame * 7) % 600);
            roots[i]->SetLocalPosition(p);
            // Every 30 frames each object turns round, neighbours facing opposite ways. The
            // negative scale also mirrors the box's offset of 5.
            roots[i]->SetLocalScale({(frame / 30 + static_cast<int>(i)) % 2 ? -1.0f : 1.0f, 1, 1});
        }
    }
};

void BM_MovingRayAndOverlap(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        scene.Move(frame++);
        auto ray = Physics2D::Raycast({0, 150}, {1, 0.1f}, 600, 0b000111);
        auto box = Physics2D::OverlapBox({300, 150}, {60, 40}, 20, 0b111000);
        benchmark::DoNotOptimize(ray);
        benchmark::DoNotOptimize(box);
    }
}
BENCHMARK(BM_MovingRayAndOverlap)->Arg(40);

// The same two queries with nothing moved in between, so the gap to the moving benchmark is the
// price of the moves and of what they make the queries redo.
void BM_StillRayAndOverlap(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto ray = Physics2D::Raycast({0, 150}, {1, 0.1f}, 600, 0b000111);
        auto box = Physics2D::OverlapBox({300, 150}, {60, 40}, 20, 0b111000);
        benchmark::DoNotOptimize(ray);
        benchmark::DoNotOptimize(box);
    }
}
BENCHMARK(BM_StillRayAndOverlap)->Arg(40);

void BM_OverlapBoxAll(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    // Kept outside the loop so that its storage can be reused from one query to the next.
    std::vector<engine::RaycastHit2D> hits;
    int frame = 0;
    for (auto _ : state) {
        scene.Move(frame++);
        benchmark::DoNotOptimize(
            Physics2D::OverlapBoxAll({300, 150}, {2000, 60}, 0, Physics2D::kAllLayers, hits));
    }
}
BENCHMARK(BM_OverlapBoxAll)->Arg(40);

}  // namespace
