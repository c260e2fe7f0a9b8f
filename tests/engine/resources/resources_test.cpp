// Resource paths, the JSON cache and typed data assets.
#include "engine/resources/resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "test_assets.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::Resources;
using restest::TestInfo;

namespace {

// Drives the Resources singleton against a throwaway root built for each test, and against the
// fixture tree on disk. A typical test sets a root, opens a LogCapture, loads by extensionless
// path, then checks both the returned pointer and the captured text. Lines counts newline
// characters, so a count of 1 means a single one-line message. Since the singleton outlives a
// test, both fixtures hand it an empty root in TearDown, which also empties its caches. Pointer
// equality between two loads is the evidence that the cache was used.
int Lines(const LogCapture& log) {
    return static_cast<int>(std::count(log.text().begin(), log.text().end(), '\n'));
}

// Parent folders come first because ofstream does not create them. The temporary stream is
// destroyed at the end of its statement, so the text is flushed and closed before the caller's
// next load. Opening truncates, which lets tests call this again to replace a file.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A fresh folder holding a resource root and, beside it, files the root must not reach.
class TempRoot : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the template has to be a mutable
        // string and is read back afterwards as the real folder name.
        std::string templ = (fs::temp_directory_path() / "auraduel-res-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        base_ = templ;
        root_ = base_ / "root";
        WriteFile(root_ / "A" / "B.json", R"({"where": "inside"})");
        WriteFile(root_ / "Top.json", R"({"where": "top"})");
        WriteFile(base_ / "outside" / "secret.json", R"({"where": "outside"})");
        // The name begins with the root's own name, so a check that merely compared string
        // prefixes would take base/root-sibling for something under base/root.
        WriteFile(base_ / "root-sibling" / "x.json", R"({"where": "sibling"})");
        // A path through this link contains no "..", so its text looks harmless; the escape shows
        // only once the link is resolved.
        fs::create_directory_symlink(base_ / "outside", root_ / "Escape");
        fs::create_symlink(base_ / "outside" / "secret.json", root_ / "LinkOut.json");
        fs::create_directory_symlink(root_ / "A", root_ / "LinkIn");
        Resources::Instance().SetRoot(root_);
    }
    void TearDown() override {
        Resources::Instance().SetRoot({});
        // With an error_code, remove_all reports failure through ec instead of throwing. It
        // removes symlinks themselves and does not follow them.
        std::error_code ec;
        fs::remove_all(base_, ec);
    }
    fs::path base_;
    fs::path root_;
};

TEST_F(TempRoot, OnlyPathsThatStayInsideTheRootLoad) {
    struct Case {
        // A std::string, not a char pointer, so that the case with an embedded NUL keeps its five
        // characters. Read as a C string it would end at "A/B", which is a path that loads.
        std::string path;
        const char* expectWhere;  // null: refused
    } cases[] = {
        {"A/B", "inside"},
        {"Top", "top"},
        {"LinkIn/B", "inside"},  // a symlink that stays inside the root is fine
        {"", nullptr},
        {"/A/B", nullptr},
        {"../outside/secret", nullptr},
        {"A/../Top", nullptr},
        {"A/./B", nullptr},
        {"A//B", nullptr},
        {"A/B/", nullptr},
        {"A\\B", nullptr},
        {std::string("A/B\0x", 5), nullptr},
        {"Escape/secret", nullptr},  // directory symlink leading out
        {"LinkOut", nullptr},        // file symlink leading out
        {"../root-sibling/x", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("path: " + c.path);
        // Opened inside the loop so that the line counts below belong to one case.
        LogCapture log;
        auto json = Resources::Instance().LoadJson(c.path);
        if (c.expectWhere) {
            ASSERT_NE(json, nullptr);
            EXPECT_EQ((*json)["where"], c.expectWhere);
            EXPECT_EQ(Lines(log), 0) << log.text();
        } else {
            EXPECT_EQ(json, nullptr);
            EXPECT_EQ(Lines(log), 1) << log.text();
            EXPECT_TRUE(log.Contains("Refused resource path")) << log.text();
        }
    }
}

TEST_F(TempRoot, RootGivenWithATrailingSlashOrThroughASymlinkStillConfines) {
    fs::create_directory_symlink(root_, base_ / "root-link");
    // The two spellings name the same folder but differ as text from its resolved path. Comparing
    // resolved files with the root as given would refuse "A/B" here or confine wrongly.
    for (const fs::path& r : {fs::path(root_.string() + "/"), base_ / "root-link"}) {
        SCOPED_TRACE(r.string());
        Resources::Instance().SetRoot(r);
        LogCapture log;
        EXPECT_NE(Resources::Instance().LoadJson("A/B"), nullptr);
        EXPECT_EQ(Resources::Instance().LoadJson("Escape/secret"), nullptr);
        EXPECT_EQ(Resources::Instance().LoadJson("../root-sibling/x"), nullptr);
        // One line for each of the two refusals; the successful load logs nothing.
        EXPECT_EQ(Lines(log), 2) << log.text();
    }
}

TEST_F(TempRoot, MissingFileIsNoneWithOneWarningPerPath) {
    LogCapture log;
    EXPECT_EQ(Resources::Instance().LoadJson("A/Nope"), nullptr);
    EXPECT_EQ(Resources::Instance().LoadJson("A/Nope"), nullptr);
    // Two misses share this capture, so the count shows that the second one stayed silent.
    EXPECT_EQ(Lines(log), 1) << log.text();
    EXPECT_TRUE(log.Contains("No resource 'A/Nope'")) << log.text();
    EXPECT_FALSE(Resources::Instance().Exists("A/Nope"));
    EXPECT_TRUE(Resources::Instance().Exists("A/B"));
    // A folder is not an asset.
    EXPECT_EQ(Resources::Instance().LoadJson("A"), nullptr);
    // The file appearing later is found: misses are not cached.
    WriteFile(root_ / "A" / "Nope.json", "{}");
    // The warning is remembered per path but the miss is not, so the lookup goes back to disk.
    EXPECT_NE(Resources::Instance().LoadJson("A/Nope"), nullptr);
}

TEST_F(TempRoot, DamagedJsonIsNoneWithOneErrorNamingPathAndPosition) {
    WriteFile(root_ / "Bad.json", "{\n  \"a\": 1,\n  \"b\": ]\n}\n");
    LogCapture log;
    EXPECT_EQ(Resources::Instance().LoadJson("Bad"), nullptr);
    EXPECT_EQ(Resources::Instance().LoadJson("Bad"), nullptr);
    ASSERT_EQ(Lines(log), 1) << log.text();
    EXPECT_TRUE(log.Contains("'Bad'")) << log.text();
    // Positions count from 1: on the third line, two spaces, "b", the colon and a space fill
    // columns 1 to 7, which puts the stray bracket at 8.
    EXPECT_TRUE(log.Contains("line 3, column 8")) << log.text();
    // The damaged file is left as it was, and a repaired one loads.
    WriteFile(root_ / "Bad.json", R"({"a": 1})");
    EXPECT_NE(Resources::Instance().LoadJson("Bad"), nullptr);
    // Empty and truncated files are damaged too.
    WriteFile(root_ / "Empty.json", "");
    WriteFile(root_ / "Cut.json", R"({"a": [1, 2)");
    EXPECT_EQ(Resources::Instance().LoadJson("Empty"), nullptr);
    EXPECT_EQ(Resources::Instance().LoadJson("Cut"), nullptr);
}

TEST_F(TempRoot, JsonIsCachedUntilUnloaded) {
    auto& res = Resources::Instance();
    auto first = res.LoadJson("A/B");
    ASSERT_NE(first, nullptr);
    // Compares pointers, not contents: the second load must hand back the same object.
    EXPECT_EQ(res.LoadJson("A/B"), first);
    WriteFile(root_ / "A" / "B.json", R"({"where": "changed"})");
    EXPECT_EQ((*res.LoadJson("A/B"))["where"], "inside");  // still the cached copy
    // Unload drops the cache's own reference, so the next load reads the file again while first
    // keeps its object alive.
    res.Unload("A/B");
    auto second = res.LoadJson("A/B");
    EXPECT_EQ((*second)["where"], "changed");
    EXPECT_EQ((*first)["where"], "inside");  // holders keep what they had
}

TEST_F(TempRoot, UnloadUnusedAssetsKeepsOnlyWhatIsHeld) {
    auto& res = Resources::Instance();
    auto held = res.LoadJson("A/B");
    // The result is discarded at once, leaving the cache as the sole holder of "Top". That makes
    // it the entry that goes when the count falls from 2 to 1.
    res.LoadJson("Top");
    EXPECT_EQ(res.cachedCount(), 2u);
    res.UnloadUnusedAssets();
    EXPECT_EQ(res.cachedCount(), 1u);
    EXPECT_EQ(res.LoadJson("A/B"), held);
}

TEST_F(TempRoot, NoRootMeansNothingLoads) {
    Resources::Instance().SetRoot({});
    LogCapture log;
    EXPECT_EQ(Resources::Instance().LoadJson("A/B"), nullptr);
    EXPECT_TRUE(log.Contains("No resource root")) << log.text();
}

class Fixtures : public ::testing::Test {
  protected:
    void SetUp() override {
        Resources::Instance().SetRoot(fs::path(AURADUEL_TEST_FIXTURES) / "resources");
    }
    void TearDown() override { Resources::Instance().SetRoot({}); }
};

TEST_F(Fixtures, CommentsAreAllowedInAssets) {
    auto json = Resources::Instance().LoadJson("DataTable/Commented");
    ASSERT_NE(json, nullptr);
    EXPECT_EQ((*json)["records"].size(), 3u);
}

TEST_F(Fixtures, ShippedDamagedFixtureGivesItsPosition) {
    LogCapture log;
    EXPECT_EQ(Resources::Instance().LoadJson("DataTable/Damaged"), nullptr);
    EXPECT_TRUE(log.Contains("'DataTable/Damaged' is not valid JSON")) << log.text();
    EXPECT_TRUE(log.Contains("line 4")) << log.text();
}

TEST_F(Fixtures, TypedAssetIsBuiltOnceAndCachedPerType) {
    auto& res = Resources::Instance();
    // The counter is static and other tests add to it, so the check is on the difference and not
    // on an absolute value.
    const int before = TestInfo::builds;
    auto a = res.Load<TestInfo>("TestInfo/hero");
    auto b = res.Load<TestInfo>("TestInfo/hero");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->power, 7);
    EXPECT_EQ(TestInfo::builds, before + 1);
    // The same file read as another type is a separate entry: here a template, which refuses a
    // data asset.
    LogCapture log;
    EXPECT_EQ(res.Load<engine::Template>("TestInfo/hero"), nullptr);
    EXPECT_TRUE(log.Contains("is a data asset, not a template")) << log.text();
    // The refused template read must not have replaced or evicted the TestInfo entry for the same
    // path.
    EXPECT_EQ(res.Load<TestInfo>("TestInfo/hero"), a);
    // Unused typed assets go with UnloadUnusedAssets; held ones stay.
    res.UnloadUnusedAssets();
    EXPECT_EQ(res.Load<TestInfo>("TestInfo/hero"), a);
    // Both handles share one asset, so either of them would keep it cached; both must go before
    // the count can reach 0.
    a.reset();
    b.reset();
    res.UnloadUnusedAssets();
    EXPECT_EQ(res.cachedCount(), 0u);
}

TEST_F(Fixtures, TypedAssetRefusals) {
    struct Case {
        const char* path;
        const char* expectLog;
    } cases[] = {
        {"TestInfo/notinfo", "is not a TestInfo: it is a SomethingElse asset"},
        {"TestInfo/throws", "'TestInfo/throws' was refused by its loader"},
        {"DataTable/Commented", "is not a TestInfo: it is no \"$type\""},
        {"TestInfo/missing", "No resource 'TestInfo/missing'"},
        {"../resources/TestInfo/hero", "Refused resource path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        EXPECT_EQ(Resources::Instance().Load<TestInfo>(c.path), nullptr);
        // Exactly one line per failure: a missing file, for example, gives the "No resource"
        // warning without a second complaint about the type.
        EXPECT_EQ(Lines(log), 1) << log.text();
        EXPECT_TRUE(log.Contains(c.expectLog)) << log.text();
    }
}

TEST_F(Fixtures, SetRootEmptiesTheCaches) {
    auto& res = Resources::Instance();
    ASSERT_NE(res.Load<TestInfo>("TestInfo/hero"), nullptr);
    ASSERT_GT(res.cachedCount(), 0u);
    // The new root lies one level deeper, so the file that was "DataTable/Commented" is now plain
    // "Commented".
    res.SetRoot(fs::path(AURADUEL_TEST_FIXTURES) / "resources" / "DataTable");
    EXPECT_EQ(res.cachedCount(), 0u);
    EXPECT_NE(res.LoadJson("Commented"), nullptr);
}

}  // namespace
