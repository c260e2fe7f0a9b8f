/*
 * Holds the one rewarded video service in use and swaps it on request.
 */
#include "services/rewarded_video.h"

namespace auraduel {
namespace {

std::shared_ptr<RewardedVideo>& Slot() {
    // Created on the first call, so it exists however early Current or Install is used.
    static std::shared_ptr<RewardedVideo> video = std::make_shared<StandInVideo>();
    return video;
}

}  // namespace

RewardedVideo& RewardedVideo::Current() {
    return *Slot();
}

bool RewardedVideo::UsingStandIn() {
    return dynamic_cast<StandInVideo*>(Slot().get()) != nullptr;
}

void RewardedVideo::Install(std::shared_ptr<RewardedVideo> video) {
    Slot() = video ? std::move(video) : std::make_shared<StandInVideo>();
}

}  // namespace auraduel
