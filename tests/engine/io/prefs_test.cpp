/*
 * Exercises a store of int and string values that Open() fills from prefs.json in a folder and
 * Save() writes back. The tests that touch the disk work in a fresh temporary folder and check its
 * file names, the raw bytes or a second store opened on it, which separates what was written from
 * what is only in memory. Content that can be read but not parsed is copied aside and the store
 * stays writable; a file that cannot be read at all blocks saving. Logs are captured close around
 * the calls under test, because how often a problem is reported is checked too.
 */
#include "engine/io/prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/file_util.h"
#include "engine/io/temp_folder.h"

namespace {

using engine::Prefs;

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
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
        // The quotes have to be escaped in JSON, and \xc3\xa9 is one accented letter as two UTF-8
        // bytes.
        prefs.SetString("name", "Aura \"Duel\" \xc3\xa9");
        prefs.SetString("empty", "");
        ASSERT_TRUE(prefs.Save());
    }
    auto text = engine::ReadWholeFile(folder.path() / "prefs.json");
    ASSERT_TRUE(text);
    auto doc = nlohmann::json::parse(*text);
    // Comparing parsed documents leaves key order and spacing free, but an extra or missing key
    // still fails.
    EXPECT_EQ(
        doc,
        (nlohmann::json{
            {"SoundOn", 0}, {"Negative", -7}, {"name", "Aura \"Duel\" \xc3\xa9"}, {"empty", ""}}));
    struct stat info {};
    ASSERT_EQ(::stat((folder.path() / "prefs.json").c_str(), &info), 0);
    // The mask drops the file type bits; 0600 lets only the owner read and write.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    Prefs reopened;
    reopened.Open(folder.path());
    // Each default differs from the stored value, so a lost key cannot pass for a loaded one.
    EXPECT_EQ(reopened.GetInt("SoundOn", 1), 0);
    EXPECT_EQ(reopened.GetInt("Negative", 1), -7);
    EXPECT_EQ(reopened.GetString("name", "x"), "Aura \"Duel\" \xc3\xa9");
    EXPECT_TRUE(reopened.HasKey("empty"));
    EXPECT_EQ(reopened.GetString("empty", "x"), "");
}

TEST(Prefs, DefaultsForMissingKeysAndOtherTypes) {
    // Never opened: getters and setters work in memory without a folder.
    Prefs prefs;
    prefs.SetInt("number", 5);
    prefs.SetString("text", "5");
    EXPECT_EQ(prefs.GetInt("absent", 1), 1);
    EXPECT_EQ(prefs.GetString("absent", "d"), "d");
    // Types are not converted: the text "5" is not the number 5, so the default comes back.
    EXPECT_EQ(prefs.GetInt("text", 1), 1);
    EXPECT_EQ(prefs.GetString("number", "d"), "d");
    // A key holds one value, so setting a string replaces the int together with its type.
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
    // Deleting has to count as a change. Otherwise the next Save() would skip the write and "b"
    // would still be in the file.
    reopened.DeleteAll();
    ASSERT_TRUE(reopened.Save());
    // An empty store is written as an empty JSON object, not as an empty file, which Open() would
    // treat as damaged.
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
    // Setting the value already held is no change, so Save() succeeds without writing.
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
    // Two missing levels, both of which Save() has to create.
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
    // Exactly the values that must survive; anything else in the text has to be dropped.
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
    // Writes the raw bytes directly, since Prefs itself would not produce such a file.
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
        // get_if gives null when the variant holds the other type, so the else branch has a
        // string.
        if (const int* number = std::get_if<int>(&value)) {
            // The fallback occurs in none of the cases, so a dropped key shows up as a mismatch.
            EXPECT_EQ(prefs.GetInt(key, -12345), *number) << key;
        } else {
            EXPECT_EQ(prefs.GetString(key, "?"), std::get<std::string>(value)) << key;
        }
    }
    // The loop above finds only missing or wrong values; comparing the whole map also catches an
    // entry that should have been dropped, such as "float" or "big".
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

// Binary passes its length, 3 bytes plus the 7 of "garbage", because the leading zero byte would
// otherwise end the string at once. In WrongValueTypes the object parses, so only unfit entries
// are lost: 3000000000 is above the int maximum of 2147483647, while -2147483648 just fits. That
// minimum is spelled -2147483647 - 1 because 2147483648 alone is not an int literal.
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
        // Nothing is saved between the rounds; the second text simply replaces the first, and its
        // different bytes need a copy with the next number.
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
    // The instance outlives this test, so the key is taken out again.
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
    // A file cannot be renamed over a directory, whichever user runs the test. The child makes it
    // visible if the directory was replaced or emptied.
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

namespace {

struct UnreadableCase {
    const char* name;
    int error;  // injected errno; 0: prefs.json is a folder
};

class PrefsUnreadable : public testing::TestWithParam<UnreadableCase> {};

// A store that is there but cannot be read is not an empty store: the player's progress is in it.
TEST_P(PrefsUnreadable, KeepsTheFileByteForByteAndSaysOnceThatNothingIsSaved) {
    testutil::TempFolder folder;
    const auto file = folder.path() / "prefs.json";
    const std::string original =
        "{\"SoundOn\": 0, \"221972442188602ef3190b4948d9ea66\": \"abc=\"}\n";
    if (GetParam().error != 0) {
        ASSERT_TRUE(engine::WriteFileAtomic(file, original));
        const int error = GetParam().error;
        // Only reads of this one path fail; 0 lets all others through.
        engine::SetReadFault([=](const std::filesystem::path& p) { return p == file ? error : 0; });
    } else {
        // A directory cannot be read as a file, so this case needs no injected error.
        std::filesystem::create_directories(file / "child");
    }

    Prefs prefs;
    {
        engine::LogCapture log;
        prefs.Open(folder.path());
        // Cleared right after Open(): from here the file is readable again, so Save() must refuse
        // because of the earlier failure, and the check of the bytes at the end can work.
        engine::SetReadFault(nullptr);
        EXPECT_EQ(LineCount(log.text()), 1u) << log.text();
        EXPECT_TRUE(log.Contains("progress cannot be saved")) << log.text();
    }
    // The problem is known straight after Open(), before any Save() is tried.
    EXPECT_NE(prefs.SaveProblem().find("cannot be saved"), std::string::npos);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // text begins with the path and a space.
    EXPECT_EQ(prefs.ReadProblem().rfind(file.string() + " ", 0), 0u) << prefs.ReadProblem();
    EXPECT_EQ(prefs.TakeSaveProblemNotice(), prefs.SaveProblem());
    EXPECT_EQ(prefs.TakeSaveProblemNotice(), "");  // the dialog shows it once

    // The game plays on with its settings in memory; saving changes nothing on disk.
    EXPECT_EQ(prefs.GetInt("SoundOn", 1), 1);
    prefs.SetInt("SoundOn", 0);
    prefs.SetInt("GAME_DIFF", 2);
    {
        engine::LogCapture log;
        EXPECT_FALSE(prefs.Save());
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ(log.text(), "");  // said once already
    }
    EXPECT_EQ(prefs.GetInt("GAME_DIFF"), 2);
    if (GetParam().error != 0) {
        EXPECT_EQ(engine::ReadWholeFile(file), original);
        // No damaged-1 either: an unreadable file is not handled as a damaged one.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"prefs.json"});
    } else {
        EXPECT_TRUE(std::filesystem::is_directory(file / "child"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsUnreadable,
                         testing::Values(UnreadableCase{"IoError", EIO},
                                         UnreadableCase{"PermissionDenied", EACCES},
                                         UnreadableCase{"FolderInItsPlace", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Prefs, UnwritableStoreSaysSoOnceAndRecoversWhenAWriteSucceeds) {
    testutil::TempFolder folder;
    const auto file = folder.path() / "prefs.json";
    Prefs prefs;
    prefs.Open(folder.path());
    // Made after Open(), which found no file. The store therefore counts as writable and only the
    // writes fail, unlike in PrefsUnreadable.
    std::filesystem::create_directories(file / "blocker");  // every write fails
    prefs.SetInt("a", 1);
    {
        engine::LogCapture log;
        EXPECT_FALSE(prefs.Save());
        prefs.SetInt("a", 2);
        EXPECT_FALSE(prefs.Save());
        // Nothing changed since the last attempt, but the failed write left the store dirty, so
        // this tries again instead of reporting success.
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ(LineCount(log.text()), 1u) << log.text();
    }
    EXPECT_NE(prefs.TakeSaveProblemNotice(), "");
    EXPECT_EQ(prefs.TakeSaveProblemNotice(), "");

    std::filesystem::remove_all(file);
    // The retry writes the latest value, 2, and its success clears the problem.
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(prefs.SaveProblem(), "");
    Prefs reopened;
    reopened.Open(folder.path());
    EXPECT_EQ(reopened.GetInt("a"), 2);
}

TEST(Prefs, SameDamagedFileIsCopiedOnceHoweverOftenItIsOpened) {
    testutil::TempFolder folder;
    ASSERT_TRUE(engine::WriteFileAtomic(folder.path() / "prefs.json", "{broken"));
    // No round saves, so each finds the same bytes, and the existing copy is named again instead
    // of a damaged-2 being made.
    for (int start = 0; start < 3; ++start) {
        Prefs prefs;
        engine::LogCapture log;
        prefs.Open(folder.path());
        EXPECT_TRUE(log.Contains("copy kept as prefs.json.damaged-1")) << log.text();
    }
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.json", "prefs.json.damaged-1"}));
}

TEST(Prefs, OpenRemovesTheTemporariesOfInterruptedSavesAndNothingElse) {
    testutil::TempFolder folder;
    const auto& dir = folder.path();
    // A known base name, then ".tmp-" and exactly six letters or digits, the form mkstemp gives
    // its names.
    const std::vector<std::string> stale = {"prefs.json.tmp-Ab3dE9",
                                            "prefs.json.damaged-new.tmp-000000",
                                            "SAVE_GAME_DATA.damaged-new.tmp-zZ9yY8"};
    const std::vector<std::string> others = {
        "prefs.json.tmp-Ab3dE",    // five random letters: not mkstemp's
        "prefs.json.tmp-Ab3dE9x",  // seven
        "prefs.json.tmp-Ab3d.9",   // not a letter or digit
        "notes.json.tmp-Ab3dE9",   // another file's temporary
        "prefs.json.damaged-1",    // a kept copy
        "SAVE_GAME_DATA.damaged-2.txt", "prefs.json.damaged-new",
    };
    for (const auto& name : stale) ASSERT_TRUE(engine::WriteFileAtomic(dir / name, "old save"));
    for (const auto& name : others) ASSERT_TRUE(engine::WriteFileAtomic(dir / name, "keep"));
    // FOLDER has six letters, so the name matches, but a directory must stay.
    std::filesystem::create_directories(dir / "prefs.json.tmp-FOLDER");
    std::filesystem::create_directories(dir / "sub");
    // The name matches here as well, but Open() must not look into subfolders.
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "sub" / "prefs.json.tmp-Ab3dE9", "keep"));
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "sub" / "target", "keep"));
    // Another matching name, this time a symbolic link: both the link and its target have to stay.
    std::filesystem::create_symlink(dir / "sub" / "target", dir / "prefs.json.tmp-LiNk00");

    Prefs prefs;
    prefs.Open(dir);
    std::vector<std::string> expected = others;
    expected.insert(expected.end(), {"prefs.json.tmp-FOLDER", "prefs.json.tmp-LiNk00", "sub"});
    // Names() returns a sorted list, so the expected one needs the same order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Names(), expected);
    EXPECT_TRUE(std::filesystem::exists(dir / "sub" / "prefs.json.tmp-Ab3dE9"));
    EXPECT_EQ(engine::ReadWholeFile(dir / "sub" / "target"), "keep");
}

}  // namespace
