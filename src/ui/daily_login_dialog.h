#pragma once
// The daily reward: a fourteen-step track, one ball a calendar day, each paid by a rewarded
// video watched to its end (services/rewarded_video.h). The seventh ball unlocks fighter
// 21000000, the fourteenth fighter 32000000; closing the dialog after such an unlock leads to the
// unlock screen. Nothing resets the count: days may be skipped without loss.
//
// One collection per calendar day (DataManager::CanCollectDailyLogin): the day of the month
// differs from the last collection's and the date comes after it, so a clock set back never
// pays twice. The collect button is off from the click until the video's answer; a second click
// meanwhile, or a close, does nothing.
//
// Handlers: "OnCollectBall", "OnClose" (the back key too). Template fields: "BTN_COLLECT_BALL"
// (Button node), "LBL_COLLECT_BALL", "LBL_DAYLEFT" (Text nodes), "IMG_AVATAR" (Image node),
// "AVATAR_PACK" (atlas name, default "avatars"), "balls" (Image nodes, optional: the first n of
// the seven are lit for the progress n/7).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "ui/base_dialog.h"

namespace engine {
class Button;
class Text;
class UIImage;
}  // namespace engine

namespace auraduel {

enum class VideoOutcome;

class DailyLoginDialog : public BaseDialog {
  public:
    static constexpr int kFirstReward = 21000000;
    static constexpr int kSecondReward = 32000000;
    static constexpr int kStepsPerReward = 7;
    static constexpr int kTrackLength = 14;
    static constexpr const char* kCollect = "COLLECT BALL";
    static constexpr const char* kCollected = "COLLECTED TODAY";
    static constexpr const char* kCannotCollect = "CAN`T COLLECT";
    static constexpr const char* kVideoFailed = "The video could not be shown. Try again later.";

    engine::Ref<engine::Button> BTN_COLLECT_BALL;
    engine::Ref<engine::Text> LBL_COLLECT_BALL;
    engine::Ref<engine::Text> LBL_DAYLEFT;
    engine::Ref<engine::UIImage> IMG_AVATAR;
    std::string AVATAR_PACK = "avatars";
    std::vector<engine::Ref<engine::UIImage>> balls;
    // The tint of a ball not collected yet.
    static constexpr float kUnlitShade = 0.28f;

    bool goToUnlock = false;
    bool canCollectToday = false;

    void Setup(const DialogParams* params) override;
    void ShowInfo();
    void OnCollectBall();
    void OnClose();
    void OnBackKey() override { OnClose(); }

    // A video has been asked for and has not answered yet.
    bool collecting() const { return collecting_; }

    std::function<void()> FindHandler(std::string_view name, int arg) override;
    void Deserialize(engine::ComponentReader& reader);

  private:
    void OnVideo(VideoOutcome outcome);
    void ShowButton(const char* label, bool interactable);
    void ShowProgress(int lit);
    void Unlock(int warriorId);

    bool collecting_ = false;
};

}  // namespace auraduel
