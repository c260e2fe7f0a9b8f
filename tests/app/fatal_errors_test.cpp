// The program's last line of defence: an exception nothing caught and running out of memory end
// the program with one line and exit code 3, without writing the stored progress.
#include "app/fatal_errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <sstream>
#include <stdexcept>

#include "engine/io/file_util.h"
#include "engine/io/prefs.h"
#include "engine/io/temp_folder.h"

namespace {

using auraduel::app::kExitInternalError;
using auraduel::app::RunGuarded;

TEST(FatalErrors, AnEscapedExceptionEndsWithOneLineAndExitCode3) {
    const struct {
        std::function<int()> body;
        int code;
        const char* line;
    } cases[] = {
        {[] { return 0; }, 0, ""},
        {[] { return 1; }, 1, ""},
        {[]() -> int { throw std::runtime_error("a broken promise"); }, kExitInternalError,
         "auraduel: internal error: a broken promise\n"},
        {[]() -> int { throw std::bad_alloc(); }, kExitInternalError, "auraduel: out of memory\n"},
        {[]() -> int { throw 42; }, kExitInternalError,
         "auraduel: internal error of an unknown kind\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream err;
        EXPECT_EQ(RunGuarded(c.body, err), c.code);
        EXPECT_EQ(err.str(), c.line);
    }
}

#if defined(__SANITIZE_ADDRESS__)
#define AURADUEL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AURADUEL_UNDER_ASAN 1
#endif
#endif

TEST(FatalErrorsDeathTest, RunningOutOfMemoryEndsAtOnceAndLeavesTheSaveAsItWas) {
#ifdef AURADUEL_UNDER_ASAN
    GTEST_SKIP() << "the address sanitizer reports a huge allocation itself";
#else
    testutil::TempFolder folder;
    {
        engine::Prefs prefs;
        prefs.Open(folder.path());
        prefs.SetInt("money", 750);
        ASSERT_TRUE(prefs.Save());
    }
    const auto before = engine::ReadWholeFile(folder.path() / "prefs.json");
    EXPECT_EXIT(
        {
            auraduel::app::InstallOutOfMemoryHandler();
            engine::Prefs& prefs = engine::Prefs::Instance();
            prefs.Open(folder.path());
            prefs.SetInt("money", 1);  // a change in memory that must not reach the disk
            auraduel::app::RunGuarded(
                [] {
                    // More than any machine has: operator new fails and calls the handler.
                    volatile size_t huge = SIZE_MAX / 4;
                    char* p = new char[huge];
                    return p != nullptr ? 0 : 1;
                },
                std::cerr);
            prefs.Save();
            std::exit(0);
        },
        ::testing::ExitedWithCode(kExitInternalError), "^auraduel: out of memory\n$");
    EXPECT_EQ(engine::ReadWholeFile(folder.path() / "prefs.json"), before);
#endif
}

}  // namespace
