#include "app/screenshots.h"

#include "engine/render/render_system.h"

namespace auraduel::app {

void Screenshots::BeginFrame(int64_t frame) {
    for (const auto& [at, path] : shots_) {
        if (at == frame) render_.RequestScreenshot(path);  // drawn and saved in its Render phase
    }
}

}  // namespace auraduel::app
