// The fighter's effect spawner on the battle's effect pool, with the shipped effect templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "battle/auto_destroy_fx.h"
#include "battle/fx_support.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/resources/template.h"
#include "support/alloc_counter.h"
#include "support/effect_log.h"

namespace auraduel::fxtest {
namespace {

// Gathers the sprite renderers on an effect and its children, so tests can check pictures, tint,
// blending and fading. The template tests spawn shipped effects straight from the world's pool,
// while the FxSpam tests go through a bare fighter's spawner. Both then step the world and read
// the pool's counts: an instance is spawned while in use and parked once it has gone back, and
// most tests end by checking that nothing is left out.
std::vector<engine::SpriteRenderer*> Sprites(engine::Transform* node) {
    std::vector<engine::SpriteRenderer*> out;
    node->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(out, true);
    return out;
}

// Walks the JSON to any depth and keeps string values that start with "Effects/", whatever field
// holds them, so a new field naming an effect is covered without a change here. Object keys are
// not looked at, and the set drops repeats.
void CollectEffectPaths(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // rfind with start position 0 can match only at the beginning, which makes this a prefix
        // test.
        if (s.rfind("Effects/", 0) == 0) out.insert(s);
    } else if (j.is_structured()) {
        for (const auto& v : j) CollectEffectPaths(v, out);
    }
}

TEST(FxTemplates, EveryEffectTheGameNamesIsShippedAndDrawsCatalogSprites) {
    FxWorld w;
    BareFighter f;
    std::set<std::string> paths;
    for (const auto& e : std::filesystem::directory_iterator(AURADUEL_ASSETS "/CharacterInfo")) {
        // The stem drops the file extension, as LoadJson takes a resource path without one.
        auto json =
            engine::Resources::Instance().LoadJson("CharacterInfo/" + e.path().stem().string());
        ASSERT_NE(json, nullptr) << e.path();
        CollectEffectPaths(*json, paths);
    }
    // With no paths the loop below would pass without checking anything.
    ASSERT_FALSE(paths.empty());
    // The spawner's own defaults need not be named by a tuning asset, so they are added by hand. A
    // new default item on the spawner has to be added here too.
    for (const FighterEffectItem* item :
         {&f.spam->auraItem, &f.spam->chargeKiGround1Item, &f.spam->chargeKiGround2Item,
          &f.spam->tranformAuraItem, &f.spam->jumpFXItem, &f.spam->moveFXItem, &f.spam->smokeFXItem,
          &f.spam->groundSmash, &f.spam->blockFxItem}) {
        paths.insert(item->template_);
    }
    paths.insert(f.spam->ghostTemplate);

    const std::set<std::string> sprites = CatalogEffectSprites();
    ASSERT_FALSE(sprites.empty());
    // Capture begins before the templates are spawned, so a complaint while one is being built
    // fails the last check.
    engine::LogCapture log;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        auto tmpl = engine::Resources::Instance().Load<engine::Template>(path);
        ASSERT_NE(tmpl, nullptr);
        // Registered with a preload of 0, so the spawn below is what makes the instance.
        w.pool->AddNewTemplate(tmpl, 0);
        engine::Transform* fx = w.pool->SpawnTemplate(tmpl);
        ASSERT_NE(fx, nullptr);
        const auto renderers = Sprites(fx);
        EXPECT_FALSE(renderers.empty());
        for (const engine::SpriteRenderer* r : renderers) {
            if (path == f.spam->ghostTemplate) continue;  // given its sprite by the trail
            const std::string& s = r->spritePath();
            EXPECT_TRUE(sprites.count(s))
                << s << " is not an effect or skill picture of the catalog";
        }
        w.pool->DespawnObject(fx);
    }
    // Every field was read and every sprite found.
    EXPECT_EQ(log.text(), "");
}

TEST(FxTemplates, ShortEffectsGoBackByThemselvesAndKiGlowsAddLight) {
    FxWorld w;
    const std::vector<std::string> shortLived = {"Effects/hit_spark",       "Effects/hit_spark_big",
                                                 "Effects/block_spark",     "Effects/ki_ring",
                                                 "Effects/ki_muzzle_flash", "Effects/counter_burst",
                                                 "Effects/jump_dust",       "Effects/move_streak",
                                                 "Effects/smoke",           "Effects/ground_smash"};
    for (const std::string& path : shortLived) {
        SCOPED_TRACE(path);
        auto tmpl = engine::Resources::Instance().Load<engine::Template>(path);
        engine::Transform* fx = w.pool->SpawnTemplate(tmpl);
        ASSERT_NE(fx, nullptr);
        auto* life = fx->gameObject().GetComponent<AutoDestroyFX>();
        ASSERT_NE(life, nullptr);
        // Short and readable: gone within 0.6 s.
        EXPECT_LE(life->lifeTime, 0.6f);
        // Two frames beyond the lifetime allow for the expiry falling between steps.
        w.StepSeconds(life->lifeTime + 2 * kStep);
        EXPECT_FALSE(w.pool->IsSpawned(fx));
    }
    EXPECT_EQ(w.pool->spawnedCount(), 0);
    for (const char* glow :
         {"Effects/hit_spark", "Effects/ki_ring", "Effects/aura", "Effects/beam_charge_orb"}) {
        auto tmpl = engine::Resources::Instance().Load<engine::Template>(glow);
        engine::Transform* fx = w.pool->SpawnTemplate(tmpl);
        EXPECT_EQ(Sprites(fx).front()->sharedMaterial()->blendMode(), engine::BlendMode::Additive)
            << glow;
        // Given back by hand, since the list includes the aura, which does not time out.
        w.pool->DespawnObject(fx);
    }
}

TEST(FxTemplates, AShortEffectPopsAndFadesThenParksWithItsTemplateLook) {
    FxWorld w;
    auto tmpl = engine::Resources::Instance().Load<engine::Template>("Effects/jump_dust");
    engine::Transform* fx = w.pool->SpawnTemplate(tmpl);
    auto* life = fx->gameObject().GetComponent<AutoDestroyFX>();
    engine::SpriteRenderer* r = Sprites(fx).front();
    // Taken before any frame has run, so it is the template's own alpha, which need not be 1.
    const float startAlpha = r->color().a;
    EXPECT_NEAR(fx->localScale().x, life->startScale, 1e-5f);
    // Stops half way through the fade. With a lifetime of 0.4 s and a fade of 0.2 s, say, that is
    // 0.3 s, where the alpha must lie between 0 and its start.
    w.StepSeconds(life->lifeTime - life->fadeOutTime * 0.5f);
    EXPECT_GT(fx->localScale().x, life->startScale);
    EXPECT_LT(r->color().a, startAlpha);
    EXPECT_GT(r->color().a, 0.0f);
    // Another whole fade time ends half a fade beyond the lifetime, so the instance has gone back.
    w.StepSeconds(life->fadeOutTime);
    ASSERT_FALSE(w.pool->IsSpawned(fx));
    // The alpha is restored by the time the instance is parked; otherwise its next use would begin
    // nearly transparent.
    EXPECT_FLOAT_EQ(r->color().a, startAlpha);
    // Reused, it starts over.
    EXPECT_EQ(w.pool->SpawnTemplate(tmpl), fx);
    EXPECT_NEAR(fx->localScale().x, life->startScale, 1e-5f);
    EXPECT_FLOAT_EQ(r->color().a, startAlpha);
}

TEST(FxSpam, InitRegistersEveryTemplateOnceWithTheTrailPreloaded) {
    FxWorld w;
    BareFighter f;
    ASSERT_NE(f.spam->_tmpTrans, nullptr);
    EXPECT_EQ(f.spam->_trans, f.body);
    EXPECT_EQ(f.spam->_tmpTrans->gameObject().name(), "SpamEffPoint");
    EXPECT_EQ(f.spam->_tmpTrans->parent(), f.body);
    EXPECT_EQ(f.spam->effectPool.get(), w.pool);
    // Preloaded instances wait parked, so the trail can start without building them.
    EXPECT_EQ(w.pool->parkedCount("Effects/ghost_part"), FighterEffectSpam::kGhostPreload);
    EXPECT_EQ(w.pool->parkedCount("Effects/aura"), 1);
    EXPECT_EQ(w.pool->parkedCount("Effects/block_spark"), 1);
    EXPECT_EQ(w.pool->spawnedCount(), 0);
    // A second fighter, and a second registration, change nothing.
    BareFighter other;
    // The path is already registered, so the numbers asked for here are ignored and the count
    // stays at 1.
    other.spam->AddNewTemplate("Effects/aura", 5, 10);
    EXPECT_EQ(w.pool->instanceCount("Effects/aura"), 1);
    EXPECT_EQ(w.pool->instanceCount("Effects/ghost_part"), FighterEffectSpam::kGhostPreload);
}

TEST(FxSpam, AFormsEffectItemsReplaceTheTemplatesUntilAFormWithoutThem) {
    FxWorld w;
    BareFighter f;
    // Copies, because UseFormEffects overwrites the spawner's items in place.
    const FighterEffectItem templateAura = f.spam->auraItem;
    const FighterEffectItem templateMove = f.spam->moveFXItem;

    // Items left unset, such as the move effect, fall back to the template's.
    FighterEffectData boss;
    boss.auraItem = FighterEffectItem{"Effects/aura_boss", {0, -50, 0}};
    boss.groundSmash = FighterEffectItem{"", {0, -45, 0}};
    f.spam->UseFormEffects(boss);
    EXPECT_EQ(f.spam->auraItem.template_, "Effects/aura_boss");
    EXPECT_EQ(w.pool->parkedCount("Effects/aura_boss"), 1);  // registered as Init would
    EXPECT_EQ(f.spam->moveFXItem.template_, templateMove.template_);

    // Its aura is the one shown, where its offset says; the form has no ground impact at all.
    f.spam->ShowAura(true, false, engine::Color::FromBytes(255, 40, 120));
    ASSERT_EQ(f.spam->objectSpawn.size(), 1u);
    EXPECT_EQ(w.pool->TemplateKeyOf(&f.spam->objectSpawn[0]->transform()), "Effects/aura_boss");
    const engine::Vector3 body = f.body->position();
    // The offset's -50 is added to the body's height.
    EXPECT_NEAR(f.spam->objectSpawn[0]->transform().position().y, body.y - 50, 1e-4f);
    // The aura is put away before the log is made, leaving the ground impact as the one thing it
    // could record.
    f.spam->ShowAura(false, false, engine::Color::white());
    testsupport::EffectLog effects(*w.pool);
    f.spam->SpawnGroundSmashFX();
    EXPECT_EQ(effects.Total(), 0);

    // The next form names nothing: the template's items are back.
    f.spam->UseFormEffects(FighterEffectData{});
    EXPECT_EQ(f.spam->auraItem.template_, templateAura.template_);
    EXPECT_EQ(f.spam->groundSmash.template_, "Effects/ground_smash");
}

TEST(FxSpam, BodyOffsetsTurnAndMirrorWithTheBodyWorldOffsetsDoNot) {
    FxWorld w;
    BareFighter f({100, 50, 0});
    const engine::Vector3 off{20, -30, 0};
    // Body (100, 50) plus offset (20, -30) gives (120, 20) while facing right.
    EXPECT_NEAR(f.spam->CalculatorSpawnPosition(off).x, 120, 1e-4f);
    EXPECT_NEAR(f.spam->CalculatorSpawnPosition(off).y, 20, 1e-4f);
    f.FaceLeft();
    // Facing left mirrors the offset's x: 100 - 20 = 80. CalculatorSpawnPosition2 ignores facing
    // and still gives 120.
    EXPECT_NEAR(f.spam->CalculatorSpawnPosition(off).x, 80, 1e-4f);
    EXPECT_NEAR(f.spam->CalculatorSpawnPosition2(off).x, 120, 1e-4f);
    f.body->SetLocalRotation(90);  // a tilted body: the offset turns with it
    // The order shows here: (20, 0) is mirrored to (-20, 0), then a quarter turn makes it (0,
    // -20), so the point is (100, 30). Turning first and mirroring afterwards would give (100,
    // 70).
    const engine::Vector3 turned = f.spam->CalculatorSpawnPosition({20, 0, 0});
    EXPECT_NEAR(turned.x, 100, 1e-3f);
    EXPECT_NEAR(turned.y, 30, 1e-3f);  // mirrored x, then turned a quarter
    EXPECT_NEAR(f.spam->CalculatorSpawnPosition2({20, 0, 0}).y, 50, 1e-4f);
}

TEST(FxSpam, AuraShowsTintedWithGroundEffectsAndEitherHideReturnsAll) {
    // Either hide call must empty the shared list, so the same scene is run once for each.
    for (bool hideWithTransformCall : {false, true}) {
        SCOPED_TRACE(hideWithTransformCall);
        FxWorld w;
        BareFighter f({100, 50, 0});
        f.FaceLeft();
        const engine::Color ki = engine::Color::FromBytes(80, 200, 255);
        f.spam->ShowAura(true, true, ki);
        // The spawn order is fixed: the aura at 0, then the two ground effects at 1 and 2, which
        // the second argument asks for.
        ASSERT_EQ(f.spam->objectSpawn.size(), 3u);
        EXPECT_EQ(w.pool->spawnedCount(), 3);
        engine::Transform* aura = &f.spam->objectSpawn[0]->transform();
        EXPECT_EQ(aura->gameObject().name(), "aura");
        // The aura takes its offset as it stands even though the fighter faces left, while the
        // ground effect below goes through the mirrored calculation.
        const engine::Vector3 auraAt = f.body->position() + f.spam->auraItem.offset;
        EXPECT_NEAR(aura->position().x, auraAt.x, 1e-4f);
        EXPECT_NEAR(aura->position().y, auraAt.y, 1e-4f);
        for (engine::SpriteRenderer* r : Sprites(aura)) EXPECT_EQ(r->sharedMaterial()->color(), ki);
        const engine::Vector3 groundAt =
            f.spam->CalculatorSpawnPosition(f.spam->chargeKiGround1Item.offset);
        EXPECT_NEAR(f.spam->objectSpawn[1]->transform().position().x, groundAt.x, 1e-4f);
        EXPECT_EQ(f.spam->objectSpawn[2]->name(), "charge_ground_2");
        // Auras stay put and stay out.
        w.StepSeconds(3.0);
        EXPECT_EQ(w.pool->spawnedCount(), 3);

        if (hideWithTransformCall) {
            f.spam->ShowAuraTranform(false, engine::Color::white());
        } else {
            f.spam->ShowAura(false, true, engine::Color::white());
        }
        EXPECT_TRUE(f.spam->objectSpawn.empty());
        EXPECT_EQ(w.pool->spawnedCount(), 0);
    }
}

TEST(FxSpam, TransformAuraIsReturnedByTheChargeHideToo) {
    FxWorld w;
    BareFighter f;
    f.spam->ShowAuraTranform(true, engine::Color::FromBytes(255, 60, 60));
    f.spam->ShowAura(true, false, engine::Color::white());
    // One transformation aura and one charge aura, without ground effects. Both sit in
    // objectSpawn, which is why a single hide can return them together.
    EXPECT_EQ(f.spam->objectSpawn.size(), 2u);
    f.spam->ShowAura(false, true, engine::Color::white());
    EXPECT_EQ(w.pool->spawnedCount(), 0);
}

TEST(FxSpam, MoveEffectsLandWhereTheBodySaysAndGoBack) {
    FxWorld w;
    BareFighter f({-50, 0, 0});
    f.FaceLeft();
    struct Case {
        const char* name;
        std::function<void()> spawn;
        engine::Vector3 expected;
    };
    // The expected places are worked out as the list is built, which holds because the body does
    // not move before the spawns.
    const std::vector<Case> cases = {
        {"jump_dust", [&] { f.spam->SpawnJumpFX(); },
         f.spam->CalculatorSpawnPosition(f.spam->jumpFXItem.offset)},
        {"move_streak", [&] { f.spam->SpawnMoveFX(true); },
         f.spam->CalculatorSpawnPosition(f.spam->moveFXItem.offset)},
        {"smoke", [&] { f.spam->SpawnSmokeFX(); },
         f.spam->CalculatorSpawnPosition(f.spam->smokeFXItem.offset)},
        {"ground_smash", [&] { f.spam->SpawnGroundSmashFX(); },
         f.spam->CalculatorSpawnPosition2(f.spam->groundSmash.offset)},
        {"block_spark",
         [&] {
             // The caller gives a world position, so neither the body's place nor its facing
             // enters into it.
             f.spam->SpawnBlockFX({7, 8, 0});
         },
         {7, 8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new log for each case, so the total counts that case's spawn and not the earlier ones.
        testsupport::EffectLog effects(*w.pool);
        c.spawn();
        ASSERT_EQ(effects.Total(), 1);
        engine::Transform* spawned = effects.Newest()->node;
        EXPECT_EQ(spawned->gameObject().name(), c.name);
        EXPECT_NEAR(spawned->position().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(spawned->position().y, c.expected.y, 1e-4f);
    }
    // The streak of a fighter facing left is flipped; the smoke rises.
    engine::GameObject* streak = nullptr;
    engine::GameObject* smoke = nullptr;
    // Parked instances are children of the pool too, hence the check for active ones. No frame has
    // run since the spawns, so the streak and the smoke are both still out.
    for (engine::Transform* t : w.pool->transform().children()) {
        if (t->gameObject().activeInHierarchy() && t->gameObject().name() == "move_streak")
            streak = &t->gameObject();
        if (t->gameObject().activeInHierarchy() && t->gameObject().name() == "smoke")
            smoke = &t->gameObject();
    }
    ASSERT_NE(streak, nullptr);
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(Sprites(&streak->transform()).front()->flipX());
    const float smokeY = smoke->transform().position().y;
    w.Step(5);
    EXPECT_GT(smoke->transform().position().y, smokeY);
    // Covers the longest lifetime that the short effects are allowed, 0.6 s, on top of the five
    // frames already run.
    w.StepSeconds(0.6);
    EXPECT_EQ(w.pool->spawnedCount(), 0);
}

TEST(FxSpam, AMissingTemplateIsAnEmptyStandInThatStillGoesBack) {
    FxWorld w;
    BareFighter f;
    // Capture has to start before the first request, which is the one that logs.
    engine::LogCapture log;
    engine::Transform* a = f.spam->SpawnTemplate("Effects/no_such_effect");
    ASSERT_NE(a, nullptr);
    a->SetPosition({5, 6, 0});
    EXPECT_TRUE(log.Contains("Effects/no_such_effect"));
    const std::string once = log.text();
    f.spam->SpawnTemplate("Effects/no_such_effect");
    EXPECT_EQ(log.text(), once);  // logged once
    // The second request logs nothing but still gets an instance of its own.
    EXPECT_EQ(w.pool->spawnedCount(), 2);
    w.StepSeconds(FighterEffectSpam::kMissingTemplateLife + 2 * kStep);
    EXPECT_EQ(w.pool->spawnedCount(), 0);
}

TEST(FxSpam, DespawnObjectsReturnsEveryListedInstance) {
    FxWorld w;
    BareFighter f;
    std::vector<engine::Transform*> out = {f.spam->SpawnTemplate("Effects/beam_charge_orb"),
                                           f.spam->SpawnTemplate("Effects/beam_charge_orb")};
    EXPECT_NE(out[0], out[1]);
    // No time passes in this test, so the drop to zero below comes from DespawnObjects and not
    // from a lifetime running out.
    EXPECT_EQ(w.pool->spawnedCount(), 2);
    f.spam->DespawnObjects(out);
    EXPECT_EQ(w.pool->spawnedCount(), 0);
}

TEST(FxSpam, SpawningAndReturningEffectsAllocatesNothingOnceWarm) {
    FxWorld w;
    BareFighter f;
    // Callers hold their paths as strings (hit records, tuning assets).
    const std::string spark = "Effects/hit_spark";
    // Registered up front, since the spark is not one of the spawner's own items.
    f.spam->AddNewTemplate(spark, 1, 10);
    auto round = [&] {
        f.spam->ShowAura(true, true, engine::Color::white());
        for (int i = 0; i < 3; ++i) {
            f.spam->SpawnJumpFX();
            f.spam->SpawnMoveFX(i % 2 == 0);
            f.spam->SpawnSmokeFX();
            // Four frames between spawns let several copies of an effect be out together, so the
            // warm-up grows the pool to the number that later rounds need.
            w.Step(4);
        }
        f.spam->SpawnBlockFX({1, 2, 0});
        f.spam->SpawnGroundSmashFX();
        if (engine::Transform* fx = f.spam->SpawnTemplate(spark)) fx->SetPosition({3, 4, 0});
        f.spam->ShowAura(false, true, engine::Color::white());
        f.spam->ShowAuraTranform(true, engine::Color::white());
        // Thirty frames are about 0.67 s, past the 0.6 s limit of the short effects, so they are
        // parked again before the next round asks for them.
        w.Step(30);
        f.spam->ShowAuraTranform(false, engine::Color::white());
    };
    round();
    testsupport::AllocationCounter counter;
    for (int i = 0; i < 50; ++i) round();
    // Stopped before the checks, which may allocate on their own account.
    counter.Stop();
    EXPECT_EQ(counter.count(), 0);
    // Fifty-one rounds leave nothing out; an instance lost in each round would show here.
    EXPECT_EQ(w.pool->spawnedCount(), 0);
}

}  // namespace
}  // namespace auraduel::fxtest
