// Shipped fighters in the fighter harness: a landed punch shows its spark from the effect pool
// and sounds its hit through the attacker's audio handle; charging shows the aura and the loop.
#include <gtest/gtest.h>

#include "battle/fx_support.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "fighter/character_info.h"
#include "fighter/fighter_harness.h"
#include "services/data_manager.h"
#include "support/effect_log.h"

namespace auraduel::testing {
namespace {

FighterHarness::Options Shipped() {
    FighterHarness::Options o;
    o.resourceRoot = AURADUEL_ASSETS;
    o.playerInfo = "ryvan";
    o.npcInfo = "mireth";
    o.p1Spawn = {-30.0f, FighterHarness::kGroundY, 0.0f};
    o.p2Spawn = {30.0f, FighterHarness::kGroundY, 0.0f};
    // Both tests check that sources are playing, so sound is switched on explicitly through this
    // hook.
    o.beforeFighters = [](FighterHarness&) { DataManager::I()->SetIsSoundOn(true); };
    return o;
}

// Gives null when the fighter has no audio handle, the handle has no such sound, or the sound
// holds no source. The pointer is borrowed from the sound, so callers check it and don't free it.
engine::AudioSource* SourceOf(BaseCharacter* f, SoundIndex index) {
    Sound* s = f->audioHandle ? f->audioHandle->FindSound(index) : nullptr;
    return s ? s->source.get() : nullptr;
}

TEST(FxFighterScenario, ALandedPunchShowsItsSparkAndSoundsItsHit) {
    // Declared before the harness so that it is destroyed after it, since locals go in reverse
    // order.
    engine::AudioDevice device;
    FighterHarness h(Shipped());
    engine::SpawnPool* pool = engine::PoolManager::Find(GameConfig::EFFECT_POOL_NAME);
    ASSERT_NE(pool, nullptr);
    h.Step(2);
    const int hp = h.npc->HP();
    testsupport::EffectLog effects(*pool);
    h.pad->SetButton("ATK", true);
    int frames = 0;
    // Stops on the first frame the HP changes, so the spark and the sound are examined right at
    // the blow.
    while (static_cast<int>(h.npc->HP()) == hp && frames < 45) {
        h.Step();
        effects.Look();
        ++frames;
    }
    h.pad->SetButton("ATK", false);
    // The loop also ends on a rise in HP or after 45 frames; only a drop counts as a landed punch.
    ASSERT_LT(static_cast<int>(h.npc->HP()), hp) << "the punch did not land in a second";

    const testsupport::SpawnedEffect* newest = effects.Newest();
    ASSERT_NE(newest, nullptr);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and any suffix passes.
    EXPECT_EQ(newest->key.rfind("Effects/hit_spark", 0), 0u) << newest->key;
    engine::Transform* spark = newest->node;
    EXPECT_TRUE(pool->IsSpawned(spark));
    // Between the two fighters, at the height of the punch.
    EXPECT_GT(spark->position().x, h.player->transform().position().x);
    // The margin lets the spark sit past the target's centre: with the npc at its spawn x of 30,
    // anything below 70 passes.
    EXPECT_LT(spark->position().x, h.npc->transform().position().x + 40.0f);

    const HitData* hit = h.player->GetHitData(h.player->currentHitDataIndex);
    ASSERT_NE(hit, nullptr);
    engine::AudioSource* sound = SourceOf(h.player, hit->hitSound);
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_NE(sound->clip, nullptr);

    h.Step(30);
    EXPECT_FALSE(pool->IsSpawned(spark));
}

TEST(FxFighterScenario, ChargingShowsTheAuraInTheKiColourWithItsLoopAndReleasingEndsBoth) {
    engine::AudioDevice device;
    FighterHarness h(Shipped());
    engine::SpawnPool* pool = engine::PoolManager::Find(GameConfig::EFFECT_POOL_NAME);
    h.Step(2);
    h.player->SetKI(0.0f);
    h.pad->SetButton("CHARGE", true);
    h.Step(45);
    FighterEffectSpam* fx = h.player->effectSpam;
    // Calling front() on an empty container is undefined, so the test must stop here if nothing
    // was spawned.
    ASSERT_FALSE(fx->objectSpawn.empty());
    engine::GameObject* aura = fx->objectSpawn.front().get();
    EXPECT_EQ(aura->name(), "aura");
    std::vector<engine::SpriteRenderer*> sprites;
    aura->GetComponentsInChildren<engine::SpriteRenderer>(sprites);
    ASSERT_FALSE(sprites.empty());
    EXPECT_EQ(sprites.front()->sharedMaterial()->color(), h.player->levelPowerInfo->kiColor);
    engine::AudioSource* loop = SourceOf(h.player, SoundIndex::KI_CHARGE_LOOP);
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->isPlaying());

    h.pad->SetButton("CHARGE", false);
    h.Step(30);
    // Two separate checks: the fighter's list could drop the aura without the pool getting it
    // back.
    EXPECT_TRUE(fx->objectSpawn.empty());
    EXPECT_FALSE(pool->IsSpawned(&aura->transform()));
    EXPECT_FALSE(loop->isPlaying());
}

}  // namespace
}  // namespace auraduel::testing
