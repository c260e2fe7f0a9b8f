/*
 * Opens a render device, windowed if asked for and possible and headless otherwise, and builds the
 * render system on it.
 */
#include "app/video_output.h"

#include <iostream>
#include <string>

#include "engine/core/runtime.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"

namespace auraduel::app {

VideoOutput::VideoOutput(engine::Runtime& runtime, bool window) {
    engine::RenderDeviceSettings rs;
    rs.targetFrameRate = runtime.clock().targetFrameRate;
    if (window) {
        std::string why;
        rs.backend = engine::RenderBackend::Window;
        device_ = engine::RenderDevice::Create(rs, &why);
        if (!device_) std::cout << "No window could be opened (" << why << "): running headless.\n";
    }
    // Reached when no window was wanted and also when opening one failed.
    if (!device_) {
        rs.backend = engine::RenderBackend::Headless;
        device_ = engine::RenderDevice::Create(rs);
    }
    // Asked of the device rather than copied from `window`, so a fall back to headless reads as
    // not windowed.
    windowed_ = device_ && !device_->headless();
    render_ = std::make_unique<engine::RenderSystem>(runtime, *device_);
}

VideoOutput::~VideoOutput() = default;

}  // namespace auraduel::app
