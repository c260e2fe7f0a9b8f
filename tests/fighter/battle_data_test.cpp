/*
 * Checks how battle settings, AI level records and stage data are read from JSON, both by direct
 * ReadJson and FromJson calls and through templates that Resources instantiates. Both routes start
 * from the same fixture files; the failure tests damage a copy, then look at the log line and at
 * the values left behind. Tests that create game objects declare a Runtime first, and the template
 * tests also call RegisterGame before instantiating. Most expected numbers come from the fixtures,
 * so an edit there has to be matched here.
 */
#include <gtest/gtest.h>

#include "ai/bot_setting.h"
#include "battle/battle_data_components.h"
#include "battle/ingame_global_setting.h"
#include "battle/map_info.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "fighter_test_util.h"
#include "game/register_game.h"

using namespace auraduel;
using fighter_test::FixturePath;
using fighter_test::ReadJsonFile;

namespace {

// Fills a new component from the fixture; the caller must have a Runtime alive by then. The read
// is checked with EXPECT_TRUE because a gtest ASSERT returns void and would not compile in a
// function that returns a pointer, so after a failed read the test still goes on with this
// component.
IngameGlobalSetting* LoadedSetting() {
    auto* setting = engine::GameObject::Create("settings")->AddComponent<IngameGlobalSetting>();
    EXPECT_TRUE(setting->ReadJson(ReadJsonFile(FixturePath("ingame_global_setting.json")),
                                  "InGame/IngameGlobalSetting"));
    return setting;
}

}  // namespace

TEST(IngameGlobalSettingTest, PushKindsAreLookedUpFirstMatchWithEntryZeroAsFallback) {
    engine::Runtime rt;
    IngameGlobalSetting* s = LoadedSetting();
    // Stops the test on a wrong size, since entry 0 is indexed further down.
    ASSERT_EQ(s->pushData.size(), 4u);
    const PushData& rush = s->GetMoveData(PushType::STRONG_MOVE);
    EXPECT_EQ(rush.pushType, PushType::STRONG_MOVE);
    EXPECT_FLOAT_EQ(rush.speed, 900.0f);
    EXPECT_FLOAT_EQ(rush.friction, 3.0f);
    EXPECT_FLOAT_EQ(rush.pushTime, 0.5f);
    EXPECT_FLOAT_EQ(s->GetMoveData(PushType::NORMAL_HIT).speed, 200.0f) << "the first match wins";
    // Comparing addresses shows that the lookup returns a reference to the table's own entry, not
    // a copy with equal values.
    EXPECT_EQ(&s->GetMoveData(PushType::WEAK_ATTACK), &s->pushData[0]) << "absent kind: entry 0";
}

TEST(IngameGlobalSettingTest, AiLevelsAreIndexedAndOutOfRangeLevelsUseTheNearestWithALogLine) {
    engine::Runtime rt;
    IngameGlobalSetting* s = LoadedSetting();
    ASSERT_EQ(s->botSettingData.size(), 5u);
    for (int level = 0; level < 5; ++level) {
        // The fixture gives each level its own range, 50 plus the level, so level 3 must read 53
        // and a lookup that is off by one would show.
        EXPECT_FLOAT_EQ(s->GetBotSettingData(level).melee_range, 50.0f + level);
    }
    EXPECT_EQ(s->GetBotSettingData(2).defend_rate, 20);
    EXPECT_FLOAT_EQ(s->GetBotSettingData(0).action_delay, 0.8f);
    EXPECT_EQ(s->GetBotSettingData(0).normal_skill_stop_rate, 100);
    // Capturing starts after the valid lookups, so the line found below comes from the
    // out-of-range ones. With five levels, 7 is pulled down to index 4 and -1 up to index 0.
    engine::LogCapture log;
    EXPECT_EQ(&s->GetBotSettingData(7), &s->botSettingData[4]);
    EXPECT_EQ(&s->GetBotSettingData(-1), &s->botSettingData[0]);
    EXPECT_TRUE(log.Contains("no AI level 7")) << log.text();
}

// ReadJson is not called here, so both tables are still empty and there is not even an entry 0 to
// fall back on. The lookups must then return a zeroed record from elsewhere and name the empty
// table in the log.
TEST(IngameGlobalSettingTest, EmptyTablesGiveInertRecordsInsteadOfCrashing) {
    engine::Runtime rt;
    auto* s = engine::GameObject::Create("settings")->AddComponent<IngameGlobalSetting>();
    engine::LogCapture log;
    EXPECT_FLOAT_EQ(s->GetMoveData(PushType::HARD_HIT).speed, 0.0f);
    EXPECT_EQ(s->GetBotSettingData(1).melee_rate, 0);
    EXPECT_TRUE(log.Contains("pushData is empty")) << log.text();
    EXPECT_TRUE(log.Contains("botSettingData is empty")) << log.text();
}

TEST(IngameGlobalSettingTest, ADamagedSettingsFileChangesNothing) {
    engine::Runtime rt;
    IngameGlobalSetting* s = LoadedSetting();
    const nlohmann::json good = ReadJsonFile(FixturePath("ingame_global_setting.json"));
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* expected;
    };
    // Each case replaces one value, addressed by a JSON pointer. The index in the pointer comes
    // back in brackets in the message: /botSettingData/3/melee_rate is reported as
    // botSettingData[3].melee_rate. For the rates, 101 and -1 are the nearest integers outside the
    // accepted 0..100.
    const Case cases[] = {
        {"/botSettingData/3/melee_rate", 101,
         "botSettingData[3].melee_rate: is 101, outside 0..100"},
        {"/botSettingData/1/defend_rate", -1,
         "botSettingData[1].defend_rate: is -1, outside 0..100"},
        {"/botSettingData/0/melee_range", -5,
         "botSettingData[0].melee_range: is -5, outside 0..100000"},
        {"/botSettingData/2/action_delay", "fast", "action_delay: should be a number"},
        {"/botSettingData", nlohmann::json::array(), "botSettingData needs 5 AI levels, has 0"},
        {"/pushData", nlohmann::json::array(), "pushData needs at least one entry"},
        {"/pushData/1/pushType", "SIDEWAYS",
         "pushData[1].pushType: \"SIDEWAYS\" is not a PushType"},
        {"/pushData/2/friction", -2, "pushData[2].friction: is -2, outside 0..100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        // A fresh copy for each case keeps the damage from adding up, so the message can only be
        // about this case's value. The component is shared by all passes, which means its tables
        // must survive every earlier refusal too.
        nlohmann::json doc = good;
        doc[nlohmann::json::json_pointer(c.pointer)] = c.value;
        engine::LogCapture log;
        EXPECT_FALSE(s->ReadJson(doc, "InGame/IngameGlobalSetting"));
        EXPECT_TRUE(log.Contains(
            "[IngameGlobalSetting] InGame/IngameGlobalSetting is not an IngameGlobalSetting: "))
            << log.text();
        EXPECT_TRUE(log.Contains(c.expected)) << log.text();
        // The two empty-array cases depend on this most: a reader that stored a table before
        // checking it would leave 0 entries where 4 or 5 are expected.
        EXPECT_EQ(s->pushData.size(), 4u) << "the tables keep their earlier contents";
        EXPECT_EQ(s->botSettingData.size(), 5u);
    }
}

// FromJson builds a plain value without a game object, so no Runtime is needed. Its second
// argument is the label that the log message uses for the record.
TEST(BotSettingTest, ARecordNeedsEveryField) {
    const nlohmann::json good =
        ReadJsonFile(FixturePath("ingame_global_setting.json"))["botSettingData"][4];
    auto setting = BOTSetting::FromJson(good, "level4");
    ASSERT_TRUE(setting.has_value());
    EXPECT_EQ(setting->defend_rate, 40);
    // A delay of 0 is a valid value and must be accepted; only an absent key makes the record
    // incomplete.
    EXPECT_FLOAT_EQ(setting->action_delay, 0.0f);
    nlohmann::json missing = good;
    // The key has to be spelled exactly as in the data: erasing a key that is not there does
    // nothing, and the record would then still be read successfully.
    missing.erase("transorm_rate");
    engine::LogCapture log;
    EXPECT_FALSE(BOTSetting::FromJson(missing, "level4").has_value());
    EXPECT_TRUE(
        log.Contains("[BOTSetting] level4 is not a BOTSetting: missing field \"transorm_rate\""))
        << log.text();
}

TEST(AlertTest, BitsAccumulateFromTheEmptySet) {
    ALERT flags = ALERT::NONE;
    EXPECT_FALSE(HasAlert(flags, ALERT::COUNTER));
    flags |= ALERT::COUNTER;
    // Adding the second bit must keep the first, which a plain assignment would lose.
    // ATTACK_NORMAL is never added, so its check shows that HasAlert looks for the given bit and
    // not just for a non-empty set.
    flags |= ALERT::SPECIAL_SKILL;
    EXPECT_TRUE(HasAlert(flags, ALERT::COUNTER));
    EXPECT_TRUE(HasAlert(flags, ALERT::SPECIAL_SKILL));
    EXPECT_FALSE(HasAlert(flags, ALERT::ATTACK_NORMAL));
}

TEST(MapInfoTest, ReadsLimitsCameraAndPlacesSpawnPointsUnderTheStage) {
    engine::Runtime rt;
    engine::GameObject* stage = engine::GameObject::Create("stage");
    // Moving the stage off the origin makes local and world positions differ. A spawn point at
    // local x -200 ends up at world x -190, and one at 200 ends up at 210; placed without regard
    // to the stage, they would miss by 10.
    stage->transform().SetPosition({10, 0, 0});
    auto* map = stage->AddComponent<MapInfo>();
    ASSERT_TRUE(map->ReadJson(ReadJsonFile(FixturePath("map_info.json")), "Map/test"));
    ASSERT_TRUE(map->p1SpawmPoint);
    ASSERT_TRUE(map->p2SpawmPoint);
    EXPECT_EQ(map->p1SpawmPoint->transform().parent(), &stage->transform());
    EXPECT_EQ(map->p1SpawmPoint->transform().position(), (engine::Vector3{-190, -150, 0}));
    EXPECT_EQ(map->p2SpawmPoint->transform().position(), (engine::Vector3{210, -150, 0}));
    EXPECT_FLOAT_EQ(map->limitMoveleft, -600.0f);
    EXPECT_FLOAT_EQ(map->limitMoveRight, 600.0f);
    EXPECT_FLOAT_EQ(map->limitMoveTop, 320.0f);
    EXPECT_FLOAT_EQ(map->limitMoveBottom, -200.0f);
    EXPECT_EQ(map->cameraType, CAMARE_TYPE::ORTHOGRAPHIC);
    EXPECT_EQ(map->cameraStartPoint, (engine::Vector3{0, 20, -100}));
    EXPECT_FLOAT_EQ(map->zoomOutFov, 60.0f);
    EXPECT_FLOAT_EQ(map->zoomInFov, 35.0f);
    EXPECT_FLOAT_EQ(map->cameraDepth, 600.0f);
    EXPECT_FLOAT_EQ(map->zoomInOrthographicSize, 180.0f);
    EXPECT_FLOAT_EQ(map->zoomOutOrthographicSize, 300.0f);
    EXPECT_FLOAT_EQ(map->cameraLimitTop, 420.0f);
    EXPECT_FLOAT_EQ(map->cameraLimitBottom, -260.0f);
    EXPECT_FLOAT_EQ(map->cameraLimitLeft, -760.0f);
    EXPECT_FLOAT_EQ(map->cameraLimitRight, 760.0f);

    // Reading again reuses the spawn nodes.
    engine::GameObject* first = map->p1SpawmPoint.get();
    ASSERT_TRUE(map->ReadJson(ReadJsonFile(FixturePath("map_info.json")), "Map/test"));
    // The same pointer proves that no second node was made, so references to a spawn point held
    // elsewhere stay good after a reload.
    EXPECT_EQ(map->p1SpawmPoint.get(), first);
}

TEST(MapInfoTest, RefusesAnUpsideDownBoxAndKeepsItsValues) {
    engine::Runtime rt;
    auto* map = engine::GameObject::Create("stage")->AddComponent<MapInfo>();
    nlohmann::json doc = ReadJsonFile(FixturePath("map_info.json"));
    ASSERT_TRUE(map->ReadJson(doc, "Map/test"));
    // -300 is a valid number by itself but lies below limitMoveBottom, which is -200. Only
    // comparing the two limits can refuse it, and the earlier top of 320 must remain.
    doc["limitMoveTop"] = -300;
    engine::LogCapture log;
    EXPECT_FALSE(map->ReadJson(doc, "Map/test"));
    EXPECT_TRUE(log.Contains("[MapInfo] Map/test is not a MapInfo: the movement box"))
        << log.text();
    EXPECT_FLOAT_EQ(map->limitMoveTop, 320.0f);
    // Starts again from the fixture because doc still holds the bad top limit, which could be
    // reported in place of the camera type.
    doc = ReadJsonFile(FixturePath("map_info.json"));
    doc["cameraType"] = "FISHEYE";
    EXPECT_FALSE(map->ReadJson(doc, "Map/test"));
    EXPECT_TRUE(log.Contains("cameraType: \"FISHEYE\" is not a CAMARE_TYPE")) << log.text();
}

TEST(BattleDataTemplateTest, SettingsAndStageDataComeFromTemplates) {
    engine::Runtime rt;
    RegisterGame();
    nlohmann::json settings = ReadJsonFile(FixturePath("ingame_global_setting.json"));
    // The fixture holds only the component's fields; the template needs a type entry as well to
    // know which component to create.
    settings["type"] = "IngameGlobalSetting";
    const nlohmann::json settingsTree = {{"name", "IngameGlobalSetting"},
                                         {"components", nlohmann::json::array({settings})}};
    nlohmann::json mapFields = ReadJsonFile(FixturePath("map_info.json"));
    mapFields["type"] = "MapInfo";
    // In a template the spawn points refer to nodes of the same tree by name, replacing the
    // fixture's own entries. P1 and P2 are therefore children of the stage below, and their
    // two-number positions get z 0.
    mapFields["p1SpawmPoint"] = {{"$node", "P1"}};
    mapFields["p2SpawmPoint"] = {{"$node", "P2"}};
    const nlohmann::json stageTree = {{"name", "stage"},
                                      {"tag", "MAP"},
                                      {"components", nlohmann::json::array({mapFields})},
                                      {"children",
                                       {{{"name", "P1"}, {"position", {-200, -150}}},
                                        {{"name", "P2"}, {"position", {200, -150}}}}}};

    engine::LogCapture log;
    engine::GameObject* s = engine::Resources::Instance().Instantiate(settingsTree);
    engine::GameObject* stage = engine::Resources::Instance().Instantiate(stageTree);
    // The log must be completely empty, so even a complaint that does not stop the tree from being
    // built fails the test.
    EXPECT_TRUE(log.text().empty()) << log.text();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(stage, nullptr);
    // The static accessor must already return the new component once Instantiate is done; nothing
    // in the test registers it by hand.
    EXPECT_EQ(IngameGlobalSetting::I(), s->GetComponent<IngameGlobalSetting>());
    EXPECT_EQ(IngameGlobalSetting::I()->botSettingData.size(), 5u);
    EXPECT_FLOAT_EQ(IngameGlobalSetting::I()->GetMoveData(PushType::STRONG_MOVE).speed, 900.0f);
    auto* map = stage->GetComponent<MapInfo>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->p2SpawmPoint);
    EXPECT_EQ(map->p2SpawmPoint->name(), "P2");
    EXPECT_EQ(map->p2SpawmPoint->transform().position(), (engine::Vector3{200, -150, 0}));
    EXPECT_FLOAT_EQ(map->limitMoveRight, 600.0f);
    EXPECT_EQ(map->cameraType, CAMARE_TYPE::ORTHOGRAPHIC);
}

TEST(BattleDataTemplateTest, ADamagedTemplateEntryIsReportedAndLeavesTheDefaults) {
    engine::Runtime rt;
    RegisterGame();
    nlohmann::json settings = ReadJsonFile(FixturePath("ingame_global_setting.json"));
    settings["type"] = "IngameGlobalSetting";
    settings["botSettingData"][2]["melee_rate"] = "often";
    nlohmann::json mapFields = ReadJsonFile(FixturePath("map_info.json"));
    mapFields["type"] = "MapInfo";
    // This tree has no child nodes for the spawn points to refer to, so both fields are left out.
    mapFields.erase("p1SpawmPoint");
    mapFields.erase("p2SpawmPoint");
    // -1000 lies left of limitMoveleft, which is -600, so the box is inside out horizontally.
    mapFields["limitMoveRight"] = -1000;
    engine::LogCapture log;
    engine::GameObject* s = engine::Resources::Instance().Instantiate(
        nlohmann::json{{"name", "S"}, {"components", nlohmann::json::array({settings})}});
    engine::GameObject* stage = engine::Resources::Instance().Instantiate(
        nlohmann::json{{"name", "M"}, {"components", nlohmann::json::array({mapFields})}});
    // Bad fields do not make Instantiate fail: both objects and their components exist, holding
    // defaults.
    ASSERT_NE(s, nullptr);
    ASSERT_NE(stage, nullptr);
    // One bad value in entry 2 rejects the whole table, so the four good levels are not kept
    // either.
    EXPECT_TRUE(s->GetComponent<IngameGlobalSetting>()->botSettingData.empty());
    EXPECT_TRUE(log.Contains("botSettingData[2].melee_rate")) << log.text();
    EXPECT_TRUE(log.Contains("should be an integer, is string")) << log.text();
    EXPECT_FLOAT_EQ(stage->GetComponent<MapInfo>()->limitMoveRight, 0.0f);
    EXPECT_TRUE(log.Contains("the movement box")) << log.text();
    // A field that was read but refused still counts as known, so the log names the real fault
    // without a second, misleading line.
    EXPECT_FALSE(log.Contains("unknown field")) << "every field is consumed: " << log.text();
}
