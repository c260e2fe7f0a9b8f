// ConfigDataManager's boot routine: the six tables in their order, one per frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "services/config_data_manager.h"
#include "services/config_test_util.h"

namespace auraduel {
namespace {

using nlohmann::json;
using testing::CountLines;
using testing::FixturePath;
using testing::ReadText;

// The fixture swaps the table source for a lambda that notes each request and its frame, so a test
// can check both order and timing. The six table fields are static and outlive a test, so they are
// cleared before and after each one; a table left behind would otherwise count as loaded in the
// next test.
class ConfigDataManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearTables();
        // The fixture tables, keyed by the resource path the game asks for.
        files = {
            {"DataTable/ConfigBattleMap", "battle_map.json"},
            {"DataTable/ConfigGameMode", "game_mode.json"},
            {"DataTable/ConfigWarrior", "warrior.json"},
            {"DataTable/ConfigWarriorPower", "warrior_power.json"},
            {"DataTable/ConfigChallenges", "challenges.json"},
            {"DataTable/ConfigBoss", "boss.json"},
        };
        // Like the game's resources, the source itself reports a missing resource.
        ConfigDataManager::SetTableSource(
            [this](std::string_view path) -> std::shared_ptr<const json> {
                // Noted before the lookup, so a path with no table behind it still counts as a
                // request. The test with a missing table relies on this when it expects six
                // requests.
                requests.push_back({std::string(path), rt.clock().frameCount});
                auto it = files.find(std::string(path));
                if (it == files.end()) {
                    engine::Log::Warning("no resource " + std::string(path));
                    return nullptr;
                }
                // Searching backwards from position 0 can match only at the very start, so this is
                // a prefix test: a value beginning with "{" is the table's own text, and anything
                // else is a fixture file name.
                const std::string text = it->second.rfind("{", 0) == 0
                                             ? it->second  // inline text
                                             : ReadText(FixturePath(it->second));
                // json::parse throws on malformed text, so inline text must be valid JSON even
                // when the table it describes is meant to be rejected.
                return std::make_shared<const json>(json::parse(text));
            });
    }
    void TearDown() override {
        // The lambda captures this fixture, so it has to be taken out before the fixture is
        // destroyed. Null selects the default source, the game's resources.
        ConfigDataManager::SetTableSource(nullptr);
        ClearTables();
    }
    static void ClearTables() {
        ConfigDataManager::configBattleMap.reset();
        ConfigDataManager::configGameMode.reset();
        ConfigDataManager::configWarriorPower.reset();
        ConfigDataManager::configWarrior.reset();
        ConfigDataManager::configChallenges.reset();
        ConfigDataManager::configBoss.reset();
    }
    // Each pointer converts to 0 or 1, so the sum is the number of fields that hold a table, from
    // 0 to 6.
    int LoadedCount() const {
        return int(bool(ConfigDataManager::configBattleMap)) +
               int(bool(ConfigDataManager::configGameMode)) +
               int(bool(ConfigDataManager::configWarriorPower)) +
               int(bool(ConfigDataManager::configWarrior)) +
               int(bool(ConfigDataManager::configChallenges)) +
               int(bool(ConfigDataManager::configBoss));
    }

    struct Request {
        std::string path;
        uint64_t frame;
    };
    engine::Runtime rt;
    // A test edits this map before it starts the routine: erasing an entry makes the resource
    // missing, and replacing the value changes the table's content.
    std::map<std::string, std::string> files;
    std::vector<Request> requests;
};

TEST_F(ConfigDataManagerTest, LoadsTheSixTablesInOrderOnePerFrame) {
    ConfigDataManager* manager = ConfigDataManager::I();
    ASSERT_NE(manager, nullptr);
    // The routine runs up to its first wait inside this call, which is why the loop below finds
    // one request before any Step.
    engine::RoutineHandle loading = manager->StartCoroutine(manager->ProgressLoadConfig());

    // The first table loads as the routine starts; each later one a frame after the one before.
    const std::vector<std::string> order = {
        "DataTable/ConfigBattleMap",    "DataTable/ConfigGameMode",   "DataTable/ConfigWarrior",
        "DataTable/ConfigWarriorPower", "DataTable/ConfigChallenges", "DataTable/ConfigBoss",
    };
    // Each pass checks the state first and then moves one frame on. With i = 0 there is one
    // request and one loaded table; after the first Step, i = 1 finds two of each. The sixth Step
    // loads nothing and lets the routine end.
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        // An assertion that stops the test, because the next lines index requests[i].
        ASSERT_EQ(requests.size(), i + 1);
        EXPECT_EQ(requests[i].path, order[i]);
        // The count rises together with the requests, so each table must be stored in the same
        // frame in which it was asked for.
        EXPECT_EQ(LoadedCount(), static_cast<int>(i) + 1);
        if (i > 0) {
            // Only the difference between frames is compared, so the test does not depend on the
            // frame number at which the routine started.
            EXPECT_EQ(requests[i].frame, requests[i - 1].frame + 1);
        }
        EXPECT_TRUE(loading.IsRunning());
        rt.Step();
    }
    // The last load is followed by its frame of wait too; boot's next step starts after it.
    EXPECT_EQ(requests.size(), order.size());
    EXPECT_FALSE(loading.IsRunning());

    ASSERT_NE(ConfigDataManager::configWarrior, nullptr);
    // Looking up known ids shows that the fields hold the fixture's records and not merely some
    // non-null table.
    ASSERT_NE(ConfigDataManager::configWarrior->GetWarriorById(21000000), nullptr);
    ASSERT_NE(ConfigDataManager::configBoss->GetRecord(0), nullptr);
    EXPECT_EQ(ConfigDataManager::configBoss->GetRecord(0)->hp, 5000);
    EXPECT_NE(ConfigDataManager::configWarriorPower->GetRecord(3), nullptr);
    EXPECT_NE(ConfigDataManager::configBattleMap->GetRecord(1), nullptr);
    EXPECT_NE(ConfigDataManager::configGameMode->GetRecord(2), nullptr);
    EXPECT_NE(ConfigDataManager::configChallenges->GetRecord(0), nullptr);
}

TEST_F(ConfigDataManagerTest, MissingOrDamagedTableLeavesOnlyItsFieldEmpty) {
    // The two faults take different routes: here the source itself returns null, while the boss
    // text below is valid JSON whose record lacks the other fields and is turned down when the
    // table is built.
    files.erase("DataTable/ConfigGameMode");
    files["DataTable/ConfigBoss"] = R"({"primaryKeyName": "id", "records": [{"id": 0}]})";
    // A table loaded by an earlier run is replaced by none, not kept.
    ConfigDataManager::configBoss = std::make_shared<ConfigBoss>();

    engine::LogCapture log;
    ConfigDataManager* manager = ConfigDataManager::I();
    manager->StartCoroutine(manager->ProgressLoadConfig());
    // Six frames cover one wait for each table, the failed ones included, since a failure must not
    // end the routine early.
    rt.RunFrames(6);

    EXPECT_EQ(requests.size(), 6u);
    EXPECT_EQ(ConfigDataManager::configGameMode, nullptr);
    EXPECT_EQ(ConfigDataManager::configBoss, nullptr);
    EXPECT_EQ(LoadedCount(), 4);
    // One line for each fault. The line for the missing table comes from the source lambda, so the
    // loader must not add a second one when it is handed null.
    EXPECT_EQ(CountLines(log.text()), 2) << log.text();
    EXPECT_TRUE(log.Contains("DataTable/ConfigGameMode")) << log.text();
    EXPECT_TRUE(log.Contains("DataTable/ConfigBoss")) << log.text();
}

TEST_F(ConfigDataManagerTest, DefaultSourceIsTheGameResources) {
    // The resource root holds good tables, a truncated file, a boss file that holds story
    // stages, and no story table at all.
    ConfigDataManager::SetTableSource(nullptr);
    engine::Resources& resources = engine::Resources::Instance();
    // Resources is reached through one shared instance, so the root in use is remembered and put
    // back.
    const std::filesystem::path previousRoot = resources.root();
    resources.SetRoot(FixturePath("resource_root"));

    engine::LogCapture log;
    ConfigDataManager* manager = ConfigDataManager::I();
    manager->StartCoroutine(manager->ProgressLoadConfig());
    rt.RunFrames(6);
    // Restored ahead of the checks: a failing ASSERT returns from the test at once and would leave
    // later tests reading from the fixture root.
    resources.SetRoot(previousRoot);

    ASSERT_NE(ConfigDataManager::configWarrior, nullptr);
    EXPECT_NE(ConfigDataManager::configWarrior->GetWarriorById(32000000), nullptr);
    EXPECT_NE(ConfigDataManager::configBattleMap, nullptr);
    EXPECT_NE(ConfigDataManager::configGameMode, nullptr);
    // The three empty fields match the three faults: the power table is the truncated file, the
    // story table is absent, and the boss file has records of another type.
    EXPECT_EQ(ConfigDataManager::configWarriorPower, nullptr);
    EXPECT_EQ(ConfigDataManager::configChallenges, nullptr);
    EXPECT_EQ(ConfigDataManager::configBoss, nullptr);
    // One line for each of the three faulty tables.
    EXPECT_EQ(CountLines(log.text()), 3) << log.text();
    EXPECT_TRUE(log.Contains("DataTable/ConfigWarriorPower")) << log.text();
    EXPECT_TRUE(log.Contains("DataTable/ConfigChallenges")) << log.text();
    EXPECT_TRUE(log.Contains("DataTable/ConfigBoss")) << log.text();
}

}  // namespace
}  // namespace auraduel
