#include <gtest/gtest.h>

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
    EXPECT_EQ(d.ToJson(), text);
}

TEST(GameSaveData, MissingAndNullMembersKeepConstructionValues) {
    auto empty = GameSaveData::FromJson("{}");
    ASSERT_TRUE(empty.data);
    EXPECT_EQ(*empty.data, GameSaveData{});
    EXPECT_EQ(empty.data->codeVersion, 0);

    auto some = GameSaveData::FromJson(
        R"({"money":77,"unlockCharacter":null,"bossData":{"bossID":4},"extra":[1,{"x":2}]})");
    ASSERT_TRUE(some.data) << some.problem;
    GameSaveData expected;
    expected.money = 77;
    expected.bossData.bossID = 4;
    EXPECT_EQ(*some.data, expected);
}

TEST(GameSaveData, RefusesTextsThatAreNotARecord) {
    const char* cases[] = {
        "",
        "not json",
        "{\"money\":1",
        "[]",
        "5",
        "\"text\"",
        R"({"money":"5"})",
        R"({"money":1.5})",
        R"({"money":3000000000})",
        R"({"money":-3000000000})",
        R"({"cv":true})",
        R"({"unlockCharacter":[1,"x"]})",
        R"({"unlockCharacter":{}})",
        R"({"unlockCharacter":[1.0]})",
        R"({"bossData":[]})",
        R"({"bossData":{"bossID":"a"}})",
        R"({"lastLogin":5})",
    };
    for (const char* text : cases) {
        auto parsed = GameSaveData::FromJson(text);
        EXPECT_FALSE(parsed.data) << text;
        EXPECT_FALSE(parsed.problem.empty()) << text;
    }
}

TEST(GameSaveData, IntegerLimitsAreKept) {
    auto parsed = GameSaveData::FromJson(R"({"money":2147483647,"challengesID":-2147483648})");
    ASSERT_TRUE(parsed.data) << parsed.problem;
    EXPECT_EQ(parsed.data->money, 2147483647);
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
    EXPECT_EQ(data.totalPlayMatch, 4);
}

}  // namespace
}  // namespace auraduel
