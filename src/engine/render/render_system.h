#pragma once
// Draws the frame in the Render phase of the runtime: every camera of the runtime in ascending
// depth, each drawing every active, enabled SpriteRenderer on a layer it sees, then the overlays
// (the UI canvas) in ascending order.
//
// Draw order within a camera: sorting layer, then sorting order, then depth z (farther first),
// then creation order. The order is total, so frames are repeatable.
//
// When to draw: the window backend draws every frame. The headless backend draws only when a
// screenshot was asked for (RequestScreenshot) or `SetRenderEveryFrame(true)` says so, since a
// headless battle has nobody looking. RenderNow() draws at once either way.
//
// Once every texture is uploaded and the buffers have grown to the scene's size, a frame
// allocates nothing.
//
//   engine::RenderSystem render(runtime, *device);   // adds itself to the runtime
//   render.RequestScreenshot("frame100.png");        // saved at the end of this frame's Render
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/render_device.h"

namespace engine {

class Camera;
class SpriteRenderer;

// Something drawn after the cameras, in design pixels (the UI).
class RenderOverlay {
  public:
    virtual ~RenderOverlay() = default;
    virtual void DrawOverlay(RenderDevice& device) = 0;
};

class RenderSystem final : public FrameSystem {
  public:
    RenderSystem(Runtime& runtime, RenderDevice& device);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    RenderDevice& device() { return device_; }

    bool renderEveryFrame() const { return renderEveryFrame_; }
    void SetRenderEveryFrame(bool every) { renderEveryFrame_ = every; }
    // Colour of the picture where no camera clears it.
    void SetFallbackClearColor(Color c) { fallbackClear_ = c; }

    // Draws this frame (at the Render phase) and saves it as PNG; failures are logged.
    void RequestScreenshot(std::filesystem::path path);
    // Every screenshot taken so far, in the order taken, and whether its file was written; a
    // caller that promised the files (the command line) reports the ones that were not.
    struct ScreenshotResult {
        std::filesystem::path path;
        bool saved = false;
    };
    const std::vector<ScreenshotResult>& screenshotResults() const { return screenshotResults_; }
    // Draws the frame now: BeginFrame, cameras, overlays. With `present` the window shows it
    // (EndFrame); without, the picture stays for ReadPixels.
    void RenderNow(bool present = true);

    // Overlays draw in ascending `order`, equal orders in the order added.
    void AddOverlay(RenderOverlay* overlay, int order = 0);
    void RemoveOverlay(RenderOverlay* overlay);

    // Frames drawn so far and renderers drawn in the last one (tests, tools).
    uint64_t framesRendered() const { return framesRendered_; }
    int lastDrawnRenderers() const { return lastDrawn_; }

    // The renderers `camera` would draw, in draw order (tests, tools). Appends to `out`.
    void CollectDrawList(const Camera& camera, std::vector<const SpriteRenderer*>& out);

    void Render() override;

  private:
    struct DrawItem {
        int layer;
        int order;
        float z;
        uint64_t creation;
        SpriteRenderer* renderer;
    };
    struct OverlayEntry {
        RenderOverlay* overlay;
        int order;
        uint64_t added;
    };
    // The camera's projection for one frame.
    struct View {
        float camX, camY, camZ;
        float cs, sn;  // rotation that takes world offsets into the camera's axes
        float halfW, halfH;
        bool orthographic;
        float orthoK;   // pixels per unit (orthographic)
        float tanHalf;  // tan(fov / 2) (perspective)
        float nearClip, farClip;
    };
    // Textures made from others: hue-shifted copies and white silhouettes for outlines.
    struct Derived {
        std::weak_ptr<const Texture> source;
        uint64_t sourceId;
        uint32_t version;
        int hue;  // -1: silhouette
        std::shared_ptr<Texture> made;
    };
    void GatherCameras();
    void GatherItems(const Camera& camera);
    void DrawCamera(const Camera& camera);
    void DrawRenderer(const View& view, SpriteRenderer& renderer);
    // Queues the sprite's quad (cut into tiles where the texture wraps).
    void EmitSprite(const View& view, const Sprite& sprite, const Texture* texture, BlendMode blend,
                    const Affine2D& m, Vector2 shift, bool flipX, bool flipY, Rgba8 color,
                    Vector2 uvOffset, Vector2 uvScale);
    const Texture* DerivedTexture(const std::shared_ptr<const Texture>& source, int hue);
    void Flush();

    Runtime& runtime_;
    RenderDevice& device_;
    bool renderEveryFrame_;
    Color fallbackClear_ = Color::black();
    std::vector<std::filesystem::path> screenshots_;
    std::vector<ScreenshotResult> screenshotResults_;
    std::vector<OverlayEntry> overlays_;
    uint64_t overlaysAdded_ = 0;
    std::vector<Camera*> cameras_;
    std::vector<DrawItem> items_;
    // The batch being built: consecutive quads with the same texture and blend go in one call.
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;
    const Texture* batchTexture_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Alpha;
    std::vector<Derived> derived_;
    uint64_t framesRendered_ = 0;
    int lastDrawn_ = 0;
};

}  // namespace engine
