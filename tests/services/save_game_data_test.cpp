/*
 * Checks the save record as plain data: writing it as JSON, reading it back, upgrading an old
 * version and resetting it for a new player. FromJson returns the record together with a problem
 * text. Text that is no JSON object gives no record, while a member of the wrong type costs only
 * that member and is named in the problem. No preferences, encryption or runtime are involved; the
 * free warriors are passed in as a list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/io/file_util.h"
#include "services/game_save_data.h"

namespace auraduel {
namespace {

const std::vector<int> kFree = {1, 2, 3};

TEST(GameSaveData, NewPlayerRecordText) {
    GameSaveData data;
    data.InitData(kFree);
    // Pins the exact text, including member order and the "cv" name for codeVersion. InitData sets
    // the version to 2, whereas a record that was merely constructed has 0.
    EXPECT_EQ(data.ToJson(),
              R"({"cv":2,"unlockCharacter":[1,2,3],"money":0,"rewardVideoView":0,"challengesID":0,)"
              R"("totalPlayMatch":0,"totalWinMatch":0,"bossData":{"bossID":0,"bossDamaged":0},)"
              R"("totalLoginDay":0,"lastLoginDate":0,"lastLogin":"0001-01-01T00:00:00"})");
}

TEST(GameSaveData, FixtureRoundTripsByteForByte) {
    const std::string text =
        *engine::ReadWholeFile(std::string(AURADUEL_TEST_FIXTURES) + "/save/record_v2.json");
    auto parsed = GameSaveData::FromJson(text);
    ASSERT_TRUE(parsed.data) << parsed.problem;
    const GameSaveData& d = *parsed.data;
    EXPECT_EQ(d.codeVersion, 2);
    EXPECT_EQ(d.unlockCharacter, (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(d.money, 1200);
    EXPECT_EQ(d.rewardVideoView, 3);
    EXPECT_EQ(d.challengesID, 4);
    EXPECT_EQ(d.totalPlayMatch, 7);
    EXPECT_EQ(d.totalWinMatch, 5);
    EXPECT_EQ(d.bossData, (BossData{2, 350}));
    EXPECT_EQ(d.totalLoginDay, 6);
    EXPECT_EQ(d.lastLoginDate, 17);
    // Writing the parsed record must give back the same bytes, so a new or reordered member breaks
    // this until the fixture follows.
    EXPECT_EQ(d.ToJson(), text);
}

TEST(GameSaveData, MissingAndNullMembersKeepConstructionValues) {
    auto empty = GameSaveData::FromJson("{}");
    ASSERT_TRUE(empty.data);
    EXPECT_EQ(*empty.data, GameSaveData{});
    EXPECT_EQ(empty.data->codeVersion, 0);

    // A null counts as missing, a partly filled boss record keeps its other member at 0, and the
    // unknown "extra" is ignored.
    auto some = GameSaveData::FromJson(
        R"({"money":77,"unlockCharacter":null,"bossData":{"bossID":4},"extra":[1,{"x":2}]})");
    ASSERT_TRUE(some.data) << some.problem;
    GameSaveData expected;
    expected.money = 77;
    expected.bossData.bossID = 4;
    EXPECT_EQ(*some.data, expected);
}

TEST(GameSaveData, RefusesTextsThatAreNotARecord) {
    // The last three are valid JSON but not objects, and are refused just like broken text.
    for (const char* text : {"", "not json", "{\"money\":1", "[]", "5", "\"text\""}) {
        auto parsed = GameSaveData::FromJson(text);
        EXPECT_FALSE(parsed.data) << text;
        EXPECT_FALSE(parsed.problem.empty()) << text;
    }
}

// One damaged member costs that member only: it starts from its construction value and every
// other member is kept.
TEST(GameSaveData, MembersOfTheWrongTypeKeepTheRest) {
    const nlohmann::ordered_json base = {{"cv", 2},
                                         {"unlockCharacter", {1, 5}},
                                         {"money", 750},
                                         {"bossData", {{"bossID", 2}, {"bossDamaged", 40}}}};
    GameSaveData whole;
    whole.codeVersion = 2;
    whole.unlockCharacter = {1, 5};
    whole.money = 750;
    whole.bossData = {2, 40};
    // Makes sure the base has no problem of its own, so whatever a case reports comes from the one
    // member it replaces.
    ASSERT_TRUE(GameSaveData::FromJson(base.dump()).Whole());

    // Each case swaps one member of the base. Numbers must be integers that fit an int: 3000000000
    // exceeds 2147483647 and falls back to 0 instead of being cut down. In the list, "x" and 1.0
    // are dropped because neither is stored as an integer, which leaves {1, 5}, the same as the
    // base.
    const struct {
        const char* member;
        nlohmann::ordered_json bad;
        std::function<void(GameSaveData&)> expect;  // how the result differs from `whole`
    } cases[] = {
        {"money", "750", [](GameSaveData& d) { d.money = 0; }},
        {"money", 1.5, [](GameSaveData& d) { d.money = 0; }},
        {"money", 3000000000LL, [](GameSaveData& d) { d.money = 0; }},
        {"money", -3000000000LL, [](GameSaveData& d) { d.money = 0; }},
        {"cv", true, [](GameSaveData& d) { d.codeVersion = 0; }},
        // A list keeps its integers, the boss record its sound member.
        {"unlockCharacter", {1, "x", 5, 1.0}, [](GameSaveData&) {}},
        {"unlockCharacter", nlohmann::ordered_json::object(),
         [](GameSaveData& d) { d.unlockCharacter.clear(); }},
        {"bossData",
         {{"bossID", "a"}, {"bossDamaged", 40}},
         [](GameSaveData& d) { d.bossData.bossID = 0; }},
        {"bossData", nlohmann::ordered_json::array(), [](GameSaveData& d) { d.bossData = {}; }},
        {"lastLogin", 5, [](GameSaveData&) {}},
    };
    for (const auto& c : cases) {
        nlohmann::ordered_json doc = base;
        doc[c.member] = c.bad;
        SCOPED_TRACE(doc.dump());
        auto parsed = GameSaveData::FromJson(doc.dump());
        ASSERT_TRUE(parsed.data);
        // The message names the outer member, so a bad bossID is reported as "bossData".
        EXPECT_EQ(parsed.problem, "member \"" + std::string(c.member) + "\" has the wrong type");
        GameSaveData expected = whole;
        c.expect(expected);
        EXPECT_EQ(*parsed.data, expected) << parsed.data->ToJson();
    }

    auto two = GameSaveData::FromJson(R"({"money":"x","challengesID":[],"totalWinMatch":3})");
    ASSERT_TRUE(two.data);
    EXPECT_EQ(two.problem, R"(members "money", "challengesID" have the wrong type)");
    EXPECT_EQ(two.data->totalWinMatch, 3);
}

TEST(GameSaveData, IntegerLimitsAreKept) {
    auto parsed = GameSaveData::FromJson(R"({"money":2147483647,"challengesID":-2147483648})");
    ASSERT_TRUE(parsed.data) << parsed.problem;
    EXPECT_EQ(parsed.data->money, 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not give an int.
    EXPECT_EQ(parsed.data->challengesID, -2147483647 - 1);
}

TEST(GameSaveData, UpdateVersionOnlyUpgradesVersionOne) {
    const struct {
        int version;
        std::vector<int> unlocked;
        int versionAfter;
        std::vector<int> unlockedAfter;
    } cases[] = {
        {1, {3, 7}, 2, {3, 7, 1, 2}},  // missing free warriors appended in table order
        {1, {}, 2, {1, 2, 3}},
        {1, {1, 2, 3}, 2, {1, 2, 3}},  // nothing to add, no duplicates
        {0, {7}, 0, {7}},              // a record without "cv"
        {2, {7}, 2, {7}},
        {3, {7}, 3, {7}},
    };
    for (const auto& c : cases) {
        GameSaveData data;
        data.codeVersion = c.version;
        data.unlockCharacter = c.unlocked;
        data.UpdateVersion(kFree);
        EXPECT_EQ(data.codeVersion, c.versionAfter) << c.version;
        EXPECT_EQ(data.unlockCharacter, c.unlockedAfter) << c.version;
    }
}

TEST(GameSaveData, InitDataResetsProgressButNotTheMatchLog) {
    GameSaveData data;
    data.money = 5;
    data.totalPlayMatch = 4;
    data.unlockCharacter = {9};
    data.bossData = {3, 3};
    data.InitData(kFree);
    EXPECT_EQ(data.money, 0);
    EXPECT_EQ(data.unlockCharacter, kFree);
    EXPECT_EQ(data.bossData, BossData{});
    EXPECT_EQ(data.codeVersion, 2);
    // The match counters are left alone, so a caller that wants a completely empty record has to
    // start from a newly constructed one.
    EXPECT_EQ(data.totalPlayMatch, 4);
}

}  // namespace
}  // namespace auraduel
