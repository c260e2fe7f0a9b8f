// `auraduel --battle` as the program runs it: options, the result line, and clear refusals.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "app/app.h"
#include "app/battle_command.h"
#include "app/options.h"
#include "battle_test_util.h"

using namespace auraduel;
using auraduel::testing::BattleTest;

namespace {

class BattleCommandTest : public BattleTest {
  protected:
    // Runs one command line and returns its exit code, leaving the printed text in out and err.
    // The parse check is an EXPECT because ASSERT can only be used in functions that return void.
    int Run(const std::vector<std::string>& args) {
        const app::ParseResult parsed = app::ParseOptions(args);
        EXPECT_EQ(parsed.error, "");
        // Both streams are emptied so that a test may call Run several times and still see only
        // the last run's text.
        out.str("");
        err.str("");
        // The program's own runtime and controls, headless and without a picture.
        app.reset();
        // The previous app and the fixture's runtime are both gone before the new App is made;
        // assignment alone would build the new one while the old still lived.
        runtime.reset();
        app = std::make_unique<app::App>(app::App::Settings{});
        return app::RunBattleCommand(*app, parsed.options, out, err);
    }
    void TearDown() override {
        // The app is released before the base class takes down what it set up.
        app.reset();
        BattleTest::TearDown();
    }
    std::ostringstream out, err;
    std::unique_ptr<app::App> app;
};

TEST_F(BattleCommandTest, ParsesTheBattleOptions) {
    const auto r = app::ParseOptions({"--battle", "--player", "23000000", "--enemy", "30000000",
                                      "--map", "4", "--mode", "training", "--ai", "3", "--demo"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.battle);
    EXPECT_EQ(r.options.playerId, 23000000);
    EXPECT_EQ(r.options.enemyId, 30000000);
    EXPECT_EQ(r.options.mapId, 4);
    EXPECT_TRUE(r.options.training);
    EXPECT_EQ(r.options.aiLevel, 3);
    EXPECT_TRUE(r.options.demo);
    EXPECT_EQ(app::ParseOptions({"--battle", "--input", "f.txt"}).options.inputFile, "f.txt");

    // Each entry breaks one rule. 5 is read as a number and fails the range, while -1 is already
    // refused as not being a whole number.
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"--battle", "--ai", "5"}, "0 to 4"},
        {{"--battle", "--ai", "-1"}, "whole number"},
        {{"--battle", "--player", "ryvan"}, "whole number"},
        {{"--battle", "--mode", "story"}, "versus or training"},
        {{"--battle", "--map"}, "needs a value"},
        {{"--mode", "training"}, "need --battle"},
        {{"--battle", "--demo", "--input", "f.txt"}, "choose one"},
    };
    for (const auto& [args, expected] : bad) {
        const std::string e = app::ParseOptions(args).error;
        EXPECT_NE(e.find(expected), std::string::npos) << args.back() << ": " << e;
    }
}

TEST_F(BattleCommandTest, PrintsExactlyOneResultLine) {
    const std::regex line(
        "winner=(player|computer|none) frames=[0-9]+ player_hp=[0-9]+/[0-9]+ "
        "computer_hp=[0-9]+/[0-9]+\n");
    // The match cannot be decided in 300 frames, so the limit ends it. The space after 300 in the
    // search below keeps 3000 from passing.
    EXPECT_EQ(Run({"--battle", "--demo", "--frames", "300"}), 0);
    EXPECT_TRUE(std::regex_match(out.str(), line)) << out.str();
    EXPECT_NE(out.str().find("winner=none frames=300 "), std::string::npos) << out.str();
    EXPECT_EQ(err.str(), "");

    // To the end of a match, with an input script on the player's side.
    const std::string script = std::string(AURADUEL_TEST_FIXTURES) + "/battle/player_script.txt";
    // Without --frames the run goes on until somebody wins, so winner=none would be a failure
    // here.
    EXPECT_EQ(Run({"--battle", "--input", script, "--ai", "1", "--map", "3"}), 0);
    EXPECT_TRUE(std::regex_match(out.str(), line)) << out.str();
    EXPECT_EQ(out.str().find("winner=none"), std::string::npos) << out.str();
}

TEST_F(BattleCommandTest, RefusesWhatCannotBePlayedWithOneClearLine) {
    // These options all parse; it is RunBattleCommand that refuses them, with exit code 1 and
    // nothing on the output stream.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--battle", "--player", "42"}, "no fighter has the id 42 (player)"},
        {{"--battle", "--enemy", "7"}, "no fighter has the id 7 (computer)"},
        {{"--battle", "--map", "99"}, "no stage has the id 99"},
        {{"--battle", "--input", "no/such/script.txt"}, "cannot read the input script"},
    };
    for (const auto& [args, expected] : cases) {
        SCOPED_TRACE(args.back());
        EXPECT_EQ(Run(args), 1);
        EXPECT_EQ(out.str(), "");
        const std::string e = err.str();
        EXPECT_NE(e.find(expected), std::string::npos) << e;
        // One newline means one line, and rfind with position 0 matches only at the very start of
        // the text.
        EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
        EXPECT_EQ(e.rfind("auraduel: ", 0), 0u) << e;
    }
}

}  // namespace
