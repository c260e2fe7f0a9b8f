#pragma once
// Collects the canvas's quads and hands them to the render device in as few draws as the
// textures allow: consecutive quads of the same texture go in one call. The buffers keep their
// size between frames, so a steady frame allocates nothing.
#include <vector>

#include "engine/core/color.h"
#include "engine/render/render_device.h"
#include "engine/render/sprite.h"

namespace engine {

class Texture;

class UIBatch {
  public:
    explicit UIBatch(RenderDevice* device = nullptr) : device_(device) {}
    void SetDevice(RenderDevice* device) { device_ = device; }
    RenderDevice* device() const { return device_; }

    // `screen` in device pixels; `uv` over the whole texture, (0, 0) top-left. A null texture
    // fills with the colour. Quads with nothing to show (zero alpha or area) are dropped.
    void AddQuad(const Texture* texture, const Rect& screen, const Rect& uv, Color color);
    // Draws what is queued.
    void Flush();
    int quadsThisFrame() const { return quads_; }
    void ResetCounters() { quads_ = 0; }

  private:
    RenderDevice* device_;
    const Texture* texture_ = nullptr;
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;
    int quads_ = 0;
};

}  // namespace engine
