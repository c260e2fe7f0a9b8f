/*
 * Feeds argument lists to ParseOptions, without a program name in front, and checks both halves of
 * what it returns: the options and an error text. An empty error means the command line was
 * accepted, so the tests check that before they rely on the options. Refusals are matched by a
 * fragment of the reason, which leaves the rest of the wording free to change. Besides single
 * values, the tests pin down which options may be combined and which need another one.
 */
#include <gtest/gtest.h>

#include "app/options.h"

using auraduel::app::ParseOptions;

// Puts the options on one command line. The version and help switches do not end the parsing: the
// date that follows them is still read.
TEST(OptionsTest, UnderstandsEveryOption) {
    const auto r =
        ParseOptions({"--headless", "--frames", "90", "--seed", "7", "--data-dir", "d", "--assets",
                      "a", "--dump-save", "--version", "--help", "--date", "2025-03-07"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.options.headless);
    // The frame count is an optional, so it must be known to hold a value before it is
    // dereferenced below.
    ASSERT_TRUE(r.options.frames.has_value());
    EXPECT_EQ(*r.options.frames, 90);
    // A separate flag records that a seed was given, which the number alone could not tell.
    EXPECT_TRUE(r.options.seedGiven);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.dataDir, "d");
    EXPECT_EQ(r.options.assets, "a");
    EXPECT_TRUE(r.options.dumpSave);
    EXPECT_TRUE(r.options.version);
    EXPECT_TRUE(r.options.help);
    EXPECT_EQ(r.options.date, (engine::CalendarDate{2025, 3, 7}));
}

TEST(OptionsTest, RejectsBadCommandLinesWithAReason) {
    // Each case pairs a command line with a fragment its error must contain. The number has to
    // fill the whole argument, so "12x" is refused rather than read as 12, and a well-formed date
    // must also exist, which 30 February does not.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frames"}, "needs a value"},
        {{"--frames", "-3"}, "whole number"},
        {{"--frames", "12x"}, "whole number"},
        {{"--seed", "abc"}, "whole number"},
        {{"--data-dir"}, "needs a value"},
        {{"--fly"}, "unknown option"},
        {{"--frames", "0"}, "from 1"},
        // An empty value (an unset variable in a script) is no default.
        {{"--data-dir", ""}, "not an empty one"},
        {{"--assets", ""}, "not an empty one"},
        {{"--battle", "--input", ""}, "not an empty one"},
        {{"--battle", "--frames", "60", "--screenshot", "61:a.png"}, "after the last frame"},
        {{"--date", "2025-02-30"}, "YYYY-MM-DD"},
        {{"--date", "2025-03-07T10:00:00"}, "YYYY-MM-DD"},
    };
    for (const auto& [args, expected] : cases) {
        const auto r = ParseOptions(args);
        EXPECT_NE(r.error.find(expected), std::string::npos) << args[0] << ": " << r.error;
    }
    // No arguments at all is a valid command line. The frame count then stays unset instead of
    // becoming 0, a value that is refused when given.
    EXPECT_TRUE(ParseOptions({}).error.empty());
    EXPECT_FALSE(ParseOptions({}).options.frames.has_value());
}

TEST(OptionsTest, ScreenshotsTakeFrameAndPathInEveryRun) {
    // Repeating the option adds to the list in the order given. "200:b/c.png" splits at the colon
    // into frame 200 and path "b/c.png".
    const auto ok =
        ParseOptions({"--battle", "--screenshot", "10:a.png", "--screenshot", "200:b/c.png"});
    ASSERT_TRUE(ok.error.empty()) << ok.error;
    ASSERT_EQ(ok.options.screenshots.size(), 2u);
    EXPECT_EQ(ok.options.screenshots[0], (std::pair<int64_t, std::string>{10, "a.png"}));
    EXPECT_EQ(ok.options.screenshots[1], (std::pair<int64_t, std::string>{200, "b/c.png"}));
    // In turn: no colon, a frame below 1, a frame that is no number, and an empty path.
    for (const char* bad : {"10", "0:a.png", "x:a.png", "10:"}) {
        EXPECT_NE(ParseOptions({"--battle", "--screenshot", bad}).error.find("FRAME:PATH"),
                  std::string::npos)
            << bad;
    }
    // Screenshots, unlike the player option below, are accepted without a battle.
    EXPECT_TRUE(ParseOptions({"--screenshot", "10:a.png"}).error.empty());
    EXPECT_TRUE(ParseOptions({"--headless", "--ui-script", "s.txt", "--demo"}).error.empty());
    EXPECT_NE(ParseOptions({"--player", "1"}).error.find("need --battle"), std::string::npos);
    EXPECT_NE(ParseOptions({"--battle", "--ui-script", "s.txt"}).error.find("does not go with"),
              std::string::npos);
}

TEST(OptionsTest, PerfLogNamesAFileAndNeedsABattle) {
    EXPECT_EQ(ParseOptions({"--battle", "--perf-log", "frames.csv"}).options.perfLog, "frames.csv");
    EXPECT_NE(ParseOptions({"--battle", "--perf-log"}).error.find("needs a value"),
              std::string::npos);
    // The file name is valid here; what is refused is the absence of the battle option.
    EXPECT_NE(ParseOptions({"--perf-log", "frames.csv"}).error.find("need --battle"),
              std::string::npos);
}
