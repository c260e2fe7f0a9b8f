/*
 * Runs the daily reward from opening to closing. Setup works out whether today can be collected,
 * OnCollectBall asks for the video, and OnVideo pays the day once the video is finished. ShowInfo
 * derives the picture, the lit balls and a due unlock from the saved day count, and goToUnlock
 * carries that unlock to OnClose, which picks the next screen.
 */
#include "ui/daily_login_dialog.h"

#include "engine/core/local_date.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "services/data_manager.h"
#include "services/game_manager.h"
#include "services/rewarded_video.h"
#include "ui/dialog_manager.h"
#include "ui/menu_view.h"
#include "ui/screen_util.h"
#include "ui/view_manager.h"

namespace auraduel {

void DailyLoginDialog::Setup(const DialogParams*) {
    goToUnlock = false;
    canCollectToday = false;
    const DataManager* data = DataManager::I();
    // A finished track pays no more (the menu hides its button from then on).
    if (data->saveData.totalLoginDay >= kTrackLength ||
        !data->CanCollectDailyLogin(engine::LocalDate::Today())) {
        ShowButton(kCollected, false);
    } else {
        // Stays true even if no video is ready: the day is still unpaid, only the button is off.
        // ShowInfo reads it below, so it must be settled first.
        canCollectToday = true;
        if (RewardedVideo::Current().IsReady()) {
            ShowButton(kCollect, true);
        } else {
            ShowButton(kCannotCollect, false);
        }
    }
    ShowInfo();
}

void DailyLoginDialog::ShowButton(const char* label, bool interactable) {
    if (LBL_COLLECT_BALL) LBL_COLLECT_BALL->SetText(label);
    if (BTN_COLLECT_BALL) BTN_COLLECT_BALL->SetInteractable(interactable);
}

void DailyLoginDialog::Unlock(int warriorId) {
    DataManager* data = DataManager::I();
    // ShowInfo comes here each time the dialog opens on a reward day. Returning before goToUnlock
    // is set keeps an already unlocked fighter from leading to the unlock screen again.
    if (data->IsUnlockCharacter(warriorId)) return;
    goToUnlock = true;
    data->UnlockNewCharacter(0, warriorId);
    GameManager::I()->showUnlockWarrior = warriorId;
}

void DailyLoginDialog::ShowProgress(int lit) {
    if (LBL_DAYLEFT) LBL_DAYLEFT->SetText(std::to_string(lit) + "/7");
    for (size_t i = 0; i < balls.size(); ++i) {
        if (!balls[i]) continue;
        const float c = static_cast<int>(i) < lit ? 1.0f : kUnlitShade;
        balls[i]->SetColor(engine::Color{c, c, c, 1.0f});
    }
}

void DailyLoginDialog::ShowInfo() {
    const int d = DataManager::I()->saveData.totalLoginDay;
    const int step = d % kStepsPerReward;
    // Tells a completed set of seven from an empty one, as both have step 0. Day 0 shows 0/7, day
    // 7 shows 7/7, day 9 shows 2/7 and day 14 shows 7/7.
    const bool full = d != 0 && step == 0 && d <= kTrackLength;
    ShowProgress(full ? kStepsPerReward : step);
    // Days 0 to 7 show the first fighter and 8 to 14 the second; a count beyond the track shows
    // the "000000" picture.
    const char* avatar = d <= kStepsPerReward ? "tarvok_21000000"
                         : d <= kTrackLength  ? "belzan_x4_32000000"
                                              : "000000";
    if (IMG_AVATAR) IMG_AVATAR->SetSprite(AVATAR_PACK + "/" + avatar);
    if (d == kStepsPerReward) {
        Unlock(kFirstReward);
        // The seventh ball came on an earlier day: the track has moved on to the second fighter.
        if (canCollectToday) {
            if (IMG_AVATAR) IMG_AVATAR->SetSprite(AVATAR_PACK + "/belzan_x4_32000000");
            ShowProgress(0);
        }
    } else if (d == kTrackLength) {
        Unlock(kSecondReward);
    }
}

void DailyLoginDialog::OnCollectBall() {
    if (!canCollectToday || collecting_ || !IsVisible()) return;
    if (!RewardedVideo::Current().IsReady()) {
        ShowButton(kCannotCollect, false);
        return;
    }
    PlayMenuSound(MenuSoundIndex::CHOOSE);
    // Set before Show, because OnVideo drops an answer that arrives while the flag is false, even
    // one given from inside Show.
    collecting_ = true;
    if (BTN_COLLECT_BALL) BTN_COLLECT_BALL->SetInteractable(false);
    engine::Ref<DailyLoginDialog> self(this);
    RewardedVideo::Current().Show([self](VideoOutcome outcome) {
        // Tested first, since the answer may come after the dialog is gone.
        if (self) self->OnVideo(outcome);
    });
}

void DailyLoginDialog::OnVideo(VideoOutcome outcome) {
    if (!collecting_) return;  // one answer per request
    collecting_ = false;
    if (outcome != VideoOutcome::Finished) {
        // Nothing collected: the ball can be collected again.
        ShowButton(RewardedVideo::Current().IsReady() ? kCollect : kCannotCollect,
                   RewardedVideo::Current().IsReady());
        if (outcome == VideoOutcome::Failed) ShowMessage(kVideoFailed);
        return;
    }
    const engine::CalendarDate today = engine::LocalDate::Today();
    DataManager* data = DataManager::I();
    // Cleared before ShowInfo runs; otherwise a seventh ball just collected would be drawn as 0/7
    // of the next set.
    canCollectToday = false;
    // The date is asked again: the video may have run past midnight, or the day be paid already.
    if (data->CanCollectDailyLogin(today)) data->UpdateDailyLogin(today);
    ShowButton(kCollected, false);
    ShowInfo();
}

void DailyLoginDialog::OnClose() {
    // The video is over the dialog until it answers.
    if (collecting_) return;
    PlayMenuSound(MenuSoundIndex::BACK);
    // Copied so that the callback needs nothing from the dialog once it is hidden.
    const bool unlock = goToUnlock;
    goToUnlock = false;
    DialogManager::HideAndRun(this, [unlock] {
        // If the unlock view does not exist, a due unlock falls through to the menu's login step,
        // as a plain close does.
        if (unlock && ViewManager::GetView(ViewIndex::UnlockFighterView)) {
            CoveredSwitch(ViewIndex::UnlockFighterView);
        } else if (auto* menu =
                       dynamic_cast<MenuView*>(ViewManager::GetView(ViewIndex::MenuView))) {
            menu->ShowLogin();
        }
    });
}

std::function<void()> DailyLoginDialog::FindHandler(std::string_view name, int) {
    if (name == "OnCollectBall") return [this] { OnCollectBall(); };
    if (name == "OnClose") return [this] { OnClose(); };
    return {};
}

void DailyLoginDialog::Deserialize(engine::ComponentReader& r) {
    DeserializeDialog(r);
    r.ReadRef("BTN_COLLECT_BALL", BTN_COLLECT_BALL);
    r.ReadRef("LBL_COLLECT_BALL", LBL_COLLECT_BALL);
    r.ReadRef("LBL_DAYLEFT", LBL_DAYLEFT);
    r.ReadRef("IMG_AVATAR", IMG_AVATAR);
    r.Read("AVATAR_PACK", AVATAR_PACK);
    // The list may be empty or hold unset entries: ShowProgress goes by its size and skips the
    // gaps.
    r.ReadRef("balls", balls);
}

}  // namespace auraduel
