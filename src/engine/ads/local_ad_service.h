#pragma once
// The ad service of a build without an ad network: it plays the game's own short sample video
// (a reel of slides described in its template) on a full-screen layer drawn above everything,
// clearly labelled as a sample, with a countdown bar and a Skip button. While it shows, its layer
// takes every pointer, so nothing under it can be pressed.
//
// It runs on the frame clock: a video lasts its length in frame time, so a headless run with a
// fixed step shows it for the same frames every time. It reports Finished when the countdown
// ends, Skipped on Skip or the back key (HandleBackKey), and Failed at once when it is not ready:
// not initialised, a video already showing, or switched off (Outcome::Fail).
//
// The first LocalAdService to wake becomes AdService::Current() unless a service is plugged in
// already; it stops being current when destroyed (a video showing then ends as Failed).
//
// Template component "LocalAdService" on the root of the video's template (an object with its
// own Canvas, sorted above every other layer), fields:
//   "rewardedPlacement"   the placement that is a rewarded video (default "rewardedVideo")
//   "rewardedSeconds", "plainSeconds"   the two lengths (seconds of frame time)
//   "countdownBar"        Image node (filled): the share of the video still to run
//   "countdownLabel"      Text node; "rewardedCountdown", "plainCountdown" are its formats, "{0}"
//                         the whole seconds left
//   "skipButton"          Button node (hidden under Outcome::Finish); "skipLabel" (Text node) shows
//   "rewardedSkip" or
//                         "plainSkip"
//   "kindLabel"           Text node; shows "rewardedKind" or "plainKind"
//   "slides"              the reel: nodes (RectTransform) shown one after another, each for an
//                         equal share of the video, drifting "drift" ([x, y] pixels per second)
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ad_service.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Button;
class ComponentReader;
class RectTransform;
class Text;
class UIImage;

class LocalAdService : public Component, public AdService {
  public:
    // What the viewer does, for scripted runs (the program's --ads option).
    enum class Outcome {
        Watch,   // the viewer decides: the video runs to its end unless Skip or back is pressed
        Finish,  // every video runs to its end; Skip and back do nothing
        Skip,    // every video is skipped on its first frame
        Fail,    // switched off: nothing is ready and every Show fails at once
    };
    // For every local service from now on (set before the game boots).
    static void SetOutcome(Outcome outcome);
    static Outcome outcome();
    // "watch", "finish", "skip", "fail"; false for any other name.
    static bool ParseOutcome(std::string_view name, Outcome& out);

    std::string rewardedPlacement = "rewardedVideo";
    float rewardedSeconds = 5.0f;
    float plainSeconds = 3.0f;
    Ref<UIImage> countdownBar;
    Ref<Text> countdownLabel;
    std::string rewardedCountdown = "{0}";
    std::string plainCountdown = "{0}";
    Ref<Button> skipButton;
    Ref<Text> skipLabel;
    std::string rewardedSkip = "SKIP";
    std::string plainSkip = "SKIP";
    Ref<Text> kindLabel;
    std::string rewardedKind;
    std::string plainKind;
    std::vector<Ref<RectTransform>> slides;
    Vector2 drift{0, 0};

    // AdService
    void Initialize(const std::string& gameId) override;
    bool isInitialized() const override { return !gameId_.empty(); }
    bool IsReady(std::string_view placement = {}) const override;
    void Show(std::string_view placement, ResultCallback onResult) override;
    bool isShowing() const override { return showing_; }
    bool HandleBackKey() override;
    Canvas* overlayCanvas() const override;

    const std::string& gameId() const { return gameId_; }
    // Seconds of the video on show (0 when none).
    float length() const { return showing_ ? length_ : 0.0f; }
    float elapsed() const { return elapsed_; }
    // Closes the video on show as Skipped (the Skip button).
    void Skip();

    void Deserialize(ComponentReader& reader);

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void End(ShowResult result);
    void Present();
    void SetVisible(bool visible);

    std::string gameId_;
    Ref<Canvas> canvas_;
    std::vector<Vector2> slideHome_;
    ResultCallback onResult_;
    bool showing_ = false;
    bool rewarded_ = false;
    float length_ = 0.0f;
    float elapsed_ = 0.0f;
    int framesShown_ = 0;
};

// Registers "LocalAdService" for templates.
void RegisterAdsComponents();

}  // namespace engine
