/*
 * Passes requests for plain ads and rewarded videos to the current ad service and brings a
 * rewarded result back to the callback that asked. Awake builds the local service if none is set,
 * Start initialises the service and offers it to the daily reward, and OnDestroy withdraws that
 * offer. At most one rewarded request is pending; its number travels with the service's callback,
 * so that Deliver can tell its result from an old one.
 */
#include "services/ads_manager.h"

#include <memory>
#include <utility>

#include "common/build_settings.h"
#include "common/game_config.h"
#include "engine/core/log.h"
#include "engine/resources/component_registry.h"
#include "engine/resources/resources.h"
#include "services/rewarded_video.h"

namespace auraduel {

engine::AdService* AdsManager::Service() {
    return engine::AdService::Current();
}

void AdsManager::Awake() {
    if (!singleton) singleton = this;
    if (!Service() && localVideo) {
        if (!engine::Resources::Instance().Instantiate(*localVideo, &transform())) {
            engine::Log::Error("[AdsManager] The local video service could not be built");
        }
    }
}

namespace {

// The daily reward asks its video through RewardedVideo; while the ad manager lives, that is
// the ad manager's own rewarded video, so the reward is paid by the same sample video (and the
// same --ads outcome) as the shop's and the story's. A video not watched to its end pays nothing,
// whether it was skipped or could not be shown.
class AdsRewardedVideo : public RewardedVideo {
  public:
    // Looks the manager up on every call and keeps no pointer, so this object may outlive it: it
    // is then not ready, and Show answers Failed.
    bool IsReady() const override {
        AdsManager* ads = AdsManager::Existing();
        return ads && ads->IsReady();
    }
    void Show(std::function<void(VideoOutcome)> done) override {
        AdsManager* ads = AdsManager::Existing();
        if (!ads || !ads->IsReady()) {
            if (done) done(VideoOutcome::Failed);
            return;
        }
        ads->ShowRewardedVideo([done = std::move(done)](bool watched) {
            if (done) done(watched ? VideoOutcome::Finished : VideoOutcome::Skipped);
        });
    }
};

}  // namespace

void AdsManager::Start() {
    showAds = GameConfig::SHOW_ADS_MATCH;
    InitAdService();
    // A provider that someone else installed earlier is kept; OnDestroy likewise removes the
    // provider only if it is an AdsRewardedVideo.
    if (RewardedVideo::UsingStandIn()) RewardedVideo::Install(std::make_shared<AdsRewardedVideo>());
}

void AdsManager::OnDestroy() {
    if (dynamic_cast<AdsRewardedVideo*>(&RewardedVideo::Current())) RewardedVideo::Install(nullptr);
}

void AdsManager::InitAdService() {
    if (engine::AdService* s = Service()) s->Initialize(build::kAdsGameId);
}

bool AdsManager::IsReady() const {
    engine::AdService* s = Service();
    return s && !pending_ && s->IsReady();
}

bool AdsManager::IsShowingVideo() const {
    engine::AdService* s = Service();
    return s && s->isShowing();
}

bool AdsManager::OnBackKey() {
    engine::AdService* s = Service();
    return s && s->isShowing() && s->HandleBackKey();
}

engine::Canvas* AdsManager::videoCanvas() const {
    engine::AdService* s = Service();
    return s && s->isShowing() ? s->overlayCanvas() : nullptr;
}

void AdsManager::ShowAds() {
    // With a count of 1, the first call lowers it to 0 and the second resets it and asks for an
    // ad. The reset happens even if no ad can be shown.
    if (showAds <= 0) {
        showAds = GameConfig::SHOW_ADS_MATCH;
        ShowAdServiceAds();
    } else {
        showAds -= 1;
    }
}

void AdsManager::ForceShow() {
    ShowAdServiceAds();
}

void AdsManager::ShowAdServiceAds() {
    engine::AdService* s = Service();
    if (!s || s->isShowing()) return;
    s->Show({}, [](engine::ShowResult) {});
}

void AdsManager::ShowRewardedVideo(std::function<void(bool)> callback) {
    OnRewardedVideo = std::move(callback);
    ShowAdServiceRewardedVideo();
}

void AdsManager::ShowAdServiceRewardedVideo() {
    // Taken out before the checks, so a refused request leaves no callback behind for the next
    // one.
    std::function<void(bool)> receiver = std::exchange(OnRewardedVideo, nullptr);
    engine::AdService* s = Service();
    if (!s || pending_ || s->isShowing()) {
        if (receiver) receiver(false);
        return;
    }
    const uint64_t request = ++lastRequest_;
    // Stored before Show, so a service that answers from inside that call already finds its
    // request.
    pending_ = Pending{request, std::move(receiver)};
    engine::Ref<AdsManager> self(this);
    s->Show(kRewardedPlacement, [self, request](engine::ShowResult result) {
        if (self) self->Deliver(request, result);
    });
}

void AdsManager::HandleShowResult(engine::ShowResult result) {
    if (pending_) Deliver(pending_->request, result);
}

void AdsManager::Deliver(uint64_t request, engine::ShowResult result) {
    // With request 8 pending, a late result for 7 is dropped; so is a second result for 8, since
    // the first emptied pending_.
    if (!pending_ || pending_->request != request) return;  // late, repeated or not ours
    std::function<void(bool)> callback = std::move(pending_->callback);
    // Emptied before the callback runs: if the callback asks for another video, a request still
    // pending here would get it refused.
    pending_.reset();
    if (callback) callback(result == engine::ShowResult::Finished);
}

void AdsManager::Deserialize(engine::ComponentReader& r) {
    r.ReadAsset("localVideo", localVideo);
}

}  // namespace auraduel
