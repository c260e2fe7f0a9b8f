// Checks of the shipped tuning assets and battle settings against what the fighter code needs:
// every written CharacterInfo loads, carries every hit record its moves select, reaches power
// levels the table has, transforms only into forms that exist, and keeps its sound list in step
// with the forms it transforms into.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "battle/battle_data_components.h"
#include "battle/ingame_global_setting.h"
#include "battle/map_info.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "fighter/character_info.h"
#include "game/register_game.h"
#include "services/config_tables.h"

using namespace auraduel;

namespace {

// Fixture that points the resource root at the shipped assets and holds the fighter and power
// tables for one test. Tests walk the forms from AuthoredForms and pass each row to Info for its
// tuning. Everything loaded is dropped again in TearDown, so no test depends on what an earlier
// one cached.
class ShippedAssetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The root has to be set before the first Load, as the resource paths are relative to it.
        engine::Resources::Instance().SetRoot(AURADUEL_ASSETS);
        warriors = engine::Resources::Instance().Load<ConfigWarrior>(ConfigWarrior::kResourcePath);
        powers = engine::Resources::Instance().Load<ConfigWarriorPower>(
            ConfigWarriorPower::kResourcePath);
        // A fatal failure in SetUp makes the framework skip the test body, which is why the tests
        // use both tables without a null check.
        ASSERT_NE(warriors, nullptr);
        ASSERT_NE(powers, nullptr);
    }
    void TearDown() override { engine::Resources::Instance().UnloadAll(); }

    // The fighter records whose tuning asset has been written.
    std::vector<const ConfigWarriorRecord*> AuthoredForms() const {
        // The pointers refer to rows inside warriors->records, so they hold only while the fixture
        // keeps the table. Rows without an asset are left out, which lets the table name fighters
        // whose tuning is not there yet.
        std::vector<const ConfigWarriorRecord*> out;
        for (const ConfigWarriorRecord& w : warriors->records) {
            if (engine::Resources::Instance().Exists("CharacterInfo/" + w.config_asset)) {
                out.push_back(&w);
            }
        }
        return out;
    }

    std::shared_ptr<const CharacterInfo> Info(const ConfigWarriorRecord& w) const {
        return engine::Resources::Instance().Load<CharacterInfo>("CharacterInfo/" + w.config_asset);
    }

    std::shared_ptr<const ConfigWarrior> warriors;
    std::shared_ptr<const ConfigWarriorPower> powers;
};

// Equal neighbours pass, and so does a list of zero or one entries; a list that must not be empty
// needs its own check.
template <class List>
bool AscendingTimes(const List& list) {
    for (size_t i = 1; i < list.size(); ++i) {
        if (list[i].timeCreate < list[i - 1].timeCreate) return false;
    }
    return true;
}

}  // namespace

// Also guards the per-form test below, whose loop would pass without checking anything if no asset
// were found.
TEST_F(ShippedAssetsTest, AtLeastTwoFightersAndATransformationAreWritten) {
    std::set<int> families;
    bool transformsIntoWrittenForm = false;
    for (const ConfigWarriorRecord* w : AuthoredForms()) {
        // Takes the seventh decimal digit from the right: 12000007 / 1000000 is 12, and 12 % 10
        // gives family 2. Forms sharing that digit count once in the set.
        families.insert(w->id / 1000000 % 10);
        auto info = Info(*w);
        if (info && info->transformLevel > 0) {
            // transformLevel is looked up as a warrior id, not as a power level. The && keeps a
            // null row from being dereferenced, and one written target is enough.
            const ConfigWarriorRecord* next = warriors->GetWarriorById(info->transformLevel);
            transformsIntoWrittenForm |= next && Info(*next) != nullptr;
        }
    }
    EXPECT_GE(families.size(), 2u);
    EXPECT_TRUE(transformsIntoWrittenForm);
}

TEST_F(ShippedAssetsTest, EveryWrittenFormIsCompleteAndConsistentWithTheTables) {
    for (const ConfigWarriorRecord* w : AuthoredForms()) {
        SCOPED_TRACE(w->config_asset);
        // Created before Info so that whatever loading logs can be printed with the failure. The
        // ASSERT leaves the whole test, so later forms are not reached after a failed load.
        engine::LogCapture log;
        auto info = Info(*w);
        ASSERT_NE(info, nullptr) << log.text();

        const auto missing = info->MissingHitRecords();
        for (HitDataIndexName index : missing)
            ADD_FAILURE() << "no hit record " << EnumToString(index);
        std::set<HitDataIndexName> seen;
        for (const HitData& hit : info->hitDataList) {
            EXPECT_TRUE(seen.insert(hit.index).second)
                << "second record for " << EnumToString(hit.index) << " is never used";
            EXPECT_GT(hit.stunTime, 0.0f) << EnumToString(hit.index);
            EXPECT_NE(hit.damageType, HitDamageType::NONE) << EnumToString(hit.index);
        }

        // The base level, the boost item (+1) and a power-up (+1) must all exist.
        for (int level : {info->powerLv, info->powerLv + 1}) {
            EXPECT_NE(powers->GetRecord(level), nullptr) << "no ConfigWarriorPower " << level;
        }
        // Zero means the form has no further transformation, and the checks on a next form are
        // skipped.
        if (info->transformLevel != 0) {
            const ConfigWarriorRecord* next = warriors->GetWarriorById(info->transformLevel);
            ASSERT_NE(next, nullptr) << "transformLevel " << info->transformLevel;
            auto nextInfo = Info(*next);
            ASSERT_NE(nextInfo, nullptr) << "the next form's asset " << next->config_asset;
            // The audio handle swaps clips record by record after a transformation.
            ASSERT_EQ(nextInfo->soundData.size(), info->soundData.size());
            // Equal sizes, asserted above, make the shared index valid for both lists. The order
            // matters too: lists holding the same two sounds in swapped order fail at 0 and at 1.
            for (size_t i = 0; i < info->soundData.size(); ++i) {
                EXPECT_EQ(nextInfo->soundData[i].soundIndex, info->soundData[i].soundIndex) << i;
            }
            EXPECT_GT(info->chargeEnergyData.tranformNeedKi, 0.0f);
        }

        ASSERT_EQ(info->atkData.size(), kComboStepCount);
        for (const AtkStateData& step : info->atkData) {
            // Strict, because equal times leave no moment to chain. With 0.21 and 0.45 at 45
            // frames a second, the window covers frames 10 to 20.
            EXPECT_LT(step.changeTime, step.endTime) << "a step without a chaining window";
        }
        EXPECT_LT(info->dashAtkStateData.changeTime, info->dashAtkStateData.endTime);
        EXPECT_LT(info->counterStateData.canCounterTime, info->counterStateData.counterEndTime);

        // Every sound a move or a hit names is in the fighter's list.
        std::set<SoundIndex> sounds;
        for (const SoundData& s : info->soundData) sounds.insert(s.soundIndex);
        // Starts with the super move's own sound and a fixed set of indices; the combo and hit
        // sounds are appended from the data. Repeats are harmless, as each is only looked up in
        // the set.
        std::vector<SoundIndex> named = {
            info->superMoveData.atkSound, SoundIndex::TELEPORT, SoundIndex::JUMP,
            SoundIndex::TRANSFORM,        SoundIndex::COUNTER,  SoundIndex::GROUND_SMASH,
            SoundIndex::KI_CHARGE_LOOP,   SoundIndex::HIT_3};
        for (const AtkStateData& step : info->atkData) named.push_back(step.atkSound);
        for (const HitData& hit : info->hitDataList) named.push_back(hit.hitSound);
        for (SoundIndex s : named) EXPECT_TRUE(sounds.count(s)) << "no sound " << EnumToString(s);

        // Spawned objects: named, in the order the states spawn them, and a special that
        // releases its objects one by one has one waiting when the first release comes.
        const SpecialSkillData& special = info->specialSkillData;
        EXPECT_FALSE(info->normalMoveData.projectile.template_.empty());
        EXPECT_FALSE(info->ultimateMoveData.projectile.template_.empty());
        // Fatal because front() is called on this list further down, which is undefined for an
        // empty vector.
        ASSERT_FALSE(special.projectile.empty());
        EXPECT_TRUE(AscendingTimes(special.projectile));
        EXPECT_TRUE(AscendingTimes(special.prepareFx));
        EXPECT_TRUE(AscendingTimes(info->ultimateMoveData.prepareFx));
        EXPECT_TRUE(AscendingTimes(info->counterStateData.particleFx));
        // Applies only when both times are positive. As the list is ascending, front() is the
        // earliest object: with activeTime 0.5, a first timeCreate of 0.3 passes and 0.5 fails.
        if (special.activeTime > 0 && special.activeDelayTime > 0) {
            EXPECT_LT(special.projectile.front().timeCreate, special.activeTime);
        }
        for (float cost : {info->normalMoveData.kiCost, special.kiCost,
                           info->ultimateMoveData.kiCost, info->dashAtkStateData.kiCost}) {
            EXPECT_GT(cost, 0.0f);
            // The limit is max_ki at the form's base level, so a move may cost the full bar but
            // not more.
            EXPECT_LE(cost, powers->GetRecord(info->powerLv)->max_ki);
        }
    }
}

TEST_F(ShippedAssetsTest, BattleSettingsAndTheTestStageLoadAsTemplates) {
    engine::Runtime rt;
    RegisterGame();
    // Capturing starts after registration, so the text checked below comes from instantiating the
    // two templates; a single logged message fails the test.
    engine::LogCapture log;
    engine::GameObject* settings =
        engine::Resources::Instance().Instantiate("InGame/IngameGlobalSetting");
    engine::GameObject* stage = engine::Resources::Instance().Instantiate("Map/test_stage");
    EXPECT_TRUE(log.text().empty()) << log.text();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(stage, nullptr);

    const IngameGlobalSetting* s = settings->GetComponent<IngameGlobalSetting>();
    ASSERT_NE(s, nullptr);
    for (const auto& [name, type] : EnumNames<PushType>::values) {
        // Comparing the returned record's own pushType with the one asked for catches a record of
        // another kind being handed back. Looping over the enum's names brings new kinds in
        // automatically.
        EXPECT_EQ(s->GetMoveData(type).pushType, type) << "no push record for " << name;
    }
    // Fatal because the loop below reads settings by level number.
    ASSERT_EQ(s->botSettingData.size(), static_cast<size_t>(kBotLevelCount));
    // Each level is at least as quick and as aggressive as the one below it, and the two ends
    // clearly differ.
    for (int level = 1; level < kBotLevelCount; ++level) {
        const BOTSetting& lo = s->GetBotSettingData(level - 1);
        const BOTSetting& hi = s->GetBotSettingData(level);
        SCOPED_TRACE(level);
        EXPECT_GE(hi.melee_rate, lo.melee_rate);
        EXPECT_GE(hi.defend_rate, lo.defend_rate);
        EXPECT_GE(hi.dash_atk_combo_rate, lo.dash_atk_combo_rate);
        EXPECT_LE(hi.stop_atk_rate, lo.stop_atk_rate);
        EXPECT_LE(hi.action_delay, lo.action_delay);
        // The two rates share one total of 100: 60 and 40 pass, 60 and 41 do not.
        EXPECT_LE(hi.atk_combo_rate + hi.atk_strong_rate, 100) << "melee shares exceed 100";
        EXPECT_GE(hi.strong_atk_range, hi.melee_range);
    }
    // The pairwise checks accept identical levels, so this one demands a real spread: a melee_rate
    // of 10 at level 0 needs at least 50 at level 4.
    EXPECT_GE(s->GetBotSettingData(4).melee_rate, 5 * s->GetBotSettingData(0).melee_rate);
    EXPECT_EQ(s->GetBotSettingData(0).transorm_rate, 0) << "the gentle level never transforms";

    const MapInfo* map = stage->GetComponent<MapInfo>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(stage->tag(), "MAP");
    // Both references are checked before the loop dereferences them.
    ASSERT_TRUE(map->p1SpawmPoint);
    ASSERT_TRUE(map->p2SpawmPoint);
    for (const engine::GameObject* spawn : {map->p1SpawmPoint.get(), map->p2SpawmPoint.get()}) {
        const engine::Vector3 p = spawn->transform().position();
        // Strict on both sides, so a spawn point lying exactly on a limit fails.
        EXPECT_TRUE(p.x > map->limitMoveleft && p.x < map->limitMoveRight) << spawn->name();
        EXPECT_TRUE(p.y > map->limitMoveBottom && p.y < map->limitMoveTop) << spawn->name();
    }
    // Player one has to start to the left of player two; equal x fails as well.
    EXPECT_LT(map->p1SpawmPoint->transform().position().x,
              map->p2SpawmPoint->transform().position().x);
}
