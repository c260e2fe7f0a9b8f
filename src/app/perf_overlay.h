#pragma once
// The performance overlay of a window (F3): frame time (mean and worst over the last second),
// draw calls, sprites drawn, copies, triangles, pixels, memory and the renderer in use, top left
// above everything. Built on first show; refreshed a few times a second while shown.
#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class PerfMonitor;
class RenderDevice;
class Runtime;
class Text;
}  // namespace engine

namespace auraduel::app {

class PerfOverlay {
  public:
    PerfOverlay(engine::Runtime& runtime, const engine::RenderDevice& device);

    bool visible() const;
    void SetVisible(bool visible);
    void Toggle() { SetVisible(!visible()); }
    // After a frame: the numbers of `perf` (every tenth call while shown).
    void Update(const engine::PerfMonitor& perf);

  private:
    void Build();

    engine::Runtime& runtime_;
    const engine::RenderDevice& device_;
    engine::GameObject* overlay_ = nullptr;
    engine::Text* text_ = nullptr;
    std::string line_;
    uint64_t updates_ = 0;
};

}  // namespace auraduel::app
