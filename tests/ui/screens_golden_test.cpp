// The menu screens, the result screen, the story map, the sample video, the boss screen, the
// shop, the daily reward, the tournament bracket, a how-to-play page and the unlock screen on the
// software renderer, compared with golden pictures
// (tests/fixtures/flow/golden/, half size). AURADUEL_UPDATE_GOLDENS=1
// rewrites them; a mismatch writes what it got to <temp>/auraduel_screen_failures/.
#include <gtest/gtest.h>

#include "engine/core/local_date.h"
#include "engine/core/random.h"
#include "engine/ui/font.h"
#include "game_rig.h"
#include "services/game_manager.h"
#include "services/tournament_manager.h"
#include "support/golden_image.h"
#include "support/ui_script_steps.h"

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

// The daily reward after its first ball, a tournament after the first round (losers greyed, the
// player marked), a how-to-play page and the unlock screen.
TEST(ScreensGolden, DailyRewardTournamentHowToPlayAndUnlock) {
    if (engine::FontLibrary::Instance().Find(engine::FontLibrary::kDefaultFont).empty()) {
        GTEST_SKIP() << "DejaVuSans.ttf is not installed (Debian package fonts-dejavu-core)";
    }
    engine::Random::Global().Seed(11);
    engine::LocalDate::SetOverride(engine::CalendarDate{2025, 6, 1});
    GameRig rig({.designWidth = 640, .designHeight = 360});
    const bool login = rig.RunScript(R"(
wait-view MenuView
click MenuView/BottomBar/BTN_LOGIN
wait-dialog DailyLoginDialog
click DailyLoginDialog/Panel/BTN_COLLECT_BALL
wait-video
wait 330
)");
    engine::LocalDate::SetOverride(std::nullopt);
    ASSERT_TRUE(login);
    EXPECT_TRUE(MatchesGolden(rig.Picture(), "daily_login"));

    TournamentData t;
    const int ids[] = {10000000, 13000000, 11000000, 15000000,
                       12000000, 16000000, 14000000, 18000000};
    const int won[] = {1, 0, 0, 1, 1, 0, 0, 1};
    for (int s = 0; s < TournamentData::kSlots; ++s) t.warriorList[s] = {ids[s], won[s]};
    t.currentRound = 1;
    ASSERT_EQ(t.CheckBracket(), "");
    TournamentManager::I()->tournamentData = t;
    ASSERT_TRUE(rig.RunScript(R"(
click DailyLoginDialog/Panel/BTN_CLOSE
wait-view MenuView
click MenuView/Modes/BTN_TOURNAMENT
wait-view TournamentView
wait 2
)"));
    EXPECT_TRUE(MatchesGolden(rig.Picture(), "tournament_second_round"));

    ASSERT_TRUE(rig.RunScript(R"(
click TournamentView/BTN_BACK
wait-view MenuView
click MenuView/BottomBar/BTN_HELP
wait-view TutorialView
click TutorialView/BTN_NEXT
wait 2
)"));
    EXPECT_TRUE(MatchesGolden(rig.Picture(), "how_to_play"));

    GameManager::I()->showUnlockWarrior = 21000000;
    ASSERT_TRUE(rig.RunScript(R"(
click TutorialView/BTN_BACK
wait-view MenuView
)"));
    ViewManager::SwitchView(ViewIndex::UnlockFighterView);
    ASSERT_TRUE(rig.RunScript("wait-view UnlockFighterView\nwait 2"));
    EXPECT_TRUE(MatchesGolden(rig.Picture(), "unlock_fighter"));
}

}  // namespace
}  // namespace auraduel::testing

namespace auraduel::testing {
namespace {

// A new save: the story map on stage 1, the sample video over the pre-fight screen, the first
// boss, and the shop with its first fighter chosen.
TEST(ScreensGolden, StoryMapSampleVideoBossAndShop) {
    if (engine::FontLibrary::Instance().Find(engine::FontLibrary::kDefaultFont).empty()) {
        GTEST_SKIP() << "DejaVuSans.ttf is not installed (Debian package fonts-dejavu-core)";
    }
    engine::Random::Global().Seed(11);
    GameRig rig({.designWidth = 640, .designHeight = 360});
    ASSERT_TRUE(rig.RunScript(R"(
wait-view MenuView
click MenuView/Modes/BTN_STORY
wait-view ChallengesView
wait 2
)"));
    EXPECT_TRUE(MatchesGolden(rig.Picture(), "story_map"));

    ASSERT_TRUE(rig.RunScript(R"(
click ChallengesView/BTN_FIGHT
wait-view PrepareFightView
click PrepareFightView/Offer/BOOST_BTN
wait-video
wait 60
)"));
    EXPECT_TRUE(MatchesGolden(rig.Picture(), "sample_video"));

    ASSERT_TRUE(rig.RunScript(std::string(R"(
wait-view PrepareFightView 600
click PrepareFightView/BTN_BACK
wait-view ChallengesView
click ChallengesView/BTN_BACK
wait-view MenuView
)") + testutil::kMenuToBoss + "wait 2\n"));
    EXPECT_TRUE(MatchesGolden(rig.Picture(), "boss"));

    ASSERT_TRUE(rig.RunScript(R"(
click BossView/BTN_SHOP
wait-view ShopView
wait 2
)"));
    EXPECT_TRUE(MatchesGolden(rig.Picture(), "shop"));
}

}  // namespace
}  // namespace auraduel::testing
