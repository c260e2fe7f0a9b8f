#pragma once
// The rewarded video the game pays for (the daily reward): one question, whether a video can be
// shown now, and one request, show it and say how it ended. The game holds one service at a
// time (Install); the program starts with the stand-in below, and the ad manager puts its own
// rewarded video in its place unless another service was installed first (a test's). Whoever pays
// only pays on Finished: a video skipped before its end or one that could not be shown collects
// nothing.
//
// The answer may come at once, inside Show, or frames later; a caller that must not ask twice
// keeps its own guard until the answer has come.
#include <functional>
#include <memory>

namespace auraduel {

enum class VideoOutcome { Finished, Skipped, Failed };

class RewardedVideo {
  public:
    virtual ~RewardedVideo() = default;
    virtual bool IsReady() const = 0;
    // Shows a video and calls `done` once with how it ended.
    virtual void Show(std::function<void(VideoOutcome)> done) = 0;

    // The service in use (never none).
    static RewardedVideo& Current();
    // Replaces the service; none puts the stand-in back.
    static void Install(std::shared_ptr<RewardedVideo> video);
    // Whether the stand-in is in use (no service was installed).
    static bool UsingStandIn();
};

// The stand-in while the game has no video of its own to show: always ready, and every request
// ends at once as watched.
class StandInVideo : public RewardedVideo {
  public:
    bool IsReady() const override { return true; }
    void Show(std::function<void(VideoOutcome)> done) override {
        if (done) done(VideoOutcome::Finished);
    }
};

}  // namespace auraduel
