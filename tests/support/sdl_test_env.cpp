// Every test program runs SDL on its dummy video and audio drivers and the software renderer
// (no display, no sound card; the other drivers keep memory in system libraries that the leak
// checker reports). Set before main; a value already in the environment wins.
#include <cstdlib>

namespace {
struct SdlTestEnvironment {
    SdlTestEnvironment() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
    }
} gSdlTestEnvironment;
}  // namespace
