// The whole game, headless, played by UI scripts through the real pointer path: boot, the main
// menu with its music, a versus battle and back, a paused battle left for the main menu, the
// same with double clicks and the back keys held through every fade, a battle that cannot be
// built, progress that cannot be saved, and the quit question.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "battle/in_game_gui.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/io/prefs.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game_rig.h"
#include "services/audio_manager.h"
#include "services/data_manager.h"
#include "services/game_manager.h"
#include "support/ui_script_steps.h"
#include "ui/battle_views.h"
#include "ui/dialog_manager.h"
#include "ui/menu_view.h"
#include "ui/simple_dialogs.h"
#include "ui/versus_view.h"
#include "ui/view_manager.h"

namespace auraduel::testing {
namespace {

// Counts what a run writes to the log above info, and the loads of each scene.
class Watch {
  public:
    explicit Watch(engine::Runtime& rt) : rt_(rt) {
        previous_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            if (level >= engine::LogLevel::Warning) problems += std::string(text) + "\n";
        });
        listener_ = rt_.scenes().sceneLoaded.Add([this](engine::Scene& s) {
            if (s.buildIndex() == SceneIndex::EmptyScene) ++transits;
            if (s.buildIndex() == SceneIndex::Battle) ++battles;
        });
    }
    ~Watch() {
        engine::Log::SetSink(previous_);
        rt_.scenes().sceneLoaded.Remove(listener_);
    }
    std::string problems;
    int transits = 0;
    int battles = 0;

  private:
    engine::Runtime& rt_;
    engine::Log::Sink previous_;
    engine::Event<engine::Scene&>::Id listener_ = 0;
};

bool MusicPlaying(MusicIndex index) {
    if (!AudioManager::Existing()) return false;
    Music* m = AudioManager::I()->FindMusic(index);
    return AudioManager::I()->currentMusic == index && m && m->source && m->source->isPlaying();
}

bool NoCover() {
    return !GlobalGUI::I()->IsAnyOverlayShown();
}

// Ryvan against Mireth on Glasswater Bay, from the versus screen's first step.
const std::string kPickAndFight = "\n" + testutil::PickVersusFight(2) + "wait-fight\n";

TEST(GameFlow, ABattleFromTheMenuAndBackThenAPausedOneLeftForTheMainMenu) {
    GameRig rig({.art = false});
    Watch watch(*rig.runtime);
    ASSERT_TRUE(rig.RunScript("wait-view MenuView"));
    EXPECT_TRUE(MusicPlaying(MusicIndex::MENU));
    EXPECT_EQ(BootGameManager::status, BootGameManager::Status::Done);

    ASSERT_TRUE(rig.RunScript(std::string(R"(
click MenuView/Modes/BTN_VERSUS
wait-view VersusView
)") + kPickAndFight));
    EXPECT_EQ(GameManager::I()->gameMode, GameMode::VERSUS);
    EXPECT_EQ(GameManager::I()->map_id, 2);
    EXPECT_EQ(GameManager::I()->npc_id, 13000000);
    EXPECT_TRUE(MusicPlaying(MusicIndex::BATTLE));
    EXPECT_TRUE(NoCover());

    // Once the battle is decided the pause key does nothing.
    ASSERT_TRUE(rig.RunScript(R"(
knockout
wait 10
press PAUSE
wait 10
)"));
    EXPECT_FALSE(ViewManager::I()->IsPauseScreenUp());
    EXPECT_FALSE(InGameGUI::I()->isPaused);
    ASSERT_TRUE(rig.RunScript(R"(
wait-view RewardView 900
expect-view RewardView
click RewardView/BTN_NEXT
wait-view VersusView
)"));
    EXPECT_TRUE(NoCover());
    EXPECT_TRUE(MusicPlaying(MusicIndex::MENU));
    EXPECT_FALSE(DialogManager::I()->HasShownDialog());
    EXPECT_EQ(watch.transits, 2);

    // A second battle, paused and left: back on the main menu, nothing recorded.
    ASSERT_TRUE(rig.RunScript(std::string(kPickAndFight) + R"(
click IngameHUD/PauseBtn
wait-view PauseView
expect-view PauseView
click PauseView/Panel/BTN_EXIT
wait-view MenuView
)"));
    EXPECT_TRUE(NoCover());
    EXPECT_TRUE(MusicPlaying(MusicIndex::MENU));
    EXPECT_EQ(watch.transits, 4);
    EXPECT_EQ(watch.battles, 2);
    EXPECT_EQ(watch.problems, "");
}

TEST(GameFlow, DoubleClicksAndBackKeysHeldThroughTheFadesStartEverythingOnce) {
    GameRig rig({.art = false});
    Watch watch(*rig.runtime);
    // The result screen records the outcome once, however often next is pressed.
    const RewardView::ModeRule versus = *RewardView::FindModeRule(GameMode::VERSUS);
    int recorded = 0;
    RewardView::SetModeRule(GameMode::VERSUS, {versus.describe, [&](bool isWin) {
                                                   ++recorded;
                                                   return versus.record(isWin);
                                               }});
    ASSERT_TRUE(rig.RunScript(R"(
wait-view MenuView
tap MenuView/Modes/BTN_VERSUS
tap MenuView/Modes/BTN_VERSUS
hold UI_BACK 40
wait-view VersusView
click VersusView/BTN_DONE
click VersusView/BTN_DONE
wait 25
tap VersusView/BTN_DONE
tap VersusView/BTN_DONE
hold UI_BACK 80
hold PAUSE 80
wait-fight
knockout
wait-view RewardView 900
tap RewardView/BTN_NEXT
tap RewardView/BTN_NEXT
hold UI_BACK 80
hold PAUSE 80
wait-view VersusView
expect-view VersusView
)"));
    RewardView::SetModeRule(GameMode::VERSUS, versus);
    EXPECT_EQ(recorded, 1);
    EXPECT_EQ(watch.transits, 2);
    EXPECT_EQ(watch.battles, 1);
    EXPECT_TRUE(NoCover());
    EXPECT_FALSE(DialogManager::I()->HasShownDialog());
    // The back key went nowhere while the covers were up: still one screen deep.
    EXPECT_EQ(ViewManager::stackView, std::vector<ViewIndex>{});

    // Pause: the key pressed again and again opens one pause screen; back resumes, and the press
    // that resumed does not pause again.
    ASSERT_TRUE(rig.RunScript(std::string(kPickAndFight) + R"(
press PAUSE
wait 2
press PAUSE
wait-view PauseView
wait 2
press PAUSE
wait 10
)"));
    // One pause screen, over the empty screen, however often the key came.
    EXPECT_TRUE(ViewManager::I()->IsShown(ViewIndex::PauseView));
    EXPECT_EQ(ViewManager::stackView, std::vector<ViewIndex>{ViewIndex::EmptyView});
    EXPECT_TRUE(InGameGUI::I()->isPaused);
    ASSERT_TRUE(rig.RunScript(R"(
press UI_BACK
press PAUSE
wait 10
)"));
    EXPECT_TRUE(ViewManager::I()->IsShown(ViewIndex::EmptyView));
    EXPECT_FALSE(InGameGUI::I()->isPaused);
    EXPECT_EQ(watch.problems, "");
}

TEST(GameFlow, TheModeScreenLeadsToTrainingAndATrainingBattleComesBackToIt) {
    GameRig rig({.art = false});
    ASSERT_TRUE(rig.RunScript(std::string(R"(
wait-view MenuView
click MenuView/Modes/BTN_MODES
wait-view SelectModeView
click SelectModeView/Modes/BTN_MODE_3
click SelectModeView/Info/BTN_GO
wait-view VersusView
)") + kPickAndFight));
    EXPECT_EQ(GameManager::I()->gameMode, GameMode::TRANING);
    ASSERT_TRUE(rig.RunScript(R"(
knockout
wait-view RewardView 900
click RewardView/BTN_NEXT
wait-view SelectModeView
)"));
}

TEST(GameFlow, TheKeysAloneGoFromTheMenuIntoABattle) {
    GameRig rig({.art = false});
    // The quit question starts on no; then down twice moves over the story button to training.
    ASSERT_TRUE(rig.RunScript(R"(
wait-view MenuView
press UI_BACK
wait-dialog YesNoDialog
press UI_SUBMIT
wait 3
press UI_DOWN
wait 2
press UI_DOWN
wait 2
press UI_SUBMIT
wait-view VersusView
)"));
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_EQ(GameManager::I()->gameMode, GameMode::TRANING);
    // Back to the menu, versus by its default focus, then next, next, fight.
    ASSERT_TRUE(rig.RunScript(R"(
press UI_BACK
wait-view MenuView
press UI_SUBMIT
wait-view VersusView
press UI_SUBMIT
wait 2
press UI_RIGHT
wait 2
press UI_SUBMIT
wait 25
press UI_SUBMIT
wait-fight
)"));
    EXPECT_EQ(GameManager::I()->gameMode, GameMode::VERSUS);
    EXPECT_EQ(GameManager::I()->player_id, 10000000);
    // The suggested enemy: another fighter the player owns.
    EXPECT_NE(GameManager::I()->npc_id, 10000000);
    EXPECT_TRUE(DataManager::I()->IsUnlockCharacter(GameManager::I()->npc_id));
    EXPECT_EQ(GameManager::I()->map_id, 1);
}

TEST(GameFlow, TheArcadeScreenPicksOneFighterAndAStage) {
    GameRig rig({.art = false});
    ASSERT_TRUE(rig.RunScript("wait-view MenuView"));
    // No screen leads here yet (the tournament and boss screens will); in training the enemy
    // is the one already set.
    GameManager::I()->gameMode = GameMode::TRANING;
    GameManager::I()->npc_id = 10000000;
    ViewManager::SwitchView(ViewIndex::ArcadeView);
    ASSERT_TRUE(rig.RunScript(R"(
wait-view ArcadeView
click ArcadeView/FighterPanel/Content/Fighter_20000000
wait-dialog MessageDialog
click MessageDialog/Panel/BTN_OK
click ArcadeView/FighterPanel/Content/Fighter_13000000
click ArcadeView/BTN_DONE
wait 25
click ArcadeView/StagePanel/Content/Stage_4
click ArcadeView/BTN_DONE
wait-fight
)"));
    EXPECT_EQ(GameManager::I()->player_id, 13000000);
    EXPECT_EQ(GameManager::I()->map_id, 4);
}

TEST(GameFlow, ABattleThatCannotBeBuiltIsRefusedOnTheSpotWithAMessage) {
    GameRig rig({.art = false});
    ASSERT_TRUE(rig.RunScript("wait-view MenuView"));
    // Stage 2's template goes missing (damaged content).
    auto maps = std::make_shared<ConfigBattleMap>(*ConfigDataManager::configBattleMap);
    maps->records[1].template_ = "no_such_stage";
    ConfigDataManager::configBattleMap = maps;
    Watch watch(*rig.runtime);
    ASSERT_TRUE(rig.RunScript(R"(
click MenuView/Modes/BTN_VERSUS
wait-view VersusView
click VersusView/BTN_DONE
click VersusView/BTN_DONE
wait 25
click VersusView/StagePanel/Content/Stage_2
tap VersusView/BTN_DONE
tap VersusView/BTN_DONE
wait-dialog MessageDialog
wait 30
)"));
    EXPECT_EQ(watch.transits, 0);
    EXPECT_TRUE(NoCover());
    EXPECT_TRUE(ViewManager::I()->IsShown(ViewIndex::VersusView));
    EXPECT_EQ(DialogManager::I()->dialogStack.size(), 1u);
    // The stage is marked, and a fighter without its fight content is marked and refused.
    auto* versus = dynamic_cast<VersusView*>(ViewManager::GetView(ViewIndex::VersusView));
    ASSERT_NE(versus, nullptr);
    EXPECT_FALSE(versus->IsStageReady(1));
    EXPECT_TRUE(versus->IsStageReady(0));
    const auto& warriors = ConfigDataManager::configWarrior->records;
    for (int i = 0; i < versus->fighterCount(); ++i) {
        const bool hasTuning = engine::Resources::Instance().Exists(
            "CharacterInfo/" + warriors[static_cast<size_t>(i)].config_asset);
        EXPECT_EQ(versus->IsFighterReady(i), hasTuning) << warriors[static_cast<size_t>(i)].name;
    }
}

std::string ShownMessage() {
    auto* dialog = dynamic_cast<MessageDialog*>(DialogManager::I()->currentDialog.get());
    if (!dialog || !DialogManager::I()->HasShownDialog() || !dialog->msg) return "";
    return dialog->msg->text();
}

TEST(GameFlow, ProgressThatCannotBeSavedIsSaidOnceInAMessageAndTheGamePlaysOn) {
    GameRig rig({.art = false});
    ASSERT_TRUE(rig.RunScript("wait-view MenuView"));
    // The store's place is taken by a folder: every write fails from now on.
    const auto store = rig.folder.path() / "prefs.json";
    std::filesystem::remove(store);
    std::filesystem::create_directories(store / "blocker");
    Watch watch(*rig.runtime);

    // Going into training saves the difficulty; the message comes once the training screen is
    // up and uncovered.
    ASSERT_TRUE(rig.RunScript(R"(
click MenuView/Modes/BTN_MODES
wait-view SelectModeView
click SelectModeView/Modes/BTN_MODE_3
click SelectModeView/Info/BTN_GO
wait-view VersusView
wait-dialog MessageDialog
)"));
    EXPECT_EQ(ShownMessage().rfind("Your progress cannot be saved", 0), 0u) << ShownMessage();
    EXPECT_EQ(std::count(watch.problems.begin(), watch.problems.end(), '\n'), 1) << watch.problems;

    // Said once: the game plays a battle, and the next save fails again with no message.
    ASSERT_TRUE(rig.RunScript(std::string(R"(
click MessageDialog/Panel/BTN_OK
wait 30
)") + kPickAndFight + R"(
knockout
wait-view RewardView 900
click RewardView/BTN_NEXT
wait-view SelectModeView
click SelectModeView/Info/BTN_GO
wait-view VersusView
wait 60
)"));
    EXPECT_FALSE(DialogManager::I()->HasShownDialog()) << ShownMessage();
    EXPECT_TRUE(std::filesystem::is_directory(store / "blocker"));
}

TEST(GameFlow, TheQuitQuestionOpensOncePerPressAndNoKeepsTheGameRunning) {
    GameRig rig({.art = false});
    ASSERT_TRUE(rig.RunScript(R"(
wait-view MenuView
hold UI_BACK 30
wait-dialog YesNoDialog
wait 40
)"));
    EXPECT_EQ(DialogManager::I()->dialogStack.size(), 1u);
    ASSERT_TRUE(rig.RunScript(R"(
click YesNoDialog/Panel/BTN_NO
wait 5
expect-view MenuView
)"));
    EXPECT_FALSE(DialogManager::I()->HasShownDialog());
    EXPECT_FALSE(Application::IsQuitRequested());
    // Never over a covered switch: back pressed while the cover fades in opens nothing.
    ASSERT_TRUE(rig.RunScript(R"(
tap MenuView/Modes/BTN_VERSUS
wait 2
press UI_BACK
wait-view VersusView
)"));
    EXPECT_FALSE(DialogManager::I()->HasShownDialog());
    ASSERT_TRUE(rig.RunScript(R"(
press UI_BACK
wait-view MenuView
press UI_BACK
wait-dialog YesNoDialog
click YesNoDialog/Panel/BTN_YES
wait 2
)"));
    EXPECT_TRUE(Application::IsQuitRequested());
}

}  // namespace
TEST(GameFlow, TheVolumeBarsBesideTheSwitchesStepTheStoredVolumes) {
    GameRig rig({.art = false});
    ASSERT_TRUE(rig.RunScript("wait-view MenuView"));
    const auto* menu = dynamic_cast<MenuView*>(ViewManager::GetView(ViewIndex::MenuView));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->BAR_MUSIC_VOLUME && menu->LBL_MUSIC_VOLUME);
    EXPECT_FLOAT_EQ(menu->BAR_MUSIC_VOLUME->fillAmount(), 1.0f);
    ASSERT_TRUE(rig.RunScript(R"(
click MenuView/BottomBar/Volumes/MUSIC_VOLUME_DOWN
click MenuView/BottomBar/Volumes/MUSIC_VOLUME_DOWN
click MenuView/BottomBar/Volumes/MUSIC_VOLUME_DOWN
click MenuView/BottomBar/Volumes/SOUND_VOLUME_UP
)"));
    EXPECT_EQ(DataManager::I()->MusicVolume(), 70);
    EXPECT_EQ(DataManager::I()->SoundVolume(), 100) << "kept at the top";
    EXPECT_EQ(engine::Prefs::Instance().GetInt("MusicVolume", -1), 70);
    EXPECT_FLOAT_EQ(menu->BAR_MUSIC_VOLUME->fillAmount(), 0.7f);
    EXPECT_EQ(menu->LBL_MUSIC_VOLUME->text(), "70");
    // Switching music off dims its bar and keeps its volume for when it comes back.
    ASSERT_TRUE(rig.RunScript("click MenuView/BottomBar/BTN_MUSIC"));
    EXPECT_LT(menu->BAR_MUSIC_VOLUME->color().a, 1.0f);
    EXPECT_EQ(DataManager::I()->MusicVolume(), 70);
}

}  // namespace auraduel::testing
