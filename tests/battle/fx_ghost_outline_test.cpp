// The after-image trail and the outline of a fighter's rig sprites.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/fx_support.h"
#include "engine/render/material.h"
#include "support/alloc_counter.h"

namespace auraduel::fxtest {
namespace {

// Trail parts out now, from the pool's root.
std::vector<engine::SpriteRenderer*> LiveParts(FxWorld& w) {
    std::vector<engine::SpriteRenderer*> out;
    for (engine::Transform* t : w.pool->transform().children()) {
        if (t->gameObject().activeInHierarchy() && t->gameObject().name() == "ghost_part")
            out.push_back(t->gameObject().GetComponent<engine::SpriteRenderer>());
    }
    return out;
}

// Snapshots taken so far: the parts of one snapshot share its number, counted from 1.
uint32_t Snapshots(const BareFighter& f) {
    return f.ghost->ghostList.empty() ? 0u : f.ghost->ghostList.back().snapshot;
}

TEST(FxGhost, TrailSnapshotsTheBodySpritesEveryThirdFrameAndEachPartLivesFifteen) {
    FxWorld w;
    BareFighter f;
    w.Step();  // the trail starts
    f.ghost->RunGhostFx({1.0f, 0.8f, 0.2f, 0.6f});
    w.Step();
    // One snapshot: the two body sprites, not the additive glow.
    ASSERT_EQ(f.ghost->ghostList.size(), 2u);
    EXPECT_EQ(w.pool->spawnedCount(), 2);
    const auto parts = LiveParts(w);
    ASSERT_EQ(parts.size(), 2u);
    for (engine::SpriteRenderer* p : parts) {
        EXPECT_TRUE(p->sprite() == f.torso->sprite() || p->sprite() == f.arm->sprite());
        // Behind the whole body, relative order kept.
        EXPECT_LT(p->sortingOrder(), f.glow->sortingOrder());
    }
    w.Step(2);
    EXPECT_EQ(Snapshots(f), 1u);
    w.Step();
    EXPECT_EQ(Snapshots(f), 2u);
    // Parts of the first snapshot go back 15 frames after it.
    w.Step(11);
    EXPECT_EQ(Snapshots(f), 5u);
    EXPECT_EQ(f.ghost->ghostList.size(), 10u);
    w.Step();
    EXPECT_EQ(Snapshots(f), 6u);
    EXPECT_EQ(f.ghost->ghostList.size(), 10u);  // five snapshots live: one new, one gone
    EXPECT_EQ(w.pool->spawnedCount(), 10);
}

TEST(FxGhost, TheNewestSnapshotIsStrongestAndTheOldestTransparent) {
    FxWorld w;
    BareFighter f;
    w.Step();
    f.ghost->RunGhostFx({0.2f, 0.4f, 1.0f, 0.8f});
    w.Step(10);  // four snapshots (frames 1, 4, 7, 10)
    const auto& list = f.ghost->ghostList;
    ASSERT_EQ(list.size(), 8u);
    const float expected[4] = {0.0f, 0.2f, 0.4f, 0.6f};  // oldest first: 0.8 x (0..3) / 4
    for (size_t i = 0; i < list.size(); ++i) {
        const engine::Color c = list[i].renderer->color();
        EXPECT_NEAR(c.a, expected[i / 2], 1e-5f) << i;
        EXPECT_FLOAT_EQ(c.b, 1.0f);
    }
    // Stopped, the parts keep their colours and live out their frames.
    f.ghost->StopGhostFx();
    const float newest = list.back().renderer->color().a;
    w.Step(3);
    EXPECT_EQ(Snapshots(f), 4u);
    EXPECT_FLOAT_EQ(list.back().renderer->color().a, newest);
    w.Step(15);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(w.pool->spawnedCount(), 0);
}

TEST(FxGhost, AFighterFacingLeftLeavesMirroredPartsOnTheSprites) {
    FxWorld w;
    BareFighter f({100, 50, 0});
    f.FaceLeft();
    f.body->SetLocalRotation(30);
    w.Step();
    f.ghost->RunGhostFx(engine::Color::white());
    w.Step();
    ASSERT_EQ(f.ghost->ghostList.size(), 2u);
    for (const GhostEffect::GhostPart& part : f.ghost->ghostList) {
        const engine::Transform& t = part.node->transform();
        const engine::SpriteRenderer* body =
            part.renderer->sprite() == f.arm->sprite() ? f.arm : f.torso;
        EXPECT_LT(t.lossyScale().x, 0.0f);
        // The same world picture: every corner of the sprite lands on the same point.
        for (engine::Vector3 corner : {engine::Vector3{1, 0, 0}, engine::Vector3{0, 1, 0}}) {
            const engine::Vector3 a = t.TransformPoint(corner);
            const engine::Vector3 b = body->transform().TransformPoint(corner);
            EXPECT_NEAR(a.x, b.x, 1e-3f);
            EXPECT_NEAR(a.y, b.y, 1e-3f);
        }
    }
}

TEST(FxGhost, SortingOrderMovesTheWholeBodyKeepingItsLayering) {
    FxWorld w;
    BareFighter f;
    f.ghost->SetSprSortingOrder(0);
    EXPECT_EQ(f.glow->sortingOrder(), 0);
    EXPECT_EQ(f.torso->sortingOrder(), 10);
    EXPECT_EQ(f.arm->sortingOrder(), 13);
    f.ghost->SetSprSortingOrder(2);
    EXPECT_EQ(f.glow->sortingOrder(), 2);
    EXPECT_EQ(f.arm->sortingOrder(), 15);
}

TEST(FxGhost, ARunningTrailAllocatesNothingOnceWarm) {
    FxWorld w;
    BareFighter f;
    w.Step();
    auto burst = [&] {
        f.ghost->RunGhostFx({1, 1, 1, 0.5f});
        w.Step(20);
        f.ghost->StopGhostFx();
        w.Step(16);
    };
    burst();
    testsupport::AllocationCounter counter;
    for (int i = 0; i < 20; ++i) burst();
    counter.Stop();
    EXPECT_EQ(counter.count(), 0);
    EXPECT_EQ(w.pool->spawnedCount(), 0);
}

TEST(FxOutline, OutlineCopiesSitBehindTheBodyInTheColourAndGoAwayWhenDisabled) {
    FxWorld w;
    BareFighter f;
    const auto torsoMaterial = f.torso->sharedMaterial();
    const engine::Color gold = engine::Color::FromBytes(255, 176, 0);
    f.outline->SetOutlineColor(gold);
    // The two body sprites, not the glow.
    ASSERT_EQ(f.outline->copyCount(), 2u);
    std::vector<engine::SpriteRenderer*> all;
    f.root->GetComponentsInChildren<engine::SpriteRenderer>(all);
    std::vector<engine::SpriteRenderer*> copies;
    for (engine::SpriteRenderer* r : all) {
        if (CharacterOutline::IsOutlineCopy(r)) copies.push_back(r);
    }
    ASSERT_EQ(copies.size(), 2u);
    for (engine::SpriteRenderer* c : copies) {
        const engine::SpriteRenderer* body =
            c->transform().parent() == &f.torso->transform() ? f.torso : f.arm;
        EXPECT_EQ(c->sprite(), body->sprite());
        EXPECT_EQ(c->sharedMaterial()->shader(), engine::MaterialShader::Outline);
        EXPECT_EQ(c->sharedMaterial()->color(), gold);
        EXPECT_LT(c->sortingOrder(), std::min(f.torso->sortingOrder(), f.arm->sortingOrder()));
    }
    EXPECT_EQ(f.torso->sharedMaterial(), torsoMaterial);
    // They follow the body: a new drawing order and a flipped arm.
    f.ghost->SetSprSortingOrder(-30);
    f.arm->SetFlipX(true);
    w.Step();
    for (engine::SpriteRenderer* c : copies)
        EXPECT_EQ(c->sortingOrder(), f.torso->sortingOrder() - 1);
    EXPECT_TRUE(std::any_of(copies.begin(), copies.end(),
                            [](engine::SpriteRenderer* c) { return c->flipX(); }));

    for (engine::SpriteRenderer* c : copies) EXPECT_TRUE(c->gameObject().activeInHierarchy());
    f.outline->DisableOutline();
    for (engine::SpriteRenderer* c : copies) EXPECT_FALSE(c->gameObject().activeInHierarchy());
    EXPECT_EQ(f.torso->sharedMaterial(), torsoMaterial);

    // Shown again in another colour, with the same copies.
    const engine::Color red = engine::Color::FromBytes(255, 40, 40);
    f.outline->SetOutlineColor(red);
    EXPECT_EQ(f.outline->copyCount(), 2u);
    for (engine::SpriteRenderer* c : copies) {
        EXPECT_TRUE(c->gameObject().activeInHierarchy());
        EXPECT_EQ(c->sharedMaterial()->color(), red);
    }
}

TEST(FxOutline, TheTrailIgnoresTheOutlineCopies) {
    FxWorld w;
    BareFighter f;
    f.outline->SetOutlineColor(engine::Color::white());
    w.Step();
    f.ghost->RunGhostFx(engine::Color::white());
    w.Step();
    EXPECT_EQ(f.ghost->ghostList.size(), 2u);
}

TEST(FxFlash, AStruckFighterBlazesUpOverEachPartAndFadesBack) {
    FxWorld w;
    BareFighter f;
    w.Step();  // started: the copies wait, hidden, so the first blow allocates nothing
    std::vector<engine::SpriteRenderer*> all;
    const auto flashCopies = [&] {
        all.clear();
        f.root->GetComponentsInChildren<engine::SpriteRenderer>(all, true);
        std::vector<engine::SpriteRenderer*> out;
        for (engine::SpriteRenderer* r : all) {
            if (r->gameObject().name() == HitFlash::kCopyName) out.push_back(r);
        }
        return out;
    };
    ASSERT_EQ(flashCopies().size(), 2u) << "the two body sprites, not the glow";
    for (engine::SpriteRenderer* c : flashCopies())
        EXPECT_FALSE(c->gameObject().activeInHierarchy());

    testsupport::AllocationCounter counter;
    f.flash->Flash(0.14f);
    counter.Stop();
    EXPECT_EQ(counter.count(), 0);
    float last = f.flash->currentAlpha();
    EXPECT_NEAR(last, f.flash->strength, 1e-5f);
    for (engine::SpriteRenderer* c : flashCopies()) {
        EXPECT_TRUE(c->gameObject().activeInHierarchy());
        EXPECT_EQ(c->sharedMaterial()->blendMode(), engine::BlendMode::Additive);
        const engine::SpriteRenderer* body =
            c->transform().parent() == &f.torso->transform() ? f.torso : f.arm;
        EXPECT_EQ(c->sprite(), body->sprite());
        // Over its own part, not over the parts in front of it.
        EXPECT_EQ(c->sortingOrder(), body->sortingOrder());
    }
    // Fades frame by frame, then the copies go.
    for (int i = 0; i < 5; ++i) {
        w.Step();
        EXPECT_LT(f.flash->currentAlpha(), last);
        last = f.flash->currentAlpha();
    }
    w.StepSeconds(0.1);
    EXPECT_FALSE(f.flash->flashing());
    for (engine::SpriteRenderer* c : flashCopies())
        EXPECT_FALSE(c->gameObject().activeInHierarchy());
    // The trail and the outline leave the flash's copies alone.
    f.outline->SetOutlineColor(engine::Color::white());
    EXPECT_EQ(f.outline->copyCount(), 2u);
}

}  // namespace
}  // namespace auraduel::fxtest
