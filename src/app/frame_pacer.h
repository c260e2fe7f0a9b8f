#pragma once
// Keeps a window's frames to the game's frame rate: the logic always steps 1/45 s, and the
// wall clock waits for it. Headless runs go as fast as they can.
#include <cstdint>

namespace auraduel::app {

class FramePacer {
  public:
    explicit FramePacer(int framesPerSecond) : framesPerSecond_(framesPerSecond) {}
    // After a frame ran: the wait until the next one is due. A frame that ran more than five
    // frames late starts the count afresh instead of hurrying to catch up.
    void EndFrame();

  private:
    int framesPerSecond_;
    uint64_t nextFrameTicks_ = 0;
};

}  // namespace auraduel::app
