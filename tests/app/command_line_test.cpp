// Every failure of something the user asked for, through the program itself: one table of bad
// command lines and bad inputs. Each must end non-zero (2: not understood, 1: could not be done)
// with exactly one "auraduel: " line saying what, and must not print a result it did not get.
// Each case prints its row of the table with its exit code (tools/reliability_runs.sh keeps them).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/io/temp_folder.h"
#include "support/program_run.h"

namespace {
namespace fs = std::filesystem;

// One row of the table. Rows are filled by position, so the order of the fields matters, and the
// two defaults at the end let most rows stop after the message.
struct BadRun {
    const char* name;
    std::vector<std::string> args;  // "{w}" stands for the scratch folder
    int exitCode;
    // Matched as a part of the line, not the whole, so a row can stop before text that varies,
    // such as a frame number or a system error.
    const char* line;  // what the "auraduel: " line says
    // The run did play, so its result line is printed: it starts with this.
    const char* result = nullptr;
    bool needsNonRoot = false;  // permissions do not stop root
};

// Called while the tests are registered, before SetUpTestSuite has made the scratch folder. That
// is why the rows carry the "{w}" mark and the real path is put in only when a test runs.
std::vector<BadRun> Cases() {
    const std::vector<std::string> battle = {"--headless", "--battle",   "--seed",
                                             "1",          "--data-dir", "{w}/data"};
    // Returns a new list and leaves the base one alone, so rows cannot affect each other. For
    // example, "--demo", "--frames", "0" after the six base arguments makes nine.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = battle;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    // A row without a result expects empty standard output. The read-only row spells out nullptr
    // for it only to reach needsNonRoot behind it.
    return {
        // Not understood: exit 2.
        {"unknown option", {"--fly"}, 2, "unknown option '--fly'"},
        {"value missing", {"--frames"}, 2, "--frames needs a value"},
        {"frames 0 with a battle", with({"--demo", "--frames", "0"}), 2, "from 1, not '0'"},
        {"empty --data-dir", {"--headless", "--data-dir", ""}, 2, "--data-dir needs a value"},
        {"empty --assets", {"--headless", "--assets", ""}, 2, "--assets needs a value"},
        {"empty --input", with({"--input", ""}), 2, "--input needs a value"},
        {"screenshot past --frames", with({"--demo", "--frames", "60", "--screenshot", "90:a.png"}),
         2, "is after the last frame (--frames 60)"},
        // Could not be done: exit 1.
        {"unknown fighter", with({"--demo", "--player", "42"}), 1,
         "cannot start the battle: no fighter has the id 42 (player)"},
        {"no asset folder", {"--headless", "--assets", "{w}/none"}, 1, "no asset folder at"},
        {"data folder is a file",
         {"--headless", "--data-dir", "{w}/good.txt"},
         1,
         "cannot use the data folder"},
        {"input script missing", with({"--input", "{w}/none.txt"}), 1,
         "cannot read the input script {w}/none.txt: the file is missing"},
        {"input script is a folder", with({"--input", "{w}"}), 1,
         "cannot read the input script {w}: the file is a folder"},
        {"input script endless", with({"--input", "/dev/zero"}), 1,
         "cannot read the input script /dev/zero: the file is larger than 64 MiB"},
        {"input script empty", with({"--input", "{w}/empty.txt"}), 1,
         "the input script {w}/empty.txt plays nothing: it has no frames"},
        {"input script wholly invalid", with({"--input", "{w}/invalid.txt"}), 1,
         "the input script {w}/invalid.txt plays nothing: no line of it could be read (line 1: "},
        {"screenshot into a missing folder",
         with({"--demo", "--frames", "30", "--screenshot", "10:{w}/none/a.png"}), 1,
         "cannot write the screenshot {w}/none/a.png: the folder {w}/none does not exist"},
        {"screenshot onto a folder",
         with({"--demo", "--frames", "30", "--screenshot", "10:{w}/folder.png"}), 1,
         "cannot write the screenshot {w}/folder.png: it is a folder"},
        {"screenshot into a read-only folder",
         with({"--demo", "--frames", "30", "--screenshot", "10:{w}/ro/a.png"}), 1,
         "cannot write the screenshot {w}/ro/a.png: the folder {w}/ro is not writable", nullptr,
         true},
        {"screenshot after the match ended",
         with({"--demo", "--screenshot", "100000:{w}/late.png"}), 1,
         "the screenshot {w}/late.png was not taken: the match ended at frame ", "winner="},
        {"UI script is a folder",
         {"--headless", "--ui-script", "{w}"},
         1,
         "cannot read the UI script {w}: the file is a folder"},
        {"UI script endless",
         {"--headless", "--ui-script", "/dev/zero"},
         1,
         "cannot read the UI script /dev/zero: the file is larger than 1 MiB"},
        {"UI script empty",
         {"--headless", "--ui-script", "{w}/empty.txt"},
         1,
         "the UI script {w}/empty.txt plays nothing: it has no commands"},
        {"perf log cannot be written", with({"--demo", "--perf-log", "{w}/none/perf.log"}), 1,
         "--perf-log: cannot write {w}/none/perf.log"},
        {"UI script screenshot into a missing folder",
         {"--headless", "--data-dir", "{w}/data", "--ui-script", "{w}/shot_nowhere.ui"},
         1,
         "the screenshot {w}/none/menu.png could not be written",
         "screen=MenuView"},
        {"screenshot after the UI script ended",
         {"--headless", "--data-dir", "{w}/data", "--ui-script", "{w}/menu.ui", "--screenshot",
          "100000:{w}/late.png"},
         1,
         "the screenshot {w}/late.png was not taken: the game ended at frame ",
         "screen=MenuView"},
        {"dump of an unreadable store",
         {"--dump-save", "--data-dir", "{w}/unreadable"},
         1,
         "cannot print the stored progress: "},
    };
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, since an empty string
    // matches at every position.
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Used for both the arguments and the expected message, so the path the program is given and the
// path it must report are the same.
std::string Fill(const std::string& text, const std::string& folder) {
    return Replace(text, "{w}", folder);
}

// Printed by gtest for a failing row.
void PrintTo(const BadRun& c, std::ostream* os) {
    *os << c.name;
}

// One scratch folder is shared by all rows, including its data folder, so a row must not depend on
// what an earlier one left there.
class CommandLine : public ::testing::TestWithParam<BadRun> {
  protected:
    static void SetUpTestSuite() {
        scratch_ = new testutil::TempFolder();
        const fs::path w = scratch_->path();
        fs::create_directories(w / "ro");
        // A folder with an image's name, so the screenshot path looks right and only the kind of
        // entry is wrong.
        fs::create_directories(w / "folder.png");
        fs::create_directories(w / "unreadable" / "prefs.json");  // a folder where the store is
        ::chmod((w / "ro").c_str(), 0500);
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before a program run reads them. This one serves as both an input script and a
        // UI script with nothing to play.
        std::ofstream(w / "empty.txt") << "# nothing but a comment\n";
        std::ofstream(w / "invalid.txt") << "this is not\na script\n";
        // A valid input script, used where a data folder is expected.
        std::ofstream(w / "good.txt") << "0-40 ATK\n";
        std::ofstream(w / "menu.ui") << "wait-view MenuView\n";
        // The real path is written here because Fill only treats arguments and messages, not the
        // contents of files.
        std::ofstream(w / "shot_nowhere.ui")
            << "wait-view MenuView\nscreenshot " << (w / "none" / "menu.png").string() << "\n";
    }
    // The read-only folder gets its write permission back before the delete, because a normal user
    // cannot remove entries from a folder without it.
    static void TearDownTestSuite() {
        ::chmod((scratch_->path() / "ro").c_str(), 0700);
        delete scratch_;
        scratch_ = nullptr;
    }
    static inline testutil::TempFolder* scratch_ = nullptr;
};

TEST_P(CommandLine, EndsNonZeroWithOneLine) {
    const BadRun& c = GetParam();
    // Root can write into the read-only folder, so the expected failure would not happen. The skip
    // comes before the run and leaves no row in the printed table.
    if (c.needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    const std::string ws = scratch_->path().string();
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(Fill(a, ws));
    const testutil::ProgramRun run = testutil::RunProgram(AURADUEL_BINARY, args, scratch_->path());
    std::vector<std::string> said;
    for (const std::string& line : run.ErrorLines()) {
        // rfind from position 0 is a prefix test. Other lines on standard error are left out of
        // the count, but they appear in the failure text through run.err.
        if (line.rfind("auraduel: ", 0) == 0) said.push_back(line);
    }
    // The table row is printed before the first check, so a failing case still leaves its row,
    // with "(none)" when the program said nothing.
    const std::string expected = Fill(c.line, ws);
    // The row of the table, for the reliability report.
    std::cout << "| " << c.name << " | " << run.exitCode << " | "
              << (said.empty() ? "(none)" : Replace(said.front(), ws, "$TMP")) << " |\n";
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    // An assertion rather than an expectation, because front() on the next line needs at least one
    // element.
    ASSERT_EQ(said.size(), 1u) << run.err;
    EXPECT_NE(said.front().find(expected), std::string::npos)
        << "expected: " << expected << "\nsaid: " << said.front();
    if (c.result) {
        // Only the start is compared, since the rest of the result line depends on how the run
        // went.
        EXPECT_EQ(run.out.rfind(c.result, 0), 0u) << run.out;
    } else {
        EXPECT_EQ(run.out, "");
    }
}

// Test names may hold only letters, digits and underscores, so "value missing" becomes
// "value_missing". Two case names that differ only in other characters would collide, and names
// must be unique within the table.
INSTANTIATE_TEST_SUITE_P(Table, CommandLine, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

}  // namespace
