#pragma once
// The frame clock. Game logic reads time only from here, never from the wall clock.
#include <cstdint>

namespace engine {

struct FrameClock {
    double time = 0.0;              // seconds since the runtime started, advanced per frame
    float deltaTime = 0.0f;         // seconds of the current frame
    uint64_t frameCount = 0;        // frames begun so far; the first frame is 1
    int targetFrameRate = 45;       // frames per second the window loop aims for
    double fixedStep = 0.0;         // > 0: every frame lasts exactly this long (headless runs)
    double maximumDeltaTime = 0.1;  // longer real frames are clamped, so a stall does not jump
};

}  // namespace engine
