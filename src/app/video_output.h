#pragma once
// The picture: a window when one can be opened, else a headless canvas (screenshots of a
// headless run), and the renderer that draws the scenes into it every frame.
#include <memory>

namespace engine {
class RenderDevice;
class RenderSystem;
class Runtime;
}  // namespace engine

namespace auraduel::app {

class VideoOutput {
  public:
    // `window`: try a window first; without one (or when it fails) draw headless.
    VideoOutput(engine::Runtime& runtime, bool window);
    ~VideoOutput();
    VideoOutput(const VideoOutput&) = delete;
    VideoOutput& operator=(const VideoOutput&) = delete;

    bool windowed() const { return windowed_; }
    engine::RenderDevice& device() { return *device_; }
    engine::RenderSystem& render() { return *render_; }

  private:
    std::unique_ptr<engine::RenderDevice> device_;
    std::unique_ptr<engine::RenderSystem> render_;
    bool windowed_ = false;
};

}  // namespace auraduel::app
