// The announcer banners and their timing, the end-of-match camera sequence up to the reward
// screen, the pause button and its keys, and the opening banners inside a real battle.
#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

#include "battle/battle_screens.h"
#include "battle/camera_control.h"
#include "battle/hud_input.h"
#include "battle/in_game_manager.h"
#include "battle_test_util.h"
#include "engine/input/input_pump.h"
#include "engine/input/input_service.h"
#include "engine/input/virtual_pad.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "fighter/character_info.h"
#include "fighter/input_manager.h"
#include "hud_test_support.h"

namespace auraduel::testing {
namespace {

constexpr double kFrame = HudScene::kStep;

TEST(HudBanners, CarryTheirTextsAndWaitTheirTurn) {
    HudScene hud;
    InGameGUI& gui = *hud.gui;
    struct Banner {
        engine::GameObject* node;
        const char* text;
        bool activeAtStart;
    } banners[] = {
        {gui.readyImg, "READY", true},    {gui.fightImg, "FIGHT", true},
        {gui.koImg, "K.O.", false},       {gui.winImg, "YOU WIN", false},
        {gui.loseImg, "YOU LOSE", false},
    };
    for (const Banner& b : banners) {
        SCOPED_TRACE(b.text);
        ASSERT_NE(b.node, nullptr);
        EXPECT_EQ(HudScene::LabelOf(b.node), b.text);
        EXPECT_EQ(b.node->activeSelf(), b.activeAtStart);
    }
    // The opening banners are there but too small to see until their routine grows them.
    EXPECT_EQ(HudScene::ScaleOf(gui.readyImg), 0.0f);
    EXPECT_EQ(HudScene::ScaleOf(gui.fightImg), 0.0f);
    EXPECT_FALSE(gui.pauseBtn->activeSelf());
}

TEST(HudBanners, ReadyPunchesInHoldsAndShrinksAway) {
    HudScene hud;
    engine::GameObject* ready = hud.gui->readyImg;
    hud.gui->ExcuteReadyFX();
    hud.Step(4);
    EXPECT_GT(HudScene::ScaleOf(ready), 0.3f);
    EXPECT_LT(HudScene::ScaleOf(ready), 1.0f);
    hud.StepSeconds(0.2 - 4 * kFrame);
    EXPECT_FLOAT_EQ(HudScene::ScaleOf(ready), 1.0f);
    hud.StepSeconds(0.8 - kFrame);  // just before the second step
    EXPECT_FLOAT_EQ(HudScene::ScaleOf(ready), 1.0f);
    hud.StepSeconds(kFrame + 0.2);
    EXPECT_FLOAT_EQ(HudScene::ScaleOf(ready), 0.0f);
    EXPECT_TRUE(ready->activeSelf());
    hud.StepSeconds(0.3 - kFrame);
    EXPECT_TRUE(ready->activeSelf());
    hud.StepSeconds(2 * kFrame);
    EXPECT_FALSE(ready->activeSelf());
}

TEST(HudBanners, FightPunchesInAndFadesOutBeforeItGoes) {
    HudScene hud;
    engine::GameObject* fight = hud.gui->fightImg;
    auto* group = fight->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    hud.gui->ExcuteFightFX();
    hud.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(HudScene::ScaleOf(fight), 1.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    hud.StepSeconds(0.5);  // 0.7 s in
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    hud.StepSeconds(0.15);  // 0.85 s in: fading
    EXPECT_LT(group->alpha(), 1.0f);
    EXPECT_GT(group->alpha(), 0.0f);
    EXPECT_TRUE(fight->activeSelf());
    hud.StepSeconds(0.15 - 2 * kFrame);
    EXPECT_TRUE(fight->activeSelf());
    hud.StepSeconds(3 * kFrame);
    EXPECT_FALSE(fight->activeSelf());
}

TEST(HudBanners, TheKnockOutZoomsInThenGivesWayToTheResult) {
    for (bool isWin : {true, false}) {
        SCOPED_TRACE(isWin ? "win" : "lose");
        HudScene hud;
        InGameGUI& gui = *hud.gui;
        engine::GameObject* result = isWin ? gui.winImg : gui.loseImg;
        engine::GameObject* other = isWin ? gui.loseImg : gui.winImg;
        if (isWin) {
            gui.ExcuteWinFX();
        } else {
            gui.ExcuteLoseFX();
        }
        // Shown at once, large, for a second.
        EXPECT_TRUE(gui.koImg->activeSelf());
        const float big = HudScene::ScaleOf(gui.koImg);
        EXPECT_GT(big, 1.5f);
        hud.StepSeconds(1.0 - kFrame);
        EXPECT_FLOAT_EQ(HudScene::ScaleOf(gui.koImg), big);
        // Then the 0.2 s zoom to its own size.
        hud.StepSeconds(kFrame + 0.2);
        EXPECT_FLOAT_EQ(HudScene::ScaleOf(gui.koImg), 1.0f);
        hud.StepSeconds(1.8 - 2 * kFrame);
        EXPECT_TRUE(gui.koImg->activeSelf());
        EXPECT_FALSE(result->activeSelf());
        hud.StepSeconds(2 * kFrame);
        EXPECT_FALSE(gui.koImg->activeSelf());
        EXPECT_TRUE(result->activeSelf());
        EXPECT_FALSE(other->activeSelf());
        hud.StepSeconds(0.25);
        EXPECT_FLOAT_EQ(HudScene::ScaleOf(result), 1.0f);

        gui.HideAll();
        EXPECT_FALSE(result->activeSelf());
        EXPECT_FALSE(gui.koImg->activeSelf());
    }
}

// A camera that remembers which fighter the closing sequence framed, in order.
struct FramingCamera : CameraControl {
    std::vector<int> framed;  // 1: the player, 2: the computer
    void ShowEndGameP1() override { framed.push_back(1); }
    void ShowEndGameP2() override { framed.push_back(2); }
};

// The battle's screens as the HUD asks for them.
struct ScreensProbe : BattleScreens {
    int pauseShown = 0;
    int rewardShown = 0;
    void ShowPauseScreen() override { ++pauseShown; }
    bool IsPauseScreenUp() const override { return pauseShown > 0; }
    void ShowRewardScreen() override { ++rewardShown; }
};

// A HUD with the battle manager, a camera that notes what it frames, and screens that count.
struct ClosingRig {
    ClosingRig() {
        cam = engine::GameObject::Create("INGAME_CAM")->AddComponent<FramingCamera>();
        manager = InGameManager::I();
        manager->camControl = cam;
        manager->gui = hud.gui;
        manager->screens = &screens;
        hud.gui->manager = manager;
    }
    HudScene hud;
    FramingCamera* cam = nullptr;
    InGameManager* manager = nullptr;
    ScreensProbe screens;
};

TEST(HudClosing, FramesTheLoserUntilItLandsThenTheWinnerThenOpensTheReward) {
    for (bool playerWins : {true, false}) {
        SCOPED_TRACE(playerWins ? "player wins" : "computer wins");
        ClosingRig rig;
        HudScene& hud = rig.hud;
        InGameGUI& gui = *hud.gui;
        FramingCamera* cam = rig.cam;
        InGameManager* manager = rig.manager;
        ScreensProbe& screens = rig.screens;
        const int loser = playerWins ? 2 : 1;
        const int winner = playerWins ? 1 : 2;
        gui.pauseBtn->SetActive(true);

        gui.ActEndFight(playerWins);
        EXPECT_FALSE(gui.pauseBtn->activeSelf());
        EXPECT_EQ(cam->framed, (std::vector<int>{loser}));

        // However long the loser takes to land, nothing moves on.
        hud.StepSeconds(10.0);
        EXPECT_EQ(cam->framed, (std::vector<int>{loser}));
        EXPECT_FALSE(gui.isShowReward);

        manager->OnLoserAtRest();  // what the dead state reports once the body lies still
        const double landed = hud.Now();
        hud.StepSeconds(3.0 - kFrame);
        EXPECT_EQ(cam->framed, (std::vector<int>{loser}));
        hud.StepSeconds(2 * kFrame);
        EXPECT_EQ(cam->framed, (std::vector<int>{loser, winner}));
        while (!gui.isShowReward && hud.Now() - landed < 7.0) hud.Step();
        EXPECT_TRUE(gui.isShowReward);
        EXPECT_EQ(screens.rewardShown, 1);
        EXPECT_GE(hud.Now() - landed, 6.0 - 1e-6);
        EXPECT_LT(hud.Now() - landed, 6.0 + 2 * kFrame);
        // The pause button never comes back.
        hud.StepSeconds(1.0);
        EXPECT_FALSE(gui.pauseBtn->activeSelf());
        EXPECT_EQ(cam->framed.size(), 2u);
        EXPECT_EQ(screens.rewardShown, 1);
    }
}

TEST(HudClosing, ASecondDyingFighterDoesNotStartASecondEnd) {
    ClosingRig rig;
    InGameGUI& gui = *rig.hud.gui;
    gui.ActEndFight(true);
    gui.ActEndFight(false);
    rig.manager->OnLoserAtRest();
    rig.hud.StepSeconds(7.0);
    EXPECT_TRUE(gui.isShowReward);
    EXPECT_EQ(rig.cam->framed, (std::vector<int>{2, 1}));  // the first end's loser, its winner
    EXPECT_EQ(rig.screens.rewardShown, 1);
}

TEST(HudPause, TheButtonAndThePauseKeyFreezeAndResumeWhileTheButtonIsShown) {
    HudScene hud;
    InGameGUI& gui = *hud.gui;
    engine::InputService input;
    input.RegisterButton(kPauseButton);
    engine::VirtualPad& pad = input.AddSource<engine::VirtualPad>();
    engine::InputPump pump(input);
    hud.runtime.AddSystem(&pump);
    InputManager::SetInputService(&input);
    InGameManager* manager = InGameManager::I();
    gui.manager = manager;

    // The screen level of the battle's pause, after each action.
    std::vector<bool> events;
    bool last = false;
    const auto note = [&] {
        const bool now = manager->context().pause.IsScreenPaused();
        if (now != last) events.push_back(now);
        last = now;
    };
    const auto press = [&] {
        pad.Hold(kPauseButton);
        hud.Step();
        pad.Release(kPauseButton);
        hud.Step();
        note();
    };

    // Before the fight the button is hidden and the key does nothing.
    press();
    EXPECT_TRUE(events.empty());

    gui.pauseBtn->SetActive(true);
    auto* button = gui.pauseBtn->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    button->Click();
    note();
    EXPECT_EQ(events, (std::vector<bool>{true}));
    EXPECT_TRUE(gui.isPaused);
    // The HUD itself keeps running while the battle is frozen.
    gui.p1Hub->SetHp(1000, 1000);
    gui.p1Hub->SetHp(500, 1000);
    hud.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(gui.p1Hub->trailFill(), 0.5f);

    press();
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
    EXPECT_FALSE(gui.isPaused);
    press();
    EXPECT_EQ(events, (std::vector<bool>{true, false, true}));
    button->Click();
    note();
    EXPECT_EQ(events, (std::vector<bool>{true, false, true, false}));

    gui.ActEndFight(true);
    press();
    EXPECT_EQ(events.size(), 4u);

    // With the battle's screens the button opens the pause screen instead, over a battle
    // frozen at once; a second press while it is up opens no second one.
    ScreensProbe screens;
    manager->screens = &screens;
    gui.pauseBtn->SetActive(true);
    button->Click();
    note();
    EXPECT_EQ(screens.pauseShown, 1);
    EXPECT_EQ(events, (std::vector<bool>{true, false, true, false, true}));
    button->Click();
    EXPECT_EQ(screens.pauseShown, 1);

    InputManager::SetInputService(nullptr);
    hud.runtime.RemoveSystem(&pump);
}

TEST(HudPause, TheKeyboardAndPadTablesAddThePauseAndPowerBarControls) {
    const auto& keys = kBattleKeyBindings;
    EXPECT_EQ(keys.size(), auraduel::kDefaultKeyBindings.size() + 2);
    for (auto [key, control] : {std::pair{engine::KeyCode::Escape, kPauseButton},
                                std::pair{engine::KeyCode::Enter, kPowerBarButton}}) {
        const auto bound = std::count_if(keys.begin(), keys.end(), [&](const auto& b) {
            return b.key == key && b.control == control;
        });
        EXPECT_EQ(bound, 1) << control;
    }
    EXPECT_EQ(kBattlePadBindings.back().button, engine::PadButton::Start);
    EXPECT_EQ(kBattlePadBindings.back().control, kPauseButton);
}

class HudInBattleTest : public BattleTest {};

TEST_F(HudInBattleTest, TheOpeningBannersPlayOnTheBattlesClockAndThePanelsKnowTheirFighters) {
    engine::TweenSystem tweens(runtime->clock());
    runtime->AddSystem(&tweens);
    Start({});
    for (int i = 0; i < 8; ++i) runner->Step();  // the build, up to the opening
    InGameGUI* gui = InGameGUI::I();
    ASSERT_NE(gui->readyImg, nullptr);
    ASSERT_NE(gui->p1Hub->IMG_HP, nullptr);  // the template's HUD, not the bare stand-in

    int readyFrom = -1, readyGone = -1, fightFrom = -1, fightGone = -1;
    for (int frame = 1; frame <= kOpeningFrames + 60; ++frame) {
        runner->Step();
        if (readyFrom < 0 && HudScene::ScaleOf(gui->readyImg) > 0) readyFrom = frame;
        if (readyGone < 0 && !gui->readyImg->activeSelf()) readyGone = frame;
        if (fightFrom < 0 && HudScene::ScaleOf(gui->fightImg) > 0) fightFrom = frame;
        if (fightGone < 0 && !gui->fightImg->activeSelf()) fightGone = frame;
        if (frame == kOpeningFrames) {
            // The fight is on: only the fight banner is still there, fading.
            EXPECT_FALSE(gui->readyImg->activeSelf());
            EXPECT_TRUE(gui->fightImg->activeSelf());
            EXPECT_TRUE(gui->pauseBtn->activeSelf());
        }
    }
    // Ready 2.7 s into the opening for 1.5 s, fight 3.7 s in for 1 s.
    EXPECT_EQ(readyFrom, 122);
    EXPECT_NEAR(readyGone, 122 + 68, 1);
    EXPECT_EQ(fightFrom, 167);
    EXPECT_NEAR(fightGone, 167 + 45, 1);

    // Each panel shows its fighter: name, HP, KI and the form's ki colour.
    InGameManager& m = manager();
    for (auto [hub, fighter] :
         {std::pair{gui->p1Hub, m.playerP1}, std::pair{gui->p2Hub, m.npcP2}}) {
        SCOPED_TRACE(hub->gameObject().name());
        EXPECT_EQ(hub->fighterName(), fighter->levelPowerInfo->fighterName);
        EXPECT_EQ(hub->TXT_NAME->text(), fighter->levelPowerInfo->fighterName);
        EXPECT_EQ(hub->IMG_KI->color(), fighter->levelPowerInfo->kiColor);
        EXPECT_FLOAT_EQ(hub->maxKi, static_cast<float>(fighter->maxKI));
        EXPECT_EQ(hub->hpText(), std::to_string(static_cast<int>(fighter->HP())) + "/" +
                                     std::to_string(static_cast<int>(fighter->maxHP)));
        EXPECT_FLOAT_EQ(hub->hpFill(), static_cast<float>(static_cast<int>(fighter->HP())) /
                                           static_cast<float>(static_cast<int>(fighter->maxHP)));
    }
    runtime->RemoveSystem(&tweens);
}

}  // namespace
}  // namespace auraduel::testing
