// The daily reward dialog in the whole game: the video's answer decides (only a finished video
// pays, once), the collect button is off from the click until the answer, and a fighter of the
// track already owned is neither unlocked again nor shown on the unlock screen. The track over
// many days and runs is tests/app/daily_login_test.sh.
#include <gtest/gtest.h>

#include "engine/core/local_date.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game_rig.h"
#include "services/data_manager.h"
#include "services/rewarded_video.h"
#include "ui/daily_login_dialog.h"
#include "ui/dialog_manager.h"

namespace auraduel::testing {
namespace {

// A video that answers only when the test says so.
class HeldVideo : public RewardedVideo {
  public:
    bool ready = true;
    int shows = 0;
    std::function<void(VideoOutcome)> pending;

    bool IsReady() const override { return ready; }
    void Show(std::function<void(VideoOutcome)> done) override {
        ++shows;
        pending = std::move(done);
    }
    void Answer(VideoOutcome outcome) {
        ASSERT_TRUE(pending) << "no video was asked for";
        auto done = std::move(pending);
        done(outcome);
    }
};

class DailyLoginTest : public ::testing::Test {
  protected:
    void SetUp() override {
        video = std::make_shared<HeldVideo>();
        RewardedVideo::Install(video);
        engine::LocalDate::SetOverride(engine::CalendarDate{2025, 5, 5});
    }
    void TearDown() override {
        RewardedVideo::Install(nullptr);
        engine::LocalDate::SetOverride(std::nullopt);
    }
    static DailyLoginDialog* Dialog() {
        return dynamic_cast<DailyLoginDialog*>(DialogManager::I()->TopDialog());
    }
    // The orbs lit for the progress.
    static int Lit() {
        int n = 0;
        for (const auto& ball : Dialog()->balls) n += ball->color().r == 1.0f;
        return n;
    }
    static std::string Label() { return std::string(Dialog()->LBL_COLLECT_BALL->text()); }
    std::shared_ptr<HeldVideo> video;
};

constexpr const char* kOpen = R"(
wait-view MenuView
click MenuView/BottomBar/BTN_LOGIN
wait-dialog DailyLoginDialog
)";

TEST_F(DailyLoginTest, OnlyAFinishedVideoPaysAndTheButtonWaitsForTheAnswer) {
    GameRig rig;
    ASSERT_TRUE(rig.RunScript(std::string(kOpen) + R"(
click DailyLoginDialog/Panel/BTN_COLLECT_BALL
tap DailyLoginDialog/Panel/BTN_COLLECT_BALL
tap DailyLoginDialog/Panel/BTN_COLLECT_BALL
press UI_BACK
wait 10
)"));
    // One video for the click and the double click; back does not close over the video.
    EXPECT_EQ(video->shows, 1);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Dialog()->collecting());
    EXPECT_FALSE(Dialog()->BTN_COLLECT_BALL->interactable());
    const GameSaveData& save = DataManager::I()->saveData;

    // Closed early: nothing paid, the button as it was.
    video->Answer(VideoOutcome::Skipped);
    EXPECT_EQ(save.totalLoginDay, 0);
    EXPECT_TRUE(Dialog()->BTN_COLLECT_BALL->interactable());
    EXPECT_EQ(Label(), DailyLoginDialog::kCollect);

    // A video that could not be shown: nothing paid, and the player is told.
    ASSERT_TRUE(rig.RunScript("click DailyLoginDialog/Panel/BTN_COLLECT_BALL"));
    video->Answer(VideoOutcome::Failed);
    EXPECT_EQ(save.totalLoginDay, 0);
    ASSERT_TRUE(
        rig.RunScript("wait-dialog MessageDialog\nclick MessageDialog/Panel/BTN_OK\n"
                      "wait-dialog DailyLoginDialog"));

    // Watched: one ball, today's date kept, the button off for the rest of the day.
    ASSERT_TRUE(rig.RunScript("click DailyLoginDialog/Panel/BTN_COLLECT_BALL"));
    video->Answer(VideoOutcome::Finished);
    EXPECT_EQ(save.totalLoginDay, 1);
    EXPECT_EQ(save.lastLoginDate, 5);
    EXPECT_EQ(save.lastLogin.substr(0, 10), "2025-05-05");
    EXPECT_EQ(Label(), DailyLoginDialog::kCollected);
    EXPECT_FALSE(Dialog()->BTN_COLLECT_BALL->interactable());
    EXPECT_EQ(std::string(Dialog()->LBL_DAYLEFT->text()), "1/7");
    EXPECT_EQ(Lit(), 1);

    // The next day without a video ready: the ball is due but cannot be collected.
    video->ready = false;
    engine::LocalDate::SetOverride(engine::CalendarDate{2025, 5, 6});
    ASSERT_TRUE(rig.RunScript("click DailyLoginDialog/Panel/BTN_CLOSE\nwait-view MenuView\n" +
                              std::string(kOpen)));
    EXPECT_EQ(Label(), DailyLoginDialog::kCannotCollect);
    EXPECT_FALSE(Dialog()->BTN_COLLECT_BALL->interactable());
}

TEST_F(DailyLoginTest, ARewardAlreadyOwnedIsNotUnlockedAgainNorShown) {
    GameRig rig;
    ASSERT_TRUE(rig.RunScript("wait-view MenuView"));
    DataManager* data = DataManager::I();
    data->saveData.totalLoginDay = 6;
    data->saveData.lastLoginDate = 4;
    data->UnlockNewCharacter(0, DailyLoginDialog::kFirstReward);
    const int money = data->money();
    const size_t owned = data->saveData.unlockCharacter.size();
    ASSERT_TRUE(
        rig.RunScript(std::string(kOpen) + "click DailyLoginDialog/Panel/BTN_COLLECT_BALL"));
    video->Answer(VideoOutcome::Finished);
    EXPECT_EQ(data->saveData.totalLoginDay, 7);
    EXPECT_EQ(std::string(Dialog()->LBL_DAYLEFT->text()), "7/7");
    EXPECT_EQ(Lit(), 7);
    EXPECT_FALSE(Dialog()->goToUnlock);
    EXPECT_EQ(data->saveData.unlockCharacter.size(), owned);
    EXPECT_EQ(data->money(), money);
    ASSERT_TRUE(
        rig.RunScript("click DailyLoginDialog/Panel/BTN_CLOSE\nwait 40\n"
                      "expect-view MenuView"));

    // On a later day the track has moved on to the second fighter.
    engine::LocalDate::SetOverride(engine::CalendarDate{2025, 5, 9});
    ASSERT_TRUE(rig.RunScript(kOpen));
    EXPECT_EQ(std::string(Dialog()->LBL_DAYLEFT->text()), "0/7");
    EXPECT_EQ(Lit(), 0);
    EXPECT_EQ(Label(), DailyLoginDialog::kCollect);
}

}  // namespace
}  // namespace auraduel::testing
