#pragma once
// The drawing surface: a window (SDL backend) or an offscreen picture (headless backend).
//
// Both backends draw a frame into a target of the fixed design resolution (1280 × 720 by default)
// with the software-compatible SDL renderer; the window backend then scales that target into the
// window, letterboxed (pillarboxed) to keep its aspect. Pixel coordinates given to the device are
// design pixels with (0, 0) at the top-left corner and y going down.
//
// Two render paths (docs/render.md, "Choosing the path"): the software path draws with our own CPU
// rasteriser (software_raster.h) into a design-size picture in memory, the GPU path with an
// accelerated SDL renderer into a design-size target texture. The headless backend is always
// software; a window is GPU when SDL gives a hardware renderer and software otherwise (no
// renderer, SDL's own software renderer, or OpenGL on a CPU rasteriser).
//
//   auto device = engine::RenderDevice::Create({.backend = engine::RenderBackend::Headless});
//   device->BeginFrame(engine::Color::black());
//   device->DrawGeometry(texture.get(), vertices, 4, indices, 6, engine::BlendMode::Alpha);
//   device->SaveScreenshot("shot.png");   // any time after drawing, before the next BeginFrame
//   device->EndFrame();
//
// The headless backend needs no video driver, and its pictures are the same bytes on every run.
// Game thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace engine {

enum class RenderBackend { Window, Headless };

struct RenderDeviceSettings {
    RenderBackend backend = RenderBackend::Window;
    int designWidth = 1280;
    int designHeight = 720;
    // The window's size (0: the design size); headless, the size of the window its output
    // pass draws for (BeginOutputPass).
    int windowWidth = 0;
    int windowHeight = 0;
    std::string title = "Aura Duel";
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    // Window backend without vsync: EndFrame waits so frames are at least 1/rate apart (0: no
    // wait).
    int targetFrameRate = 0;
    // Window backend: take the software path even when a GPU is there (tests, screenshots that
    // must match the headless ones). Headless always uses it.
    bool softwareRenderer = false;
    Color letterboxColor = Color::black();
};

// A vertex in design pixels. Same layout as the renderer's own vertex, so arrays pass through
// without copying.
struct RenderVertex {
    Vector2 position;
    Rgba8 color{255, 255, 255, 255};  // multiplies the texture (the tint)
    Vector2 uv;                       // 0..1 over the whole texture, (0, 0) its top-left
};

// Where the design picture lands inside a window, in window pixels.
struct Letterbox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float scale = 1.0f;  // window pixels per design pixel
    constexpr bool operator==(const Letterbox&) const = default;
};

enum class RenderPath { Software, Gpu };

struct RenderStats {
    int drawCalls = 0;       // DrawGeometry submissions this frame
    int rects = 0;           // quads drawn as axis-aligned copies
    int triangles = 0;       // triangles rasterised (rotated or skewed quads, other geometry)
    int textureUploads = 0;  // textures (re)uploaded (GPU) or (re)examined (software) this frame
    int64_t pixels = 0;      // pixels written by the software path this frame (0 on the GPU)
    double waitSeconds = 0;  // EndFrame's wait for the frame's slot (pacing, vsync)
};

class RenderDevice {
  public:
    // None, with one log line (and `why`), when SDL cannot give the window or the renderer.
    static std::unique_ptr<RenderDevice> Create(const RenderDeviceSettings& settings = {},
                                                std::string* why = nullptr);
    // The most recently created device that is still alive, or null.
    static RenderDevice* Current();

    // The largest rectangle of the design aspect that fits the window, centred; integer pixels.
    static Letterbox ComputeLetterbox(int designWidth, int designHeight, int windowWidth,
                                      int windowHeight);

    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    RenderBackend backend() const { return settings_.backend; }
    bool headless() const { return settings_.backend == RenderBackend::Headless; }
    int designWidth() const { return settings_.designWidth; }
    int designHeight() const { return settings_.designHeight; }
    const RenderDeviceSettings& settings() const { return settings_; }
    virtual RenderPath path() const = 0;
    // What draws: "software" or the SDL renderer's name with the GL renderer's ("opengl: ...").
    const std::string& rendererName() const { return rendererName_; }

    // Window state (the headless backend reports its design size and ignores the setters).
    virtual void GetWindowSize(int& width, int& height) const = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual bool fullscreen() const = 0;
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
    virtual void SetVSync(bool vsync) = 0;
    Letterbox letterbox() const;
    // Window pixel (mouse, touch) to design pixel, through the letterbox; points in the bars map
    // outside 0..design size.
    Vector2 WindowToDesign(Vector2 windowPixel) const;
    Vector2 DesignToWindow(Vector2 designPixel) const;

    // A frame: BeginFrame clears the design target; draws go into it; EndFrame shows it (window)
    // or keeps it for read-back (both).
    virtual void BeginFrame(Color clearColor) = 0;
    virtual void Clear(Color clearColor) = 0;
    // Triangles of `texture` (none: plain colour). Indices may be null (vertices taken three by
    // three). Counts of zero draw nothing.
    virtual void DrawGeometry(const Texture* texture, const RenderVertex* vertices, int vertexCount,
                              const int* indices, int indexCount, BlendMode blend) = 0;
    void FillRect(const Rect& designRect, Color color, BlendMode blend = BlendMode::Alpha);
    // Limits drawing to a rectangle of design pixels; an empty rectangle lifts the limit.
    virtual void SetClipRect(const RectInt& designRect) = 0;
    virtual void EndFrame() = 0;

    // The output pass of a frame (the UI's, after the cameras): a window whose letterbox is not
    // the design size takes the rest of the frame's draws into a picture of the letterbox's own
    // size, the design picture scaled into it first, and the draws' design coordinates scaled by
    // outputScale(); so text and UI pictures are drawn at the pixels the player sees instead of
    // being shrunk (or blown up) with the whole picture. Coordinates given to the device stay
    // design pixels. The next BeginFrame ends it. At the design size nothing changes
    // (outputScale() 1).
    virtual void BeginOutputPass() {}
    // Output pixels per design pixel in the output pass, 1 outside it.
    float outputScale() const { return outputScale_; }

    // The design-size picture drawn since the last BeginFrame (call before the next one); after
    // an output pass, its picture brought back to the design size.
    virtual bool ReadPixels(Image& out) = 0;
    bool SaveScreenshot(const std::filesystem::path& path);

    // Frees every device copy of a texture (between scenes, say); each is uploaded again the
    // next time it is drawn. A destroyed Texture's copy is freed at once without this. The
    // software path keeps no copies (it reads the texture's own pixels); it only remembers which
    // textures it has seen, and of which version.
    virtual void ReleaseTextures() = 0;
    virtual size_t residentTextureCount() const = 0;
    // Bytes of pixel memory the device holds beside the textures' own: its frame buffers and
    // device copies of textures.
    virtual size_t deviceBytes() const = 0;

    const RenderStats& stats() const { return stats_; }

    // Called by ~Texture: every live device frees its copy of texture `id`.
    static void ForgetTextureEverywhere(uint64_t id);

  protected:
    virtual void ForgetTexture(uint64_t id) = 0;
    explicit RenderDevice(const RenderDeviceSettings& settings);
    RenderDeviceSettings settings_;
    RenderStats stats_;
    std::string rendererName_;
    float outputScale_ = 1.0f;
};

}  // namespace engine
