// Checks of the shipped tables in assets/DataTable: every id a record refers to exists, the unlock
// paths agree with each other, and every power level a fighter can reach has its numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "services/config_tables.h"
#include "services/config_test_util.h"

namespace auraduel {
namespace {

using nlohmann::json;
using testing::AssetTablePath;
using testing::ReadText;

constexpr int kTierStep = 10'000'000;  // id = tier * 10^7 + family * 10^6
constexpr int kBossTier = 9;
constexpr int kWatchVideoMoney = 200;
constexpr int kMaxViewAdsReward = 5;
// By the id scheme these are tier 2 of family 1 and tier 3 of family 2. They count as unlocked by
// login, which no field of the record says.
constexpr int kDailyLoginFirst = 21000000;
constexpr int kDailyLoginSecond = 32000000;

// Integer division drops the family and the rest: 32000000 / 10000000 gives 3.
int Tier(int id) {
    return id / kTierStep;
}

// One fighter of the tuning plan. transformLevel holds the id of the form this fighter turns into,
// not a level; 0 means it does not transform.
struct PlanEntry {
    std::string configAsset;
    int powerLv = 0;
    int transformLevel = 0;
};

// The name serves twice, to find the file and as the label passed to the loader.
template <class Table>
std::shared_ptr<Table> LoadShipped(const char* name) {
    return LoadConfigTableText<Table>(ReadText(AssetTablePath(name)), name);
}

// The tables are loaded once for the suite and shared through static members, since a new fixture
// object is made for each test. Tests should treat them as read-only, or the result of one would
// depend on which ran before it.
class ShippedTables : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Must exist before the first load to catch its messages. The text is copied to loadLog
        // because the capture ends with this function.
        engine::LogCapture log;
        warriors = LoadShipped<ConfigWarrior>("ConfigWarrior");
        powers = LoadShipped<ConfigWarriorPower>("ConfigWarriorPower");
        modes = LoadShipped<ConfigGameMode>("ConfigGameMode");
        challenges = LoadShipped<ConfigChallenges>("ConfigChallenges");
        bosses = LoadShipped<ConfigBoss>("ConfigBoss");
        maps = LoadShipped<ConfigBattleMap>("ConfigBattleMap");
        loadLog = log.text();

        // Parsing without exceptions turns broken text into a value that is not an object. The
        // plan then stays empty, and SetUp reports it.
        json planJson = json::parse(ReadText(AssetTablePath("FighterTuningPlan")), nullptr, false);
        if (planJson.is_object() && planJson.contains("fighters")) {
            for (const json& f : planJson["fighters"]) {
                plan[f.at("id").get<int>()] = {f.at("config_asset").get<std::string>(),
                                               f.at("powerLv").get<int>(),
                                               f.at("transformLevel").get<int>()};
            }
        }
    }
    // Static members outlive the fixtures, so the tables are released here and not at program
    // exit.
    static void TearDownTestSuite() {
        warriors.reset();
        powers.reset();
        modes.reset();
        challenges.reset();
        bosses.reset();
        maps.reset();
        plan.clear();
    }
    void SetUp() override {
        // Anything logged while loading fails every test here. A fatal failure in SetUp also skips
        // the test body, which is why the tests dereference the table pointers unchecked.
        ASSERT_EQ(loadLog, "");
        ASSERT_TRUE(warriors && powers && modes && challenges && bosses && maps);
        ASSERT_FALSE(plan.empty());
    }

    static bool IsBossOnly(const ConfigWarriorRecord& w) { return Tier(w.id) == kBossTier; }

    inline static std::shared_ptr<ConfigWarrior> warriors;
    inline static std::shared_ptr<ConfigWarriorPower> powers;
    inline static std::shared_ptr<ConfigGameMode> modes;
    inline static std::shared_ptr<ConfigChallenges> challenges;
    inline static std::shared_ptr<ConfigBoss> bosses;
    inline static std::shared_ptr<ConfigBattleMap> maps;
    inline static std::map<int, PlanEntry> plan;
    inline static std::string loadLog;
};

template <class Table>
void ExpectUniqueIdsKeyedById(const Table& table, const char* name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(table.primaryKeyName, "id");
    std::set<int> seen;
    for (const auto& r : table.records) {
        // A repeated id would be unreachable: lookups stop at the first.
        EXPECT_TRUE(seen.insert(r.id).second) << "id " << r.id << " repeats";
    }
}

TEST_F(ShippedTables, EveryTableIsKeyedByUniqueIds) {
    ExpectUniqueIdsKeyedById(*warriors, "ConfigWarrior");
    ExpectUniqueIdsKeyedById(*powers, "ConfigWarriorPower");
    ExpectUniqueIdsKeyedById(*modes, "ConfigGameMode");
    ExpectUniqueIdsKeyedById(*challenges, "ConfigChallenges");
    ExpectUniqueIdsKeyedById(*bosses, "ConfigBoss");
    ExpectUniqueIdsKeyedById(*maps, "ConfigBattleMap");
}

TEST_F(ShippedTables, RosterFollowsTheIdSchemeAndNamesItsPictures) {
    int baseFighters = 0;
    std::set<std::string> assets;
    for (const auto& w : warriors->records) {
        SCOPED_TRACE(w.id);
        EXPECT_GE(w.id, 10'000'000);
        EXPECT_LE(w.id, 99'999'999);
        // The last six digits must be zero, so that tier and family alone make up the id: 21000000
        // passes, 21000001 does not.
        EXPECT_EQ(w.id % 1'000'000, 0);
        const int tier = Tier(w.id);
        EXPECT_TRUE(tier == 1 || tier == 2 || tier == 3 || tier == kBossTier) << "tier " << tier;
        baseFighters += (tier == 1);
        EXPECT_FALSE(w.name.empty());
        EXPECT_FALSE(w.avatar.empty());
        EXPECT_FALSE(w.config_asset.empty());
        // The asset name must be unique because the tuning file's path is built from it; two
        // fighters sharing one would share their numbers.
        EXPECT_TRUE(assets.insert(w.config_asset).second) << w.config_asset << " is shared";
        EXPECT_GE(w.unlock_price, 0);
    }
    EXPECT_GE(baseFighters, 10);

    // The daily-login dialog's sprite pack names these two pictures.
    const ConfigWarriorRecord* first = warriors->GetWarriorById(kDailyLoginFirst);
    const ConfigWarriorRecord* second = warriors->GetWarriorById(kDailyLoginSecond);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetAvatar(), "tarvok_21000000");
    EXPECT_EQ(second->GetAvatar(), "belzan_x4_32000000");
}

TEST_F(ShippedTables, EveryLockedFighterHasOneWayToBeUnlocked) {
    // The selection screens start on the first record and let it fight without a lock check.
    ASSERT_FALSE(warriors->records.empty());
    EXPECT_EQ(warriors->records.front().unlock_price, 0);

    int freeCount = 0;
    int shopTotal = 0;
    for (const auto& w : warriors->records) {
        SCOPED_TRACE(w.id);
        const bool isFree = w.unlock_price == 0;
        const bool byLogin = w.id == kDailyLoginFirst || w.id == kDailyLoginSecond;
        const bool byStory = w.unlock_stage > 0;
        freeCount += isFree;
        // Only fighters shown in the shop count towards the total; a price on any other fighter
        // does not have to be affordable.
        if (w.show_on_shop) shopTotal += w.unlock_price;
        if (IsBossOnly(w)) {
            // Seen as an opponent only: never free, sold or won.
            EXPECT_FALSE(isFree || w.show_on_shop || byStory || byLogin);
            // A boss has zero ways to be unlocked, so it must not reach the count below, which
            // demands exactly one.
            continue;
        }
        // Each way counts as 0 or 1. A priced fighter shown in the shop with no stage gives 0 + 1
        // + 0 + 0 = 1. A sum of 0 means it could never be unlocked, and a free fighter that is
        // also in the shop gives 2.
        const int ways = int(isFree) + int(w.show_on_shop) + int(byLogin) + int(byStory);
        EXPECT_EQ(ways, 1) << "free " << isFree << ", shop " << w.show_on_shop << ", login "
                           << byLogin << ", story " << byStory;
    }
    EXPECT_GE(freeCount, 2);
    // Money only comes from rewarded videos, so the whole shop must fit in what they pay.
    EXPECT_GT(shopTotal, 0);
    // The limit is 200 * 5 = 1000 for all shop fighters together, so raising one price may require
    // lowering another.
    EXPECT_LE(shopTotal, kWatchVideoMoney * kMaxViewAdsReward);
}

// Checks the link from both ends, since each table stores its own half. The first pass starts from
// the stages and the second from the fighters.
TEST_F(ShippedTables, StoryUnlocksAgreeWithFighterUnlockStages) {
    std::set<int> unlockedByStory;
    for (const auto& c : challenges->records) {
        // Zero or less means that clearing the stage unlocks nobody.
        if (c.unlock <= 0) continue;
        SCOPED_TRACE(c.id);
        const ConfigWarriorRecord* w = warriors->GetWarriorById(c.unlock);
        ASSERT_NE(w, nullptr) << "stage unlocks unknown fighter " << c.unlock;
        // Stages are shown to players numbered from 1.
        EXPECT_EQ(w->unlock_stage, c.id + 1);
        EXPECT_TRUE(unlockedByStory.insert(c.unlock).second) << "unlocked twice";
    }
    // Without a minimum, tables with no unlocks at all would pass both loops.
    EXPECT_GE(unlockedByStory.size(), 3u);
    // Catches what the first pass cannot: a fighter that names a stage which unlocks someone else
    // or nobody.
    for (const auto& w : warriors->records) {
        if (w.unlock_stage <= 0) continue;
        SCOPED_TRACE(w.id);
        // Undoes the shift from above: unlock_stage 5 looks up id 4.
        const ConfigChallengesRecord* c = challenges->GetRecord(w.unlock_stage - 1);
        ASSERT_NE(c, nullptr) << "unlock_stage " << w.unlock_stage << " has no stage";
        EXPECT_EQ(c->unlock, w.id);
    }
}

TEST_F(ShippedTables, StoryStagesReferToExistingFightersAndMapsWithRisingAi) {
    ASSERT_GE(challenges->records.size(), 15u);
    int previousAi = 0;
    for (std::size_t i = 0; i < challenges->records.size(); ++i) {
        const auto& c = challenges->records[i];
        SCOPED_TRACE(c.id);
        // The save counts cleared stages, and the next stage is looked up by that count.
        EXPECT_EQ(c.id, static_cast<int>(i));
        EXPECT_FALSE(c.name.empty());
        EXPECT_NE(warriors->GetWarriorById(c.player_id), nullptr) << c.player_id;
        EXPECT_NE(warriors->GetWarriorById(c.enemy_id), nullptr) << c.enemy_id;
        EXPECT_NE(c.player_id, c.enemy_id);
        EXPECT_NE(maps->GetRecord(c.map_id), nullptr) << c.map_id;
        // Neighbouring stages may share a level but it may never drop. With the first stage at 0
        // and the last at 4, the levels climb through the story, though a step may skip one.
        EXPECT_GE(c.difficult, previousAi);
        EXPECT_LE(c.difficult, 4);
        previousAi = c.difficult;
    }
    EXPECT_EQ(challenges->records.front().difficult, 0);
    EXPECT_EQ(challenges->records.back().difficult, 4);
}

TEST_F(ShippedTables, BossesReferToExistingFightersAndGrowHarder) {
    ASSERT_GE(bosses->records.size(), 6u);
    // Starting from zero makes the first boss prove that its hp is positive.
    int previousHp = 0;
    int previousAi = 0;
    for (std::size_t i = 0; i < bosses->records.size(); ++i) {
        const auto& b = bosses->records[i];
        SCOPED_TRACE(b.id);
        EXPECT_EQ(b.id, static_cast<int>(i));  // the boss screen counts bosses by id
        ASSERT_NE(warriors->GetWarriorById(b.boss_id), nullptr) << b.boss_id;
        EXPECT_NE(maps->GetRecord(b.map_id), nullptr) << b.map_id;
        // Checked before the lookup because operator[] on the map would add an empty entry for a
        // missing fighter and change the shared plan.
        ASSERT_EQ(plan.count(b.boss_id), 1u);
        // The boss table repeats the power level of the plan, so a change to one must be made in
        // the other.
        EXPECT_EQ(b.power_id, plan[b.boss_id].powerLv);
        EXPECT_NE(powers->GetRecord(b.power_id), nullptr);
        EXPECT_GT(b.hp, previousHp);
        EXPECT_GE(b.difficult, previousAi);
        EXPECT_LE(b.difficult, 4);
        EXPECT_GT(b.reward, 0);
        previousHp = b.hp;
        previousAi = b.difficult;
    }
}

TEST_F(ShippedTables, StagesRunFromOneToN) {
    ASSERT_GE(maps->records.size(), 5u);
    std::set<std::string> templates;
    for (std::size_t i = 0; i < maps->records.size(); ++i) {
        const auto& m = maps->records[i];
        SCOPED_TRACE(m.id);
        // Random stage choice draws 1..N.
        EXPECT_EQ(m.id, static_cast<int>(i) + 1);
        EXPECT_FALSE(m.name.empty());
        EXPECT_FALSE(m.image.empty());
        EXPECT_TRUE(templates.insert(m.template_).second) << m.template_;
    }
}

TEST_F(ShippedTables, OneModeRecordPerGameMode) {
    // Five records, with each id from 0 to 4 found below, leave no room for a repeated or extra
    // mode.
    ASSERT_EQ(modes->records.size(), 5u);
    for (int mode = 0; mode <= 4; ++mode) {
        SCOPED_TRACE(mode);
        const ConfigGameModeRecord* r = modes->GetRecord(mode);
        ASSERT_NE(r, nullptr);
        EXPECT_FALSE(r->name.empty());
        EXPECT_FALSE(r->rule.empty());
        EXPECT_FALSE(r->trainer_img.empty());
    }
}

TEST_F(ShippedTables, TuningPlanCoversTheRosterAndFormsChainWithinAFamily) {
    // Equal sizes, together with the lookup of each roster id below, also rule out plan entries
    // for fighters that do not exist.
    EXPECT_EQ(plan.size(), warriors->records.size());
    std::map<int, int> reachedFrom;  // form id -> the form that transforms into it
    for (const auto& w : warriors->records) {
        SCOPED_TRACE(w.id);
        ASSERT_EQ(plan.count(w.id), 1u);
        const PlanEntry& p = plan[w.id];
        EXPECT_EQ(p.configAsset, w.config_asset);
        if (p.transformLevel == 0) continue;
        const ConfigWarriorRecord* next = warriors->GetWarriorById(p.transformLevel);
        ASSERT_NE(next, nullptr) << "transforms into unknown " << p.transformLevel;
        // 11000000 turns into 21000000: the tier digit goes up by one and the family digit stays.
        EXPECT_EQ(p.transformLevel, w.id + kTierStep);  // next tier, same family
        EXPECT_FALSE(IsBossOnly(*next));
        // Transforming must pay off, so the next form needs a strictly higher power level.
        EXPECT_GT(plan[p.transformLevel].powerLv, p.powerLv);
        EXPECT_TRUE(reachedFrom.emplace(p.transformLevel, w.id).second);
    }
    // Every form above the base is reached from the tier below it.
    for (const auto& w : warriors->records) {
        // Tier 1 is where a fighter starts and the boss tier is outside the chain, so neither
        // needs a form before it.
        if (Tier(w.id) == 2 || Tier(w.id) == 3) {
            EXPECT_EQ(reachedFrom.count(w.id), 1u) << w.id << " is never transformed into";
        }
    }
    int chainsOfTwo = 0;
    // A tier 3 form is reached from tier 2, and the loop above requires that one to be reached
    // from tier 1, so each tier 3 entry stands for a full chain of two steps.
    for (const auto& [form, from] : reachedFrom) chainsOfTwo += (Tier(form) == 3);
    EXPECT_GE(chainsOfTwo, 2);
}

TEST_F(ShippedTables, EveryReachablePowerLevelHasRisingNumbers) {
    // A fighter plays at its form's level, one above with the boost item, and one above after a
    // power-up (which never adds the boost on top).
    std::set<int> reachable;
    // A fighter planned at level 4 needs records 4 and 5. The power table must therefore reach one
    // level past the highest in the plan.
    for (const auto& [id, p] : plan) {
        reachable.insert(p.powerLv);
        reachable.insert(p.powerLv + 1);
    }
    for (int level : reachable) {
        EXPECT_NE(powers->GetRecord(level), nullptr) << "power level " << level;
    }
    const ConfigWarriorPowerRecord* previous = nullptr;
    for (std::size_t i = 0; i < powers->records.size(); ++i) {
        const auto& r = powers->records[i];
        SCOPED_TRACE(r.id);
        // Ids run from 1 in record order, so comparing neighbouring records compares neighbouring
        // levels.
        EXPECT_EQ(r.id, static_cast<int>(i) + 1);
        // From the second record on, the numbers must rise strictly, except the two speeds, which
        // may stay level. The first record has nothing to compare with and is checked for positive
        // values instead.
        if (previous != nullptr) {
            EXPECT_GT(r.max_hp, previous->max_hp);
            EXPECT_GT(r.def, previous->def);
            EXPECT_GT(r.max_ki, previous->max_ki);
            EXPECT_GE(r.speed_x, previous->speed_x);
            EXPECT_GE(r.speed_y, previous->speed_y);
            EXPECT_GT(r.damage, previous->damage);
        } else {
            EXPECT_GT(r.max_hp, 0);
            EXPECT_GT(r.max_ki, 0.0f);
            EXPECT_GT(r.speed_x, 0.0f);
            EXPECT_GT(r.speed_y, 0.0f);
            EXPECT_GT(r.damage, 0.0f);
        }
        // Points into the records vector, which stays valid because nothing changes the table
        // during the loop.
        previous = &r;
    }
}

// The tuning assets come separately; the ones already written must carry the planned numbers.
TEST_F(ShippedTables, WrittenTuningAssetsMatchThePlan) {
    for (const auto& [id, p] : plan) {
        const std::string path =
            std::string(AURADUEL_ASSETS) + "/CharacterInfo/" + p.configAsset + ".json";
        // A fighter whose file is not there is skipped and does not fail, so this test says
        // nothing about which assets are still to come.
        if (!std::filesystem::exists(path)) continue;
        SCOPED_TRACE(path);
        json asset = json::parse(ReadText(path), nullptr, false);
        ASSERT_TRUE(asset.is_object());
        // contains() comes first because operator[] would add a null for a missing key. The
        // integer check matters because get<int>() would cut 3.7 to 3 and could match the plan by
        // accident.
        ASSERT_TRUE(asset.contains("powerLv") && asset["powerLv"].is_number_integer());
        ASSERT_TRUE(asset.contains("transformLevel") &&
                    asset["transformLevel"].is_number_integer());
        EXPECT_EQ(asset["powerLv"].get<int>(), p.powerLv);
        EXPECT_EQ(asset["transformLevel"].get<int>(), p.transformLevel);
    }
}

}  // namespace
}  // namespace auraduel
