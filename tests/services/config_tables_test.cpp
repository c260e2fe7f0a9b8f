// Lookups and loading of the game tables, on small fixtures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "services/config_tables.h"
#include "services/config_test_util.h"

namespace auraduel {
namespace {

using nlohmann::json;
using testing::CountLines;
using testing::FixturePath;
using testing::ReadText;

// The fixture name is also passed as the table's source name. The result is null when the table
// does not load, so callers assert on it before use.
std::shared_ptr<ConfigWarrior> LoadWarriors(const std::string& fixture) {
    return LoadConfigTableText<ConfigWarrior>(ReadText(FixturePath(fixture)), fixture);
}

// The fixture holds, in order, First Ten, First Twenty, Second Ten, Thirty and Second Twenty. A
// lookup of 20 must therefore stop at the second record and not reach the fifth. GetRecord goes
// through the table's key name and GetWarriorById through the id, so with "id" as the key the two
// must agree.
TEST(ConfigTableLookup, FirstRecordInListOrderWinsAndMissingIdIsNone) {
    auto table = LoadWarriors("warrior_duplicates.json");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->records.size(), 5u);

    struct Case {
        int id;
        const char* expectedName;  // nullptr: no record
    };
    // Besides the plain miss 40, zero and a negative id are tried to show that they are ordinary
    // values that match no record here.
    const Case cases[] = {
        {10, "First Ten"}, {20, "First Twenty"}, {30, "Thirty"},
        {40, nullptr},     {0, nullptr},         {-10, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ConfigWarriorRecord* byKey = table->GetRecord(c.id);
        const ConfigWarriorRecord* byId = table->GetWarriorById(c.id);
        if (c.expectedName == nullptr) {
            EXPECT_EQ(byKey, nullptr);
            EXPECT_EQ(byId, nullptr);
            continue;
        }
        // Stops the test on null, since the next line reads the record's name.
        ASSERT_NE(byKey, nullptr);
        EXPECT_EQ(byKey->name, c.expectedName);
        // Both lookups hand out the stored record itself, not a copy.
        EXPECT_EQ(byId, byKey);
    }
}

TEST(ConfigTableLookup, EmptyTableFindsNothing) {
    ConfigBoss empty;
    // A usable key name is set so that the null below comes from the lack of records and not from
    // a key that cannot be resolved.
    empty.primaryKeyName = "id";
    EXPECT_EQ(empty.GetRecord(0), nullptr);
}

// The test changes primaryKeyName on one loaded table between lookups. The resolved field is
// cached in primaryKeyInfo, so this checks that the cache is renewed when the name changes and
// does not keep the first answer.
TEST(ConfigTableLookup, KeyFieldIsResolvedByNameFromTheTable) {
    auto table = LoadWarriors("warrior_duplicates.json");
    ASSERT_NE(table, nullptr);

    // Keyed by price: the first fighter costing 200 is "First Twenty", before "Thirty".
    table->primaryKeyName = "unlock_price";
    const ConfigWarriorRecord* r = table->GetRecord(200);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, "First Twenty");
    // The lookup fills this optional. The name stored in resolvedFor is what lets a later lookup
    // see that primaryKeyName has changed since.
    ASSERT_TRUE(table->primaryKeyInfo.has_value());
    EXPECT_EQ(table->primaryKeyInfo->resolvedFor, "unlock_price");

    table->primaryKeyName = "unlock_stage";
    r = table->GetRecord(3);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, "Thirty");

    // Back to id: the cache follows the name, so id 20 is not read as a price or a stage.
    table->primaryKeyName = "id";
    r = table->GetRecord(20);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, "First Twenty");
    // The value 200 found a record while the price was the key; finding none now confirms that the
    // search is on id again.
    EXPECT_EQ(table->GetRecord(200), nullptr);
}

TEST(ConfigTableLookup, UnusableKeyNameFindsNothingWithOneLogLine) {
    // An unknown name, and fields that cannot be compared with an int id.
    for (const char* keyName : {"ID", "", "warrior_id", "name", "show_on_shop"}) {
        SCOPED_TRACE(keyName);
        // Loaded anew for each name, so that no cached key from the previous pass can affect the
        // result.
        auto table = LoadWarriors("warrior_duplicates.json");
        ASSERT_NE(table, nullptr);
        table->primaryKeyName = keyName;
        // Capturing starts after the load, so the lines counted below come from the lookups alone.
        engine::LogCapture log;
        // Three lookups may produce only one line, so the failure has to be remembered with the
        // key and not reported on each call. The ids 0 and 1 are tried because a bool read as a
        // number would match one of them.
        EXPECT_EQ(table->GetRecord(10), nullptr);
        EXPECT_EQ(table->GetRecord(0), nullptr);
        EXPECT_EQ(table->GetRecord(1), nullptr);
        EXPECT_EQ(CountLines(log.text()), 1) << log.text();
        EXPECT_TRUE(log.Contains(std::string("\"") + keyName + "\"")) << log.text();
        // GetWarriorById always scans by id, whatever the table's key.
        ASSERT_NE(table->GetWarriorById(10), nullptr);
    }
}

// The name is built as stem, underscore, id: "tarvok" with 21000000 gives "tarvok_21000000". Both
// getters are expected to return the same text.
TEST(ConfigWarriorRecordTest, AvatarAndFullAvatarAreStemUnderscoreId) {
    auto table = LoadWarriors("warrior.json");
    ASSERT_NE(table, nullptr);
    const ConfigWarriorRecord* tarvok = table->GetWarriorById(21000000);
    const ConfigWarriorRecord* belzan = table->GetWarriorById(32000000);
    ASSERT_NE(tarvok, nullptr);
    ASSERT_NE(belzan, nullptr);
    EXPECT_EQ(tarvok->GetAvatar(), "tarvok_21000000");
    EXPECT_EQ(tarvok->GetFullAvatar(), "tarvok_21000000");
    // An underscore inside the stem stays as it is.
    EXPECT_EQ(belzan->GetAvatar(), "belzan_x4_32000000");
    EXPECT_EQ(belzan->GetFullAvatar(), belzan->GetAvatar());

    // A record filled in by hand shows that the getters need only avatar and id, and that a short
    // id is written without padding: 7 becomes "_7".
    ConfigWarriorRecord small;
    small.avatar = "mireth";
    small.id = 7;
    EXPECT_EQ(small.GetAvatar(), "mireth_7");
    EXPECT_EQ(small.GetFullAvatar(), "mireth_7");
}

// Every record type loads each of its authored fields under its exact name.
TEST(ConfigTableLoad, EveryRecordTypeReadsAllItsFields) {
    // One capture spans all six loads, so the empty-log check at the end covers every table type
    // at once.
    engine::LogCapture log;
    {
        auto t = LoadWarriors("warrior.json");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->primaryKeyName, "id");
        ASSERT_EQ(t->records.size(), 2u);
        const auto& r = t->records[1];
        EXPECT_EQ(r.id, 32000000);
        EXPECT_EQ(r.name, "Belzan X4");
        EXPECT_EQ(r.avatar, "belzan_x4");
        EXPECT_EQ(r.config_asset, "belzan_x4");
        EXPECT_EQ(r.unlock_price, 600);
        EXPECT_TRUE(r.show_on_shop);
        EXPECT_EQ(r.unlock_stage, 4);
        // In this record config_asset differs from the avatar stem "tarvok", so a loader that
        // mixed up the two fields would be caught; in the other record both are "belzan_x4". The
        // two records also cover both values of show_on_shop.
        EXPECT_EQ(t->records[0].config_asset, "tarvok_molten");
        EXPECT_FALSE(t->records[0].show_on_shop);
    }
    {
        auto t = LoadConfigTableText<ConfigWarriorPower>(
            ReadText(FixturePath("warrior_power.json")), "power");
        ASSERT_NE(t, nullptr);
        const ConfigWarriorPowerRecord* r = t->GetRecord(3);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->max_hp, 1200);
        EXPECT_EQ(r->def, 16);
        EXPECT_FLOAT_EQ(r->max_ki, 110.0f);  // an integer in the file is fine for a float field
        // Values such as 5.4 have no exact binary form, so the float fields are compared with
        // gtest's small tolerance.
        EXPECT_FLOAT_EQ(r->speed_x, 5.4f);
        EXPECT_FLOAT_EQ(r->speed_y, 4.25f);
        EXPECT_FLOAT_EQ(r->damage, 22.5f);
    }
    {
        auto t =
            LoadConfigTableText<ConfigGameMode>(ReadText(FixturePath("game_mode.json")), "mode");
        ASSERT_NE(t, nullptr);
        const ConfigGameModeRecord* r = t->GetRecord(2);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->name, "STORY");
        // A negative number is a legal reward value and must load unchanged.
        EXPECT_EQ(r->reward, -1);
        EXPECT_EQ(r->trainer_img, "trainer_story");
        EXPECT_EQ(r->rule, "Fight in order.");
    }
    {
        auto t = LoadConfigTableText<ConfigChallenges>(ReadText(FixturePath("challenges.json")),
                                                       "story");
        ASSERT_NE(t, nullptr);
        const ConfigChallengesRecord* r = t->GetRecord(0);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->name, "First Spark");
        EXPECT_EQ(r->player_id, 10);
        EXPECT_EQ(r->enemy_id, 20);
        EXPECT_EQ(r->map_id, 1);
        EXPECT_EQ(r->difficult, 0);
        EXPECT_EQ(r->unlock, 30);
    }
    {
        auto t = LoadConfigTableText<ConfigBoss>(ReadText(FixturePath("boss.json")), "boss");
        ASSERT_NE(t, nullptr);
        const ConfigBossRecord* r = t->GetRecord(0);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->reward, 200);
        EXPECT_EQ(r->boss_id, 20);
        EXPECT_EQ(r->map_id, 2);
        EXPECT_EQ(r->power_id, 3);
        EXPECT_EQ(r->hp, 5000);
        EXPECT_EQ(r->difficult, 4);
    }
    {
        auto t =
            LoadConfigTableText<ConfigBattleMap>(ReadText(FixturePath("battle_map.json")), "maps");
        ASSERT_NE(t, nullptr);
        const ConfigBattleMapRecord* r = t->GetRecord(1);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->name, "Cinder Plateau");
        EXPECT_EQ(r->image, "map_cinder_plateau");
        // The member ends in an underscore because template is a reserved word in C++.
        EXPECT_EQ(r->template_, "cinder_plateau");
    }
    EXPECT_EQ(log.text(), "");
}

// The stored order is part of the lookup rule: the first match wins, so sorting the records on
// load could change which of two duplicates is found.
TEST(ConfigTableLoad, RecordsKeepTheirStoredOrder) {
    auto table = LoadWarriors("warrior_duplicates.json");
    ASSERT_NE(table, nullptr);
    std::vector<std::string> names;
    for (const auto& r : table->records) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"First Ten", "First Twenty", "Second Ten", "Thirty",
                                               "Second Twenty"}));
}

// A table with no records is still returned as a table. Null is kept for a failed load, so a
// caller can tell the two apart.
TEST(ConfigTableLoad, EmptyRecordListIsAValidTable) {
    auto table =
        LoadConfigTable<ConfigBoss>(json::parse(R"({"primaryKeyName":"id","records":[]})"), "t");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->records.empty());
}

// A file that is not a table of the expected type gives none and exactly one log line that names
// the file and the fault.
TEST(ConfigTableLoad, DamagedOrMistypedTableGivesNoneAndOneLogLine) {
    // Several cases below are this valid table with a single change, so a rejection can come only
    // from that change.
    const json good = json::parse(ReadText(FixturePath("warrior.json")));
    // Works on a copy of the good table, so the cases do not affect each other. The index operator
    // replaces the member if it is there and adds it if not.
    auto withRecord0 = [&](const char* member, json value) {
        json j = good;
        j["records"][0][member] = std::move(value);
        return j;
    };
    // Removes one member from a copy, which tests a field that is absent, as opposed to one with a
    // value of the wrong type.
    auto withoutRecord0 = [&](const char* member) {
        json j = good;
        j["records"][0].erase(member);
        return j;
    };
    struct Case {
        const char* what;
        json value;
        // Text that the log line must contain, so that it points at the actual fault and not just
        // at the file.
        const char* mentions;
    };
    // Values that could be converted quietly must be refused as well. 4294967296 is 2 to the power
    // 32, so cutting it to 32 bits would give 0, and the same holds for its negative; 2.5 would be
    // cut to 2, and 1 would pass for true. In the "record not object" case both entries are wrong,
    // yet the load must stop at record 0, because only one line is allowed.
    const Case cases[] = {
        {"array at top", json::array(), "not a JSON object"},
        {"number at top", json(5), "not a JSON object"},
        {"no records", json{{"primaryKeyName", "id"}}, "\"records\""},
        {"records is object", json{{"primaryKeyName", "id"}, {"records", json::object()}},
         "\"records\""},
        {"no key name", json{{"records", json::array()}}, "primaryKeyName"},
        {"key name not text", json{{"primaryKeyName", 1}, {"records", json::array()}},
         "primaryKeyName"},
        {"record not object", json{{"primaryKeyName", "id"}, {"records", {1, 2}}}, "record 0"},
        {"missing field", withoutRecord0("unlock_stage"), "unlock_stage"},
        {"int as text", withRecord0("id", "21000000"), "\"id\""},
        {"int as fraction", withRecord0("unlock_price", 2.5), "unlock_price"},
        {"int too large", withRecord0("unlock_price", 4294967296LL), "unlock_price"},
        {"int too small", withRecord0("unlock_stage", -4294967296LL), "unlock_stage"},
        {"bool as number", withRecord0("show_on_shop", 1), "show_on_shop"},
        {"text as number", withRecord0("avatar", 3), "avatar"},
        {"text as null", withRecord0("name", nullptr), "name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        // All cases load under the same source name, which the log line must repeat.
        EXPECT_EQ(LoadConfigTable<ConfigWarrior>(c.value, "DataTable/ConfigWarrior"), nullptr);
        EXPECT_EQ(CountLines(log.text()), 1) << log.text();
        EXPECT_TRUE(log.Contains("DataTable/ConfigWarrior")) << log.text();
        EXPECT_TRUE(log.Contains(c.mentions)) << log.text();
    }
}

// Covers the entry point that takes text. The first three cases fail while the text is parsed; the
// boss table parses well and fails only when its records are read as fighters.
TEST(ConfigTableLoad, BrokenTextAndWrongTableTypeGiveNone) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"truncated file", ReadText(FixturePath("warrior_truncated.json"))},
        {"empty text", ""},
        {"not json", "primaryKeyName = id"},
        // A boss table is a valid table, but not of fighters: its records lack the fighter fields.
        {"boss table", ReadText(FixturePath("boss.json"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        // Parsing errors have to come back as null plus a log line. An exception escaping from
        // here would fail the test.
        EXPECT_EQ(LoadConfigTableText<ConfigWarrior>(c.text, "DataTable/ConfigWarrior"), nullptr);
        EXPECT_EQ(CountLines(log.text()), 1) << log.text();
        // The record type must be named even when parsing failed before a single record was read,
        // so that the line tells which table was wanted.
        EXPECT_TRUE(log.Contains("ConfigWarriorRecord")) << log.text();
    }
}

}  // namespace
}  // namespace auraduel
