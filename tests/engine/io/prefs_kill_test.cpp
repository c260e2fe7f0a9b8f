// A process killed in the middle of a save: the next start finds the old preferences or the new
// ones, never a mix, and no temporary file is left behind.
//
// Each round forks a child that saves a large value over and over and kills it with SIGKILL as
// soon as a temporary file of the save shows up. ctest runs a few rounds; the reliability runs
// (tools/reliability_runs.sh) run hundreds with AURADUEL_KILL_ROUNDS.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/file_util.h"
#include "engine/io/prefs.h"
#include "engine/io/temp_folder.h"

namespace {

constexpr size_t kValueBytes = 256 * 1024;

int Rounds() {
    const char* text = std::getenv("AURADUEL_KILL_ROUNDS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 5;
}

std::vector<std::string> Temporaries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (engine::IsTemporaryOf(name, engine::Prefs::kFileName)) names.push_back(name);
    }
    return names;
}

[[noreturn]] void SaveForever(const std::filesystem::path& folder, int round) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    engine::Prefs prefs;
    prefs.Open(folder);
    // Big enough that writing and syncing it takes a while, so the kill lands inside a save.
    std::string value(kValueBytes, 'x');
    for (unsigned i = 1;; ++i) {
        value.replace(0, 10, std::to_string(1000000000u + i % 1000000000u));
        prefs.SetString("progress", value);
        prefs.SetInt("saves", static_cast<int>(i % 1000000));
        prefs.SetInt("round", round);
        prefs.Save();
    }
}

TEST(PrefsKill, KillDuringSaveLeavesNoTemporaryAfterTheNextStart) {
    testutil::TempFolder folder;
    {
        engine::Prefs first;
        first.Open(folder.path());
        first.SetString("progress", "1000000000" + std::string(kValueBytes - 10, 'x'));
        first.SetInt("saves", 0);
        ASSERT_TRUE(first.Save());
    }
    int killedMidSave = 0;
    int completedSaves = 0;
    const int rounds = Rounds();
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(folder.path(), round + 1);
        // Wait (without sleeping) for the saver's 1st to 4th save to be in progress, then kill
        // it there: the saves before it have replaced the file whole.
        const size_t inSave = 1 + static_cast<size_t>(round % 4);
        std::set<std::string> seen;
        for (long spins = 0; seen.size() < inSave && spins < 2000000; ++spins) {
            for (std::string& name : Temporaries(folder.path())) seen.insert(std::move(name));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        if (!Temporaries(folder.path()).empty()) ++killedMidSave;

        engine::Prefs next;
        engine::LogCapture log;
        next.Open(folder.path());
        EXPECT_TRUE(Temporaries(folder.path()).empty()) << "round " << round;
        // The file is whole: one of the records the saver wrote, not a mix and not empty.
        const std::string progress = next.GetString("progress");
        EXPECT_EQ(progress.size(), kValueBytes) << "round " << round;
        EXPECT_FALSE(log.Contains("damaged")) << log.text();
        // One save's record whole: the value and the counter written with it agree.
        const int saves = next.GetInt("saves", -1);
        ASSERT_GE(saves, 0) << "round " << round;
        EXPECT_EQ(progress.substr(0, 10), std::to_string(1000000000 + saves)) << "round " << round;
        // Either the killed saver's own latest record or the one from before it.
        if (next.GetInt("round", 0) == round + 1) ++completedSaves;
    }
    // The test saw what it is about: kills that left a temporary behind.
    EXPECT_GT(killedMidSave, 0) << "no kill landed inside a save in " << rounds << " rounds";
    std::cout << "[ kill test ] " << rounds << " kills, " << killedMidSave
              << " inside a save (temporary left); the next start found the killed saver's own "
              << "record " << completedSaves << " times, the one before it the others\n";
}

}  // namespace
