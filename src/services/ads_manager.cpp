#include "services/ads_manager.h"

#include <utility>

#include "common/build_settings.h"
#include "common/game_config.h"
#include "engine/core/log.h"
#include "engine/resources/component_registry.h"
#include "engine/resources/resources.h"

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

void AdsManager::Start() {
    showAds = GameConfig::SHOW_ADS_MATCH;
    InitAdService();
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
    std::function<void(bool)> receiver = std::exchange(OnRewardedVideo, nullptr);
    engine::AdService* s = Service();
    if (!s || pending_ || s->isShowing()) {
        if (receiver) receiver(false);
        return;
    }
    const uint64_t request = ++lastRequest_;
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
    if (!pending_ || pending_->request != request) return;  // late, repeated or not ours
    std::function<void(bool)> callback = std::move(pending_->callback);
    pending_.reset();
    if (callback) callback(result == engine::ShowResult::Finished);
}

void AdsManager::Deserialize(engine::ComponentReader& r) {
    r.ReadAsset("localVideo", localVideo);
}

}  // namespace auraduel
