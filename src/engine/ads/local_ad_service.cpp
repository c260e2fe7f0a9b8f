#include "engine/ads/local_ad_service.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/runtime.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// A function-local static, so the outcome can be set before any service object exists.
LocalAdService::Outcome& CurrentOutcome() {
    static LocalAdService::Outcome outcome = LocalAdService::Outcome::Watch;
    return outcome;
}

// Replaces the first "{0}" only; a format without one comes back unchanged.
std::string Fill(const std::string& format, int value) {
    std::string out = format;
    if (const size_t at = out.find("{0}"); at != std::string::npos) {
        out.replace(at, 3, std::to_string(value));
    }
    return out;
}

}  // namespace

void LocalAdService::SetOutcome(Outcome outcome) {
    CurrentOutcome() = outcome;
}

LocalAdService::Outcome LocalAdService::outcome() {
    return CurrentOutcome();
}

// An unknown name returns false and leaves `out` as it was.
bool LocalAdService::ParseOutcome(std::string_view name, Outcome& out) {
    if (name == "watch") {
        out = Outcome::Watch;
    } else if (name == "finish") {
        out = Outcome::Finish;
    } else if (name == "skip") {
        out = Outcome::Skip;
    } else if (name == "fail") {
        out = Outcome::Fail;
    } else {
        return false;
    }
    return true;
}

void LocalAdService::Awake() {
    canvas_ = GetComponent<Canvas>();
    // An unset slide still gets an entry, because Present uses one index for both slides and
    // slideHome_.
    for (const Ref<RectTransform>& slide : slides) {
        slideHome_.push_back(slide ? slide->anchoredPosition() : Vector2{0, 0});
    }
    if (skipButton) skipButton->AddListener([this] { Skip(); });
    SetVisible(false);
    // Takes the slot only when it is free, so a service plugged in earlier stays in use.
    if (!AdService::Current()) AdService::SetCurrent(this);
}

void LocalAdService::OnDestroy() {
    if (AdService::Current() == this) AdService::SetCurrent(nullptr);
    if (showing_) {
        // Whoever waits hears that the video did not play out.
        showing_ = false;
        if (ResultCallback done = std::exchange(onResult_, nullptr)) done(ShowResult::Failed);
    }
}

void LocalAdService::Initialize(const std::string& gameId) {
    gameId_ = gameId;
}

bool LocalAdService::IsReady(std::string_view) const {
    return isInitialized() && !showing_ && outcome() != Outcome::Fail && canvas_;
}

Canvas* LocalAdService::overlayCanvas() const {
    return showing_ ? canvas_.get() : nullptr;
}

void LocalAdService::Show(std::string_view placement, ResultCallback onResult) {
    if (!IsReady(placement)) {
        if (onResult) onResult(ShowResult::Failed);
        return;
    }
    // An empty placement is never rewarded, even when rewardedPlacement is empty too.
    rewarded_ = !placement.empty() && placement == rewardedPlacement;
    length_ = std::max(rewarded_ ? rewardedSeconds : plainSeconds, 0.0f);
    elapsed_ = 0.0f;
    framesShown_ = 0;
    onResult_ = std::move(onResult);
    showing_ = true;
    if (kindLabel) kindLabel->SetText(rewarded_ ? rewardedKind : plainKind);
    if (skipLabel) skipLabel->SetText(rewarded_ ? rewardedSkip : plainSkip);
    if (skipButton) skipButton->gameObject().SetActive(outcome() != Outcome::Finish);
    // Drawn before the canvas is enabled, so the last video's slide and countdown don't show
    // first.
    Present();
    SetVisible(true);
}

void LocalAdService::Skip() {
    // Under Finish neither the button nor the back key can cut the video short.
    if (!showing_ || outcome() == Outcome::Finish) return;
    End(ShowResult::Skipped);
}

bool LocalAdService::HandleBackKey() {
    if (!showing_) return false;
    Skip();
    // The key counts as taken even when Skip refused to close the video.
    return true;
}

void LocalAdService::Update() {
    if (!showing_) return;
    elapsed_ += runtime().clock().deltaTime;
    ++framesShown_;
    // The forced skip comes on the second Update after Show, unless the video's length ran out on
    // the first.
    if (outcome() == Outcome::Skip && framesShown_ >= 2) {
        End(ShowResult::Skipped);
        return;
    }
    if (elapsed_ >= length_) {
        End(ShowResult::Finished);
        return;
    }
    Present();
}

void LocalAdService::Present() {
    const float left = std::max(length_ - elapsed_, 0.0f);
    if (countdownBar) countdownBar->SetFillAmount(length_ > 0 ? left / length_ : 0.0f);
    if (countdownLabel) {
        // Rounded up, so 2.1 seconds left reads as 3.
        countdownLabel->SetText(Fill(rewarded_ ? rewardedCountdown : plainCountdown,
                                     static_cast<int>(std::ceil(left))));
    }
    if (slides.empty()) return;
    const float share = length_ / static_cast<float>(slides.size());
    // With 15 seconds and 3 slides, share is 5: at 7 seconds slide 1 shows, 2 seconds into its
    // drift. The min keeps rounding from indexing past the last slide, and a zero length stays on
    // slide 0.
    const size_t shown =
        share > 0 ? std::min(slides.size() - 1, static_cast<size_t>(elapsed_ / share)) : 0;
    const float into = elapsed_ - share * static_cast<float>(shown);
    for (size_t i = 0; i < slides.size(); ++i) {
        RectTransform* slide = slides[i].get();
        if (!slide) continue;
        slide->gameObject().SetActive(i == shown);
        // Measured from the stored home position rather than the current one, so the drift doesn't
        // pile up over frames or repeated videos.
        if (i == shown) slide->SetAnchoredPosition(slideHome_[i] + drift * into);
    }
}

void LocalAdService::End(ShowResult result) {
    showing_ = false;
    SetVisible(false);
    // Cleared before it runs: the callback may show the next video.
    if (ResultCallback done = std::exchange(onResult_, nullptr)) done(result);
}

void LocalAdService::SetVisible(bool visible) {
    if (canvas_) canvas_->SetEnabled(visible);
}

void LocalAdService::Deserialize(ComponentReader& r) {
    r.Read("rewardedPlacement", rewardedPlacement);
    r.Read("rewardedSeconds", rewardedSeconds);
    r.Read("plainSeconds", plainSeconds);
    r.ReadRef("countdownBar", countdownBar);
    r.ReadRef("countdownLabel", countdownLabel);
    r.Read("rewardedCountdown", rewardedCountdown);
    r.Read("plainCountdown", plainCountdown);
    r.ReadRef("skipButton", skipButton);
    r.ReadRef("skipLabel", skipLabel);
    r.Read("rewardedSkip", rewardedSkip);
    r.Read("plainSkip", plainSkip);
    r.ReadRef("kindLabel", kindLabel);
    r.Read("rewardedKind", rewardedKind);
    r.Read("plainKind", plainKind);
    // Has to be filled before Awake, which records one home position per slide.
    r.ReadRef("slides", slides);
    r.Read("drift", drift);
}

void RegisterAdsComponents() {
    ComponentRegistry::Register<LocalAdService>("LocalAdService");
}

}  // namespace engine
