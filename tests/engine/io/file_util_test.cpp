/*
 * Checks the file helpers on a real temporary folder: atomic replacement, whole-file reads and the
 * numbered copies that WriteAside and CopyAside set aside. Besides contents, the tests look at
 * permission bits and at the full list of names in the folder, which is how a leftover temporary
 * file would be noticed. ModeOf and UmaskGuard serve the permission checks.
 */
#include "engine/io/file_util.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/io/temp_folder.h"

namespace {

// Keeps only the nine rwx bits, dropping the file type that st_mode also holds. If stat fails, the
// check is recorded and the zeroed struct yields 0.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

// The umask belongs to the whole process, and ::umask returns the old value as it sets the new
// one. Restoring it in the destructor also covers a test that an ASSERT ends early.
class UmaskGuard {
  public:
    explicit UmaskGuard(mode_t mask) : previous_(::umask(mask)) {}
    ~UmaskGuard() { ::umask(previous_); }

  private:
    mode_t previous_;
};

TEST(WriteFileAtomic, CreatesOwnerOnlyFileAndReplacesOldContents) {
    testutil::TempFolder folder;
    // Even a permissive umask must not make the player's data readable by others.
    UmaskGuard umask(0);
    const auto file = folder.path() / "data.bin";
    // The length is given because the data holds a zero byte: without it the string would stop
    // after "a".
    const std::string binary("a\0b\xff", 4);
    ASSERT_TRUE(engine::WriteFileAtomic(file, binary));
    EXPECT_EQ(engine::ReadWholeFile(file), binary);
    EXPECT_EQ(ModeOf(file), 0600u);

    ::chmod(file.c_str(), 0644);
    // The file was just opened up to 0644, so getting 0600 back shows that a replacement does not
    // take over the old file's mode.
    ASSERT_TRUE(engine::WriteFileAtomic(file, "second"));
    EXPECT_EQ(engine::ReadWholeFile(file), "second");
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"data.bin"});  // no temporary left
}

TEST(WriteFileAtomic, FailedWriteLeavesNothingBehind) {
    testutil::TempFolder folder;
    // A folder in the way of the target makes the final rename fail after the temporary file has
    // been written.
    const auto target = folder.path() / "in_the_way";
    std::filesystem::create_directories(target / "child");
    EXPECT_FALSE(engine::WriteFileAtomic(target, "data"));
    EXPECT_TRUE(std::filesystem::is_directory(target / "child"));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"in_the_way"});

    // A missing parent folder is a failure; it is not created on the way.
    EXPECT_FALSE(engine::WriteFileAtomic(folder.path() / "missing" / "file", "data"));
}

TEST(ReadWholeFile, NoneForMissingFileOrFolder) {
    testutil::TempFolder folder;
    EXPECT_FALSE(engine::ReadWholeFile(folder.path() / "absent"));
    EXPECT_FALSE(engine::ReadWholeFile(folder.path()));
    ASSERT_TRUE(engine::WriteFileAtomic(folder.path() / "empty", ""));
    // An empty file gives an empty string, which callers can tell apart from no result.
    EXPECT_EQ(engine::ReadWholeFile(folder.path() / "empty"), std::string());
}

TEST(WriteAside, NumbersCopiesAndNeverOverwrites) {
    testutil::TempFolder folder;
    auto first = engine::WriteAside(folder.path(), "SAVE", ".txt", "one");
    auto second = engine::WriteAside(folder.path(), "SAVE", ".txt", "two");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->filename(), "SAVE.damaged-1.txt");
    EXPECT_EQ(second->filename(), "SAVE.damaged-2.txt");
    EXPECT_EQ(engine::ReadWholeFile(*first), "one");
    EXPECT_EQ(engine::ReadWholeFile(*second), "two");
    EXPECT_EQ(ModeOf(*second), 0600u);
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"SAVE.damaged-1.txt", "SAVE.damaged-2.txt"}));

    EXPECT_FALSE(engine::WriteAside(folder.path() / "missing", "SAVE", ".txt", "x"));
}

TEST(WriteAside, KeepsOneCopyPerDistinctContent) {
    testutil::TempFolder folder;
    const auto aside = [&](const char* contents) {
        return engine::WriteAside(folder.path(), "SAVE", ".txt", contents)->filename().string();
    };
    EXPECT_EQ(aside("one"), "SAVE.damaged-1.txt");
    EXPECT_EQ(aside("two"), "SAVE.damaged-2.txt");
    // Contents already set aside give back the name of the existing copy, so repeating a call does
    // not fill the folder.
    EXPECT_EQ(aside("one"), "SAVE.damaged-1.txt");
    EXPECT_EQ(aside("two"), "SAVE.damaged-2.txt");
    // Same length, other bytes: a new copy.
    EXPECT_EQ(aside("owt"), "SAVE.damaged-3.txt");
    // A copy removed by hand leaves a gap that the next new copy fills; the others are found.
    std::filesystem::remove(folder.path() / "SAVE.damaged-1.txt");
    // With number 1 gone, the match is still found at 3, so the search for equal contents must not
    // end at the first free number. Only "three", which matches neither remaining copy, takes the
    // gap.
    EXPECT_EQ(aside("owt"), "SAVE.damaged-3.txt");
    EXPECT_EQ(aside("three"), "SAVE.damaged-1.txt");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"SAVE.damaged-1.txt", "SAVE.damaged-2.txt",
                                                        "SAVE.damaged-3.txt"}));
}

TEST(CopyAside, CopiesIntoTheSameFolderUnderTheFileName) {
    testutil::TempFolder folder;
    const auto file = folder.path() / "prefs.json";
    ASSERT_TRUE(engine::WriteFileAtomic(file, "{broken"));
    auto copy = engine::CopyAside(file);
    ASSERT_TRUE(copy);
    // The number follows the complete file name, extension included, unlike the WriteAside calls
    // above, where ".txt" stays last.
    EXPECT_EQ(*copy, folder.path() / "prefs.json.damaged-1");
    EXPECT_EQ(engine::ReadWholeFile(*copy), "{broken");
    EXPECT_EQ(engine::ReadWholeFile(file), "{broken");  // the original is left alone
    EXPECT_FALSE(engine::CopyAside(folder.path() / "absent"));
}

}  // namespace
