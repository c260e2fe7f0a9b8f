#include <gtest/gtest.h>

#include "app/options.h"

using auraduel::app::ParseOptions;

TEST(OptionsTest, UnderstandsEveryOption) {
    const auto r = ParseOptions({"--headless", "--frames", "90", "--seed", "7", "--data-dir", "d",
                                 "--assets", "a", "--dump-save", "--version", "--help"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.options.headless);
    ASSERT_TRUE(r.options.frames.has_value());
    EXPECT_EQ(*r.options.frames, 90);
    EXPECT_TRUE(r.options.seedGiven);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.dataDir, "d");
    EXPECT_EQ(r.options.assets, "a");
    EXPECT_TRUE(r.options.dumpSave);
    EXPECT_TRUE(r.options.version);
    EXPECT_TRUE(r.options.help);
}

TEST(OptionsTest, RejectsBadCommandLinesWithAReason) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frames"}, "needs a value"},       {{"--frames", "-3"}, "whole number"},
        {{"--frames", "12x"}, "whole number"}, {{"--seed", "abc"}, "whole number"},
        {{"--data-dir"}, "needs a value"},     {{"--fly"}, "unknown option"},
    };
    for (const auto& [args, expected] : cases) {
        const auto r = ParseOptions(args);
        EXPECT_NE(r.error.find(expected), std::string::npos) << args[0] << ": " << r.error;
    }
    EXPECT_TRUE(ParseOptions({}).error.empty());
    EXPECT_FALSE(ParseOptions({}).options.frames.has_value());
}
