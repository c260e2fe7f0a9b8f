/*
 * Sleeps off what is left of each frame against a running deadline in performance-counter ticks.
 */
#include "app/frame_pacer.h"

#include <SDL.h>

namespace auraduel::app {

void FramePacer::EndFrame() {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t step =
        freq / static_cast<uint64_t>(framesPerSecond_ > 0 ? framesPerSecond_ : 45);
    const uint64_t now = SDL_GetPerformanceCounter();
    // Zero means nothing was paced yet; at 45 frames a second, five steps are about 111 ms.
    if (nextFrameTicks_ == 0 || now > nextFrameTicks_ + step * 5) nextFrameTicks_ = now;
    nextFrameTicks_ += step;
    if (nextFrameTicks_ > now) {
        SDL_Delay(static_cast<uint32_t>((nextFrameTicks_ - now) * 1000 / freq));
    }
}

}  // namespace auraduel::app
