#pragma once
// The game's one link to the video-ad service (engine/ads/ad_service.h): a plain ad after some
// battles, and rewarded videos on request, each telling its requester whether it was watched to
// the end. A persistent service of the boot scene.
//
// When no service is plugged in before boot (a phone build's network), it builds the local
// sample-video service from the template named by its "localVideo" field.
//
// Rewarded videos: the requester sets OnRewardedVideo and calls ShowAdServiceRewardedVideo (or
// passes its callback to ShowRewardedVideo). The callback is taken out of OnRewardedVideo when
// the video starts and belongs to that one request: it runs once, with true only for a video
// watched to the end, and is cleared before it runs. A result that comes late, twice, or for no
// request is dropped, so it can pay and unlock nothing. One video at a time: a request while a
// video is on screen (or with no service, or none ready) is answered false at once and does not
// touch the video that is showing.
//
// Plain ads (ShowAds, counted): starting from SHOW_ADS_MATCH the first request shows nothing, the
// second an ad, and so on, every second request; ForceShow shows one at once and leaves the count
// alone. The count lives in memory only.
//
// Template component "AdsManager", field "localVideo" ({"$asset": "Ads/LocalVideo"}).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "common/singleton_mono.h"
#include "engine/ads/ad_service.h"

namespace engine {
class Canvas;
class ComponentReader;
class Template;
}  // namespace engine

namespace auraduel {

class AdsManager : public SingletonMono<AdsManager> {
  public:
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    std::function<void(bool watched)> OnRewardedVideo;
    int showAds = 1;
    std::shared_ptr<const engine::Template> localVideo;

    // Initialises the service with the build's game identifier.
    void InitAdService();
    // A video is ready on the default placement (and none is showing).
    bool IsReady() const;
    void ShowAds();
    void ForceShow();
    void ShowAdServiceAds();
    void ShowRewardedVideo(std::function<void(bool watched)> callback);
    void ShowAdServiceRewardedVideo();
    // The result of the rewarded video on screen, for its request (see above).
    void HandleShowResult(engine::ShowResult result);

    // A video (rewarded or plain) is on screen: nothing under it may act.
    bool IsShowingVideo() const;
    // The back key while a video shows; true when the service took it.
    bool OnBackKey();
    // The video's own layer on the canvas stack, while one shows (none for a native service).
    engine::Canvas* videoCanvas() const;

    void Deserialize(engine::ComponentReader& reader);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    static engine::AdService* Service();
    void Deliver(uint64_t request, engine::ShowResult result);

    struct Pending {
        uint64_t request = 0;
        std::function<void(bool)> callback;
    };
    std::optional<Pending> pending_;
    uint64_t lastRequest_ = 0;
};

}  // namespace auraduel
