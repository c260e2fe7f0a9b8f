#include "engine/io/prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/file_util.h"
#include "engine/io/temp_folder.h"

namespace {

using engine::Prefs;

size_t LineCount(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

TEST(Prefs, ValuesSurviveSaveAndReopen) {
    testutil::TempFolder folder;
    {
        Prefs prefs;
        prefs.Open(folder.path());
        prefs.SetInt("SoundOn", 0);
        prefs.SetInt("Negative", -7);
        prefs.SetString("name", "Aura \"Duel\" \xc3\xa9");
        prefs.SetString("empty", "");
        ASSERT_TRUE(prefs.Save());
    }
    auto text = engine::ReadWholeFile(folder.path() / "prefs.json");
    ASSERT_TRUE(text);
    auto doc = nlohmann::json::parse(*text);
    EXPECT_EQ(
        doc,
        (nlohmann::json{
            {"SoundOn", 0}, {"Negative", -7}, {"name", "Aura \"Duel\" \xc3\xa9"}, {"empty", ""}}));
    struct stat info {};
    ASSERT_EQ(::stat((folder.path() / "prefs.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    Prefs reopened;
    reopened.Open(folder.path());
    EXPECT_EQ(reopened.GetInt("SoundOn", 1), 0);
    EXPECT_EQ(reopened.GetInt("Negative", 1), -7);
    EXPECT_EQ(reopened.GetString("name", "x"), "Aura \"Duel\" \xc3\xa9");
    EXPECT_TRUE(reopened.HasKey("empty"));
    EXPECT_EQ(reopened.GetString("empty", "x"), "");
}

TEST(Prefs, DefaultsForMissingKeysAndOtherTypes) {
    Prefs prefs;
    prefs.SetInt("number", 5);
    prefs.SetString("text", "5");
    EXPECT_EQ(prefs.GetInt("absent", 1), 1);
    EXPECT_EQ(prefs.GetString("absent", "d"), "d");
    EXPECT_EQ(prefs.GetInt("text", 1), 1);
    EXPECT_EQ(prefs.GetString("number", "d"), "d");
    prefs.SetString("number", "now text");
    EXPECT_EQ(prefs.GetString("number", "d"), "now text");
    EXPECT_FALSE(prefs.HasKey("absent"));
}

TEST(Prefs, DeleteKeyAndDeleteAllReachTheFile) {
    testutil::TempFolder folder;
    Prefs prefs;
    prefs.Open(folder.path());
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.DeleteKey("a");
    EXPECT_FALSE(prefs.HasKey("a"));
    ASSERT_TRUE(prefs.Save());
    Prefs reopened;
    reopened.Open(folder.path());
    EXPECT_FALSE(reopened.HasKey("a"));
    EXPECT_EQ(reopened.GetInt("b"), 2);
    reopened.DeleteAll();
    ASSERT_TRUE(reopened.Save());
    EXPECT_EQ(nlohmann::json::parse(*engine::ReadWholeFile(folder.path() / "prefs.json")),
              nlohmann::json::object());
}

TEST(Prefs, WritesOnlyOnSaveAndOnlyWhenChanged) {
    testutil::TempFolder folder;
    Prefs prefs;
    prefs.Open(folder.path());
    prefs.SetInt("a", 1);
    EXPECT_TRUE(folder.Names().empty());  // nothing before Save()
    ASSERT_TRUE(prefs.Save());
    ASSERT_EQ(folder.Names(), std::vector<std::string>{"prefs.json"});

    // Remove the file behind the store's back: an unchanged store does not write it again, a
    // changed one does.
    std::filesystem::remove(folder.path() / "prefs.json");
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_TRUE(folder.Names().empty());
    prefs.SetInt("a", 2);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"prefs.json"});
}

TEST(Prefs, SaveWithoutFolderFailsAndKeepsValues) {
    Prefs prefs;
    prefs.SetInt("a", 3);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(prefs.GetInt("a"), 3);
}

TEST(Prefs, OpenCreatesNoFolderUntilSave) {
    testutil::TempFolder folder;
    const auto data = folder.path() / "nested" / "data";
    Prefs prefs;
    prefs.Open(data);
    EXPECT_FALSE(std::filesystem::exists(data));
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.json"));
}

struct DamagedCase {
    const char* name;
    std::string text;
    Prefs::Values kept;
};
// Keeps test listings readable: gtest would otherwise print the case's raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsDamaged : public testing::TestWithParam<DamagedCase> {};

TEST_P(PrefsDamaged, CopiesAsideLogsOnceAndKeepsWhatItCould) {
    const DamagedCase& c = GetParam();
    testutil::TempFolder folder;
    ASSERT_TRUE(engine::WriteFileAtomic(folder.path() / "prefs.json", c.text));

    Prefs prefs;
    {
        engine::LogCapture log;
        prefs.Open(folder.path());
        EXPECT_EQ(LineCount(log.text()), 1u) << log.text();
        EXPECT_TRUE(log.Contains("prefs.json.damaged-1")) << log.text();
    }
    EXPECT_EQ(engine::ReadWholeFile(folder.path() / "prefs.json.damaged-1"), c.text);
    for (const auto& [key, value] : c.kept) {
        if (const int* number = std::get_if<int>(&value)) {
            EXPECT_EQ(prefs.GetInt(key, -12345), *number) << key;
        } else {
            EXPECT_EQ(prefs.GetString(key, "?"), std::get<std::string>(value)) << key;
        }
    }
    EXPECT_EQ(Prefs::Parse(c.text).values, c.kept);

    // The game goes on: the next save writes a sound file and the copy stays.
    prefs.SetInt("after", 1);
    ASSERT_TRUE(prefs.Save());
    Prefs reopened;
    engine::LogCapture quiet;
    reopened.Open(folder.path());
    EXPECT_EQ(quiet.text(), "");
    EXPECT_EQ(reopened.GetInt("after"), 1);
    EXPECT_EQ(engine::ReadWholeFile(folder.path() / "prefs.json.damaged-1"), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsDamaged,
    testing::Values(
        DamagedCase{"NotJson", "{\"SoundOn\": 1,", {}},
        DamagedCase{"Binary", std::string("\x00\xff\x10garbage", 10), {}},
        DamagedCase{"NotAnObject", "[1, 2, 3]", {}}, DamagedCase{"EmptyFile", "", {}},
        DamagedCase{
            "WrongValueTypes",
            R"({"good": 4, "float": 1.5, "bool": true, "null": null, "list": [1],)"
            R"( "big": 3000000000, "tooSmall": -3000000000, "text": "kept", "min": -2147483648})",
            {{"good", 4}, {"text", std::string("kept")}, {"min", -2147483647 - 1}}}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST(Prefs, SecondDamageGetsItsOwnCopy) {
    testutil::TempFolder folder;
    for (const char* text : {"first!", "second!"}) {
        ASSERT_TRUE(engine::WriteFileAtomic(folder.path() / "prefs.json", text));
        Prefs prefs;
        engine::LogCapture log;
        prefs.Open(folder.path());
    }
    EXPECT_EQ(engine::ReadWholeFile(folder.path() / "prefs.json.damaged-1"), "first!");
    EXPECT_EQ(engine::ReadWholeFile(folder.path() / "prefs.json.damaged-2"), "second!");
}

TEST(Prefs, InstanceIsOneObject) {
    Prefs& a = Prefs::Instance();
    a.SetInt("prefs_test.instance", 42);
    EXPECT_EQ(Prefs::Instance().GetInt("prefs_test.instance"), 42);
    EXPECT_EQ(&a, &Prefs::Instance());
    a.DeleteKey("prefs_test.instance");
}

}  // namespace

namespace {

TEST(Prefs, FailedSaveKeepsTheOldFileAndTriesAgainLater) {
    testutil::TempFolder folder;
    const auto file = folder.path() / "prefs.json";
    engine::Prefs prefs;
    prefs.Open(folder.path());
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());

    // Something in the way of the rename: the write must fail without touching what is there.
    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "blocker");
    prefs.SetInt("a", 2);
    {
        engine::LogCapture log;
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ(LineCount(log.text()), 1u) << log.text();
    }
    EXPECT_TRUE(std::filesystem::is_directory(file / "blocker"));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"prefs.json"});  // no temporary left

    std::filesystem::remove_all(file);
    ASSERT_TRUE(prefs.Save());  // still dirty: the change was not lost
    engine::Prefs reopened;
    reopened.Open(folder.path());
    EXPECT_EQ(reopened.GetInt("a"), 2);
}

}  // namespace
