// UI scripts: what the parser takes and refuses, and how a script fails while it runs (always
// naming its line). The scripts that play the game are in game_flow_test.cpp.
#include <gtest/gtest.h>

#include "game_rig.h"
#include "ui/ui_script.h"

namespace auraduel::testing {
namespace {

// Parsing alone is under test, so no game rig is built: an unknown screen, scene or control is
// refused here, before a script ever runs.
TEST(UiScript, ParsesEveryCommandAndNamesTheLineOfEachFault) {
    const UiScriptParseResult ok = ParseUiScript(R"(
# a comment
wait-view MenuView 90      # with a limit
click MenuView/Modes/BTN_VERSUS
tap VersusView/BTN_DONE
press UI_BACK
hold PAUSE 12
wait 5
wait-scene Battle
wait-fight 400
wait-dialog YesNoDialog
knockout
autopilot on
screenshot out.png
expect-view RewardView
quit
)");
    ASSERT_TRUE(ok.Ok()) << ok.errors.front();
    // The leading blank line and the comment line yield no command, and the comment trailing the
    // first wait-view is dropped.
    ASSERT_EQ(ok.commands.size(), 14u);
    EXPECT_EQ(ok.commands[0].frames, 90);
    EXPECT_EQ(ok.commands[0].line, 3);
    // The click gives no number, so it gets the default limit.
    EXPECT_EQ(ok.commands[1].frames, UiScriptRunner::kDefaultLimit);
    EXPECT_EQ(ok.commands[4].frames, 12);
    EXPECT_TRUE(ok.commands[10].on);

    const std::pair<const char*, const char*> bad[] = {
        {"jump MenuView", "line 1: 'jump' is not a command"},
        {"wait-view BigView", "line 1: 'BigView' is not a screen"},
        {"wait", "line 1: wait needs a number of frames"},
        {"wait soon", "line 1: 'soon' is not expected after wait"},
        {"tap A/B 10", "line 1: '10' is not expected after tap"},
        {"press UI_JUMP", "line 1: 'UI_JUMP' is not a menu or battle control"},
        {"autopilot maybe", "line 1: autopilot takes on or off"},
        {"wait-scene Shop", "line 1: 'Shop' is not a scene"},
        {"click", "line 1: click needs a name"},
    };
    for (const auto& [text, error] : bad) {
        const UiScriptParseResult r = ParseUiScript(text);
        ASSERT_EQ(r.errors.size(), 1u) << text;
        // A substring match, so the message may carry more text around the expected part.
        EXPECT_NE(r.errors[0].find(error), std::string::npos) << r.errors[0];
    }
    // Every bad line is reported, the good ones kept.
    const UiScriptParseResult mixed = ParseUiScript("wait 1\nfly\nwait 2\nswim\n");
    EXPECT_EQ(mixed.commands.size(), 2u);
    ASSERT_EQ(mixed.errors.size(), 2u);
    EXPECT_EQ(mixed.errors[1].rfind("line 4:", 0), 0u);
}

TEST(UiScript, AScriptThatCannotGoOnFailsOnItsLine) {
    GameRig rig({.art = false});
    ASSERT_TRUE(rig.RunScript("wait-view MenuView"));
    // The cases share one rig, and each starts where the one before left the game. The quit
    // question case must stay last because nothing closes its dialog. The short limits of 5, 10
    // and 20 frames keep the expected failures quick.
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1\nwait-view BossView 10", "line 2: wait-view BossView: not shown in time"},
        {"click MenuView/Modes/BTN_NONE 5",
         "line 1: click MenuView/Modes/BTN_NONE: no button there"},
        {"tap Nowhere/Button", "line 1: tap Nowhere/Button: no button there"},
        {"knockout", "line 1: knockout: no battle is running"},
        {"expect-view VersusView", "line 1: expect-view VersusView: another screen is shown"},
        // A button under the quit question cannot be pressed.
        {"press UI_BACK\nwait-dialog YesNoDialog\nclick MenuView/Modes/BTN_VERSUS 20",
         "line 3: click MenuView/Modes/BTN_VERSUS: it could not be pressed in time"},
    };
    for (const auto& [text, error] : cases) {
        const ::testing::AssertionResult r = rig.RunScript(text);
        EXPECT_FALSE(r) << text;
        EXPECT_NE(std::string(r.message()).find(error), std::string::npos) << r.message();
    }
}

}  // namespace
}  // namespace auraduel::testing
