// The main menu, the versus selection and the result screen on the software renderer, compared
// with golden pictures (tests/fixtures/flow/golden/, half size). AURADUEL_UPDATE_GOLDENS=1
// rewrites them; a mismatch writes what it got to <temp>/auraduel_screen_failures/.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/ui/font.h"
#include "game_rig.h"
#include "support/golden_image.h"

namespace auraduel::testing {
namespace {

::testing::AssertionResult MatchesGolden(const engine::Image& picture, const std::string& name) {
    return testutil::MatchesGoldenFile(picture, {std::filesystem::path(AURADUEL_TEST_FIXTURES) /
                                                     "flow" / "golden" / (name + ".png"),
                                                 "auraduel_screen_failures"});
}

TEST(ScreensGolden, MainMenuVersusSelectionAndResult) {
    if (engine::FontLibrary::Instance().Find(engine::FontLibrary::kDefaultFont).empty()) {
        GTEST_SKIP() << "DejaVuSans.ttf is not installed (Debian package fonts-dejavu-core)";
    }
    engine::Random::Global().Seed(11);
    GameRig rig({.designWidth = 640, .designHeight = 360});
    ASSERT_TRUE(rig.RunScript("wait-view MenuView\nwait 2"));
    EXPECT_TRUE(MatchesGolden(rig.Picture(), "main_menu"));

    ASSERT_TRUE(rig.RunScript(R"(
click MenuView/Modes/BTN_VERSUS
wait-view VersusView
click VersusView/FighterPanel/Content/Fighter_10000000
click VersusView/BTN_DONE
click VersusView/FighterPanel/Content/Fighter_13000000
wait 30
)"));
    EXPECT_TRUE(MatchesGolden(rig.Picture(), "versus_select"));

    ASSERT_TRUE(rig.RunScript(R"(
click VersusView/BTN_DONE
wait 25
click VersusView/BTN_DONE
wait-fight
knockout
wait-view RewardView 900
wait 10
)"));
    // The stage behind the dim is the stages' own golden pictures' business: the result screen
    // is pictured over the bare clear colour.
    if (engine::GameObject* cam = rig.runtime->FindWithTag("INGAME_CAM")) cam->SetActive(false);
    EXPECT_TRUE(MatchesGolden(rig.Picture(), "result"));
}

}  // namespace
}  // namespace auraduel::testing
