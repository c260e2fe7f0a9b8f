// The story, the boss ladder, the money screen and the shop, played headless by UI scripts
// through the real screens over the shipped tables: a boosted story battle won and recorded
// once, the boost gone after it, a lost one that records nothing, the unlock screen's ways back,
// a boss that keeps its damage and the next boss after a win, paid and unpaid videos, and
// purchases with and without the money.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/in_game_manager.h"
#include "engine/ads/local_ad_service.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "fighter/base_character.h"
#include "game_rig.h"
#include "services/ads_manager.h"
#include "services/crypto_prefs.h"
#include "services/data_manager.h"
#include "services/game_manager.h"
#include "support/ui_script_steps.h"
#include "ui/boss_view.h"
#include "ui/dialog_manager.h"
#include "ui/screen_util.h"
#include "ui/shop_views.h"
#include "ui/ui2d_manager.h"
#include "ui/view_manager.h"

namespace auraduel::testing {
namespace {

// Every sample video plays as a viewer who lets it run (the default), whatever a test chose.
class StoryFlow : public ::testing::Test {
  protected:
    void TearDown() override { engine::LocalAdService::SetOutcome(Outcome::Watch); }
    using Outcome = engine::LocalAdService::Outcome;

    GameSaveData& save() { return DataManager::I()->saveData; }
    std::string Text(const std::string& path) {
        engine::GameObject* go = UiScriptRunner::FindNode(path);
        const engine::Text* t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<no text at " + path + ">";
    }
    bool Active(const std::string& path) {
        engine::GameObject* go = UiScriptRunner::FindNode(path);
        return go && go->activeInHierarchy();
    }

    GameRig rig{{.art = false}};
};

const char* kToStageFight = R"(
wait-view MenuView
click MenuView/Modes/BTN_STORY
wait-view ChallengesView
click ChallengesView/BTN_FIGHT
wait-view PrepareFightView
)";

TEST_F(StoryFlow, ABoostedWinIsRecordedOnceWhenTheResultIsKnownAndALossRecordsNothing) {
    ASSERT_TRUE(rig.RunScript(std::string(kToStageFight) + R"(
expect-text PrepareFightView/Offer/BOOST_LBL Watch a short video to power up your warrior!
click PrepareFightView/Offer/BOOST_BTN
wait-video
wait-view PrepareFightView 600
expect-text PrepareFightView/Offer/BOOST_LBL Your warrior is power up!
click PrepareFightView/BTN_FIGHT
wait-fight
)"));
    EXPECT_TRUE(GameManager::I()->isUsedBoostItem);
    ASSERT_TRUE(rig.RunScript("knockout\nwait-view RewardView 900"));
    // Known and stored before next is pressed; the screen set up again changes nothing.
    EXPECT_EQ(save().challengesID, 1);
    EXPECT_NE(CryptoPrefs::GetString("SAVE_GAME_DATA", "").find("\"challengesID\":1"),
              std::string::npos);
    ViewManager::GetView(ViewIndex::RewardView)->Setup(nullptr);
    EXPECT_EQ(save().challengesID, 1);
    EXPECT_EQ(Text("RewardView/Panel/LBL_ROWS"), "Stage 1 cleared!");

    // A double click on next: one transit, and the map on stage 2 without the boost.
    ASSERT_TRUE(rig.RunScript(R"(
tap RewardView/BTN_NEXT
tap RewardView/BTN_NEXT
wait-view ChallengesView
expect-text ChallengesView/Card/LBL_STAGE_NUMBER STAGE: 2
)"));
    EXPECT_EQ(save().challengesID, 1);
    EXPECT_FALSE(GameManager::I()->isUsedBoostItem);

    // Stage 2 lost: nothing moves. Its result screen is the second story result, so a plain
    // ad comes up over it first.
    ASSERT_TRUE(rig.RunScript(R"(
click ChallengesView/BTN_FIGHT
wait-view PrepareFightView
click PrepareFightView/BTN_FIGHT
wait-fight
lose
wait-video 900
wait-view RewardView 900
click RewardView/BTN_NEXT
wait-view ChallengesView
expect-text ChallengesView/Card/LBL_STAGE_NUMBER STAGE: 2
)"));
    EXPECT_EQ(save().challengesID, 1);
    EXPECT_EQ(std::count(save().unlockCharacter.begin(), save().unlockCharacter.end(), 12000000),
              0);
}

TEST_F(StoryFlow, ABoostIsForOneStoryBattleOnly) {
    // Bought, then the map's back button: gone.
    ASSERT_TRUE(rig.RunScript(std::string(kToStageFight) + R"(
click PrepareFightView/Offer/BOOST_BTN
wait-video
wait-view PrepareFightView 600
click PrepareFightView/BTN_BACK
wait-view ChallengesView
)"));
    EXPECT_TRUE(GameManager::I()->isUsedBoostItem);
    ASSERT_TRUE(rig.RunScript("click ChallengesView/BTN_BACK\nwait-view MenuView"));
    EXPECT_FALSE(GameManager::I()->isUsedBoostItem);

    // A boost left set by any way never reaches a battle of another mode.
    GameManager::I()->isUsedBoostItem = true;
    ASSERT_TRUE(rig.RunScript("click MenuView/Modes/BTN_VERSUS\nwait-view VersusView\n" +
                              testutil::PickVersusFight(2) + "wait-fight\n"));
    EXPECT_FALSE(GameManager::I()->isUsedBoostItem);
}

TEST(StoryFlowVideos, SkippedOrFailedVideosGiveNoBoost) {
    using Outcome = engine::LocalAdService::Outcome;
    for (Outcome outcome : {Outcome::Skip, Outcome::Fail}) {
        SCOPED_TRACE(outcome == Outcome::Skip ? "skip" : "fail");
        engine::LocalAdService::SetOutcome(outcome);
        GameRig other({.art = false});
        const std::string expected =
            outcome == Outcome::Fail ? "No Video" : "Watch a short video to power up your warrior!";
        ASSERT_TRUE(other.RunScript(std::string(kToStageFight) +
                                    "expect-text PrepareFightView/Offer/BOOST_LBL " + expected +
                                    "\ntap PrepareFightView/Offer/BOOST_BTN\nwait 10\n" +
                                    "expect-text PrepareFightView/Offer/BOOST_LBL " + expected));
        EXPECT_FALSE(GameManager::I()->isUsedBoostItem);
    }
    engine::LocalAdService::SetOutcome(Outcome::Watch);
}

TEST_F(StoryFlow, TheUnlockScreenReturnsByFighterAndShowsThePlaceholderForAnUnknownOne) {
    ASSERT_TRUE(rig.RunScript("wait-view MenuView"));
    struct Case {
        int warrior;
        ViewIndex back;
        const char* name;
    };
    for (const Case& c : {Case{21000000, ViewIndex::MenuView, "MenuView"},
                          Case{32000000, ViewIndex::MenuView, "MenuView"},
                          Case{12000000, ViewIndex::ChallengesView, "ChallengesView"},
                          Case{5, ViewIndex::ChallengesView, "ChallengesView"}}) {
        SCOPED_TRACE(c.warrior);
        GameManager::I()->showUnlockWarrior = c.warrior;
        GameManager::I()->gameMode = GameMode::VERSUS;
        ViewManager::SwitchView(ViewIndex::UnlockFighterView);
        ASSERT_TRUE(rig.RunScript(std::string("wait-view UnlockFighterView\n") +
                                  "click UnlockFighterView/BTN_OK\nwait-view " + c.name));
        EXPECT_EQ(GameManager::I()->gameMode, GameMode::CHALLENGES);
        if (c.warrior == 5) {
            EXPECT_EQ(UI2DManager::I()->unlockWarrior->spritePath(), "fullbody/000000");
        }
    }
}

const char* kBossFight = R"(
click BossView/FighterPanel/Content/Fighter_10000000
click BossView/BTN_DONE
wait 25
click BossView/StagePanel/Content/Stage_1
click BossView/BTN_DONE
wait-fight
)";

TEST_F(StoryFlow, ABossKeepsTheDamageOfALostBattleAndTheNextComesAfterAWin) {
    ASSERT_TRUE(rig.RunScript(std::string("\nwait-view MenuView\n") + testutil::kMenuToBoss +
                              R"(expect-text BossView/Boss/LBL_BOSS_HP 3000/3000
expect-text BossView/Boss/Reward/LBL_REWARD x200
)" + kBossFight + R"(
hurt-enemy 750
lose
wait-view RewardView 900
click RewardView/BTN_NEXT 600
wait-view BossView
expect-text BossView/Boss/LBL_BOSS_HP 2250/3000
)"));
    EXPECT_EQ(save().bossData.bossID, 0);
    EXPECT_EQ(save().bossData.bossDamaged, 750);
    auto* boss = static_cast<BossView*>(ViewManager::GetView(ViewIndex::BossView));
    EXPECT_FLOAT_EQ(boss->BOSS_HP->fillAmount(), 0.75f);

    ASSERT_TRUE(rig.RunScript(kBossFight));
    EXPECT_EQ(static_cast<int>(InGameManager::I()->npcP2->HP()), 2250);
    ASSERT_TRUE(rig.RunScript(R"(
knockout
wait-view RewardView 900
click RewardView/BTN_NEXT 600
wait-view BossView
expect-text BossView/Boss/LBL_BOSS_HP 4000/4000
)"));
    EXPECT_EQ(save().bossData.bossID, 1);
    EXPECT_EQ(save().bossData.bossDamaged, 0);
    // Every way back from a battle brings a fresh screen group.
    boss = static_cast<BossView*>(ViewManager::GetView(ViewIndex::BossView));

    // A damage from a save that does not fit the boss: it starts with 1 HP, or full.
    for (const auto& [damage, hp] : {std::pair{9000, 1}, std::pair{-500, 4000}}) {
        SCOPED_TRACE(damage);
        save().bossData.bossDamaged = damage;
        boss->Setup(nullptr);
        EXPECT_EQ(Text("BossView/Boss/LBL_BOSS_HP"), std::to_string(hp) + "/4000");
        ASSERT_TRUE(rig.RunScript(kBossFight));
        EXPECT_EQ(static_cast<int>(InGameManager::I()->npcP2->HP()), hp);
        ASSERT_TRUE(rig.RunScript(std::string(R"(
press PAUSE
wait-view PauseView
click PauseView/Panel/BTN_EXIT
wait-view MenuView
)") + testutil::kMenuToBoss));
        boss = static_cast<BossView*>(ViewManager::GetView(ViewIndex::BossView));
    }

    // A save past the table (or before it) shows no boss and cannot start one.
    for (int id : {7, 99, -3}) {
        SCOPED_TRACE(id);
        save().bossData.bossID = id;
        boss->Setup(nullptr);
        EXPECT_EQ(Text("BossView/Boss/LBL_BOSS_HP"), "????");
        EXPECT_EQ(Text("BossView/Boss/Reward/LBL_REWARD"), "???");
        EXPECT_FLOAT_EQ(boss->BOSS_HP->fillAmount(), 1.0f);
        ASSERT_TRUE(rig.RunScript(R"(
click BossView/BTN_DONE
wait-dialog MessageDialog
expect-text MessageDialog/Panel/Msg This boss haven't open yet!!
click MessageDialog/Panel/BTN_OK
)"));
    }
}

TEST_F(StoryFlow, PlainAdsBetweenVersusBattlesAfterEveryWinAndEverySecondLoss) {
    ASSERT_TRUE(rig.RunScript("wait-view MenuView\nclick MenuView/Modes/BTN_VERSUS"));
    // The outcome, whether a video comes over the result, the pacing count after it.
    struct Round {
        const char* end;
        bool video;
        int count;
    };
    for (const Round& r : {Round{"knockout", true, 1}, Round{"lose", false, 0},
                           Round{"lose", true, 1}, Round{"knockout", true, 1}}) {
        SCOPED_TRACE(r.end);
        ASSERT_TRUE(rig.RunScript("\nwait-view VersusView\n" + testutil::PickVersusFight(2) +
                                  "wait-fight\n" + r.end + "\nwait-scene Battle\n"));
        // The result screen walks in after the closing sequence; a video, if any, right then.
        ASSERT_TRUE(
            rig.StepUntil([] { return ViewManager::I()->IsShown(ViewIndex::RewardView); }, 900));
        const bool video = rig.StepUntil([] { return IsVideoShowing(); }, 10);
        EXPECT_EQ(video, r.video);
        EXPECT_EQ(AdsManager::I()->showAds, r.count);
        ASSERT_TRUE(rig.RunScript("wait-view RewardView 900\nclick RewardView/BTN_NEXT"));
    }
}

const char* kToMoney = R"(
wait-view MenuView
click MenuView/Modes/BTN_MODES
wait-view SelectModeView
click SelectModeView/BTN_SHOP
wait-view ShopView
click ShopView/BTN_IAP
wait-view IAPShopView
)";

const char* kWatchOne = R"(
click IAPShopView/Offer/BTN_WATCH_VIDEO
wait-video
wait-dialog MessageDialog 600
expect-text MessageDialog/Panel/Msg You got 200$.
click MessageDialog/Panel/BTN_OK
)";

TEST_F(StoryFlow, FivePaidVideosInTheLifeOfASaveAndNothingForASkippedOrFailedOne) {
    ASSERT_TRUE(rig.RunScript(kToMoney));
    // Skipped by the back key while it plays: no pay, no count.
    ASSERT_TRUE(rig.RunScript(R"(
click IAPShopView/Offer/BTN_WATCH_VIDEO
wait-video
wait 20
press UI_BACK
wait 5
expect-text IAPShopView/Money/LBL_MONEY x0
)"));
    EXPECT_EQ(save().rewardVideoView, 0);
    engine::LocalAdService::SetOutcome(Outcome::Fail);
    ASSERT_TRUE(rig.RunScript("click IAPShopView/Offer/BTN_WATCH_VIDEO\nwait 5"));
    EXPECT_EQ(save().money, 0);
    EXPECT_EQ(save().rewardVideoView, 0);
    engine::LocalAdService::SetOutcome(Outcome::Watch);

    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(rig.RunScript(kWatchOne));
        EXPECT_EQ(save().money, 200 * i);
        EXPECT_EQ(save().rewardVideoView, i);
    }
    EXPECT_FALSE(Active("IAPShopView/Offer/BTN_WATCH_VIDEO"));
    // The handler itself pays no sixth video either.
    static_cast<IAPShopView*>(ViewManager::GetView(ViewIndex::IAPShopView))->OnViewAds();
    rig.StepUntil([] { return false; }, 400);
    EXPECT_EQ(save().money, 1000);
    EXPECT_EQ(save().rewardVideoView, 5);
}

TEST_F(StoryFlow, TheShopSellsOnlyWhatIsLockedOnceAndNeverOnCredit) {
    ASSERT_TRUE(rig.RunScript(R"(
wait-view MenuView
click MenuView/Modes/BTN_MODES
wait-view SelectModeView
click SelectModeView/BTN_SHOP
wait-view ShopView
expect-text ShopView/Deal/LBL_NAME Quillon
expect-text ShopView/Deal/PRICE_TAG/LBL_PRICE x100
click ShopView/Deal/UNLOCK_BTN
wait-dialog MessageDialog
expect-text MessageDialog/Panel/Msg You don't have enough money to unlock!!
click MessageDialog/Panel/BTN_OK
)"));
    EXPECT_EQ(save().money, 0);
    const size_t before = save().unlockCharacter.size();

    // Money exactly the price, and a double click: one purchase.
    save().money = 100;
    ASSERT_TRUE(rig.RunScript(R"(
tap ShopView/Deal/UNLOCK_BTN
tap ShopView/Deal/UNLOCK_BTN
wait-dialog MessageDialog
expect-text MessageDialog/Panel/Msg You have unlocked a new warrior!!
click MessageDialog/Panel/BTN_OK
expect-text ShopView/Money/LBL_MONEY x0
)"));
    EXPECT_EQ(save().money, 0);
    ASSERT_EQ(save().unlockCharacter.size(), before + 1);
    const int bought = save().unlockCharacter.back();
    EXPECT_FALSE(Active("ShopView/Deal/UNLOCK_BTN"));
    auto* shop = static_cast<ShopView*>(ViewManager::GetView(ViewIndex::ShopView));
    shop->OnUnlock();
    EXPECT_EQ(save().unlockCharacter.size(), before + 1);

    // Next visit: the bought one is gone from the list; with every one bought nothing is for
    // sale and there is neither price nor button.
    shop->Setup(nullptr);
    EXPECT_FALSE(Active("ShopView/List/Content/Shop_" + std::to_string(bought)));
    save().money = 1000000;
    for (int k = 0; k < 64 && Active("ShopView/Deal/UNLOCK_BTN"); ++k) {
        shop->OnUnlock();
        DialogManager::I()->HideAll();
        shop->Setup(nullptr);
    }
    EXPECT_FALSE(Active("ShopView/Deal/UNLOCK_BTN"));
    EXPECT_FALSE(Active("ShopView/Deal/PRICE_TAG"));
    EXPECT_TRUE(Active("ShopView/List/OBJ_EMPTY"));
    for (const auto& item : shop->shopItemList) EXPECT_FALSE(item->gameObject().activeSelf());
    std::vector<int> ids = save().unlockCharacter;
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "a fighter sold twice";
}

}  // namespace
}  // namespace auraduel::testing
