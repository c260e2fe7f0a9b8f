#pragma once
// The platform's video-ad service, as the game sees it: initialise with the game's identifier,
// ask whether a video is ready, show a placement and hear once how it ended. A phone build plugs
// a real ad network in behind this interface (SetCurrent before the game boots); a desktop build
// has none, so LocalAdService (local_ad_service.h) stands in with the game's own sample video.
//
// Placements: the empty name is the service's default placement (plain ads, the readiness
// test); a rewarded video names its own placement.
//
// Results reach the callback on the game's thread, exactly once per Show: Finished when the
// video ran to its end, Skipped when the viewer closed it early, Failed when it could not be
// shown (not initialised, another video already showing, switched off). A Show that fails calls
// back before it returns.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Canvas;

enum class ShowResult { Failed, Skipped, Finished };

std::string_view ToString(ShowResult result);

class AdService {
  public:
    using ResultCallback = std::function<void(ShowResult)>;

    virtual ~AdService() = default;

    // Starts the service for `gameId`; an empty identifier leaves it uninitialised.
    virtual void Initialize(const std::string& gameId) = 0;
    virtual bool isInitialized() const = 0;
    // A video of `placement` could be shown now.
    virtual bool IsReady(std::string_view placement = {}) const = 0;
    virtual void Show(std::string_view placement, ResultCallback onResult) = 0;
    // A video is on the screen now.
    virtual bool isShowing() const = 0;

    // The device's back key while a video shows; true when the service took it (a local
    // video closes). A network that owns the back key itself leaves the default.
    virtual bool HandleBackKey() { return false; }
    // The service's own layer on the game's canvas stack, when it draws there (keyboard and pad
    // focus then goes to its buttons); none for a service that draws natively.
    virtual Canvas* overlayCanvas() const { return nullptr; }

    // The service the game uses; none until one is plugged in. Not owned.
    static AdService* Current();
    static void SetCurrent(AdService* service);
};

}  // namespace engine
