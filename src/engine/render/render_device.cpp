/*
 * Draws batches of coloured or textured triangles into a picture of a fixed design size and shows
 * it letterboxed in a window, through a CPU rasteriser or an accelerated SDL renderer.
 * RenderDevice::Create chooses the path from the settings, the environment and what SDL offers,
 * and turns to the software window when the GPU path reports a reason for it. A frame runs from
 * BeginFrame through the draws to EndFrame; BeginOutputPass may come between, after which draws
 * still given in design pixels land in a letterbox-sized copy, scaled by outputScale_. Both paths
 * read indexed geometry six indices at a time and send the groups AsRect recognises down a cheaper
 * rectangle route. Living devices stand in one list, so a texture can be forgotten on each of
 * them.
 */
#include "engine/render/render_device.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/software_raster.h"

namespace engine {

// The GPU path hands RenderVertex arrays to SDL_RenderGeometry through a reinterpret_cast, with no
// copy. Size and field offsets therefore have to agree; a field added to or moved in RenderVertex
// must stop the build here, not garble the drawing.
static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(RenderVertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(RenderVertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(RenderVertex, uv) == offsetof(SDL_Vertex, tex_coord));
static_assert(sizeof(Rgba8) == sizeof(SDL_Color));

namespace {

// Built on first use, so a device constructed during static initialisation still finds the list
// ready. The pointers are not owned: the base constructor adds one and the base destructor takes
// it out. No lock guards the list, so making, destroying and forgetting must not overlap between
// threads.
std::vector<RenderDevice*>& LiveDevices() {
    static std::vector<RenderDevice*> devices;
    return devices;
}

SDL_BlendMode ToSdl(BlendMode blend) {
    switch (blend) {
        case BlendMode::Alpha:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler can warn when a new blend mode is left out of it.
    return SDL_BLENDMODE_BLEND;
}

uint8_t Byte(float v) {
    // The clamp comes before the cast because a byte would wrap: 1.2 would give 306 and end as 50,
    // where it now gives 255. Rounding goes to the nearest step, so 0.5 becomes 127.5 and then
    // 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Rgba8 ToRgba(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// A quad of DrawGeometry that is an axis-aligned rectangle of one colour: corner (x0, y0) shows
// texture coordinate (u0, v0) and (x1, y1) shows (u1, v1) (0..1 over the texture).
struct QuadRect {
    float x0, y0, x1, y1;
    // These may run backwards (u0 > u1 or v0 > v1) when the quad shows its texture mirrored, while
    // x0 < x1 and y0 < y1 hold for whatever AsRect accepts.
    float u0, v0, u1, v1;
    Rgba8 color;
};

// Six indices are two triangles covering a rectangle when they use four vertices at its
// corners, share a diagonal, carry one colour and map texture coordinates linearly.
bool AsRect(const RenderVertex* v, int vertexCount, const int* idx, QuadRect& out) {
    // Collects the distinct vertices in order of first use: the indices 0, 1, 2, 0, 2, 3 give 0,
    // 1, 2, 3. Vertices are told apart by index and not by position, so a quad built from six
    // separate vertices is refused and drawn as two triangles.
    int unique[4];
    int count = 0;
    for (int k = 0; k < 6; ++k) {
        const int i = idx[k];
        if (i < 0 || i >= vertexCount) return false;
        bool seen = false;
        for (int j = 0; j < count; ++j) seen = seen || unique[j] == i;
        if (!seen) {
            if (count == 4) return false;
            unique[count++] = i;
        }
    }
    if (count != 4) return false;
    const RenderVertex& a = v[unique[0]];
    float xs[2] = {a.position.x, a.position.x}, ys[2] = {a.position.y, a.position.y};
    for (int k = 1; k < 4; ++k) {
        const Vector2 p = v[unique[k]].position;
        xs[0] = std::min(xs[0], p.x);
        xs[1] = std::max(xs[1], p.x);
        ys[0] = std::min(ys[0], p.y);
        ys[1] = std::max(ys[1], p.y);
    }
    // Written as negations so that a NaN fails as well as a rectangle without width or height. A
    // NaN in the first vertex stays in the extremes and stops here; one in a later vertex matches
    // neither edge in the loop below.
    if (!(xs[0] < xs[1]) || !(ys[0] < ys[1])) return false;
    float us[2] = {0, 0}, vs[2] = {0, 0};
    bool corner[4] = {false, false, false, false};
    for (int k = 0; k < 4; ++k) {
        const RenderVertex& q = v[unique[k]];
        if (!(q.color == a.color)) return false;
        // Exact comparison is right here: the extremes are copies of vertex coordinates, so a true
        // corner matches to the bit and a slightly rotated quad yields -1. The slot cy * 2 + cx
        // numbers the corners, (x1, y0) being 1 and (x0, y1) being 2. A slot taken twice is
        // refused, which leaves one vertex for each corner.
        const int cx = q.position.x == xs[0] ? 0 : q.position.x == xs[1] ? 1 : -1;
        const int cy = q.position.y == ys[0] ? 0 : q.position.y == ys[1] ? 1 : -1;
        if (cx < 0 || cy < 0 || corner[cy * 2 + cx]) return false;
        corner[cy * 2 + cx] = true;
        // Two vertices share each column and each row, so the later one overwrites the earlier.
        // The next loop compares all four with what was kept, and a sheared or rotated texture
        // mapping fails there.
        us[cx] = q.uv.x;
        vs[cy] = q.uv.y;
    }
    // Texture coordinates vary along one axis each, and the triangles meet on a diagonal.
    for (int k = 0; k < 4; ++k) {
        const RenderVertex& q = v[unique[k]];
        const int cx = q.position.x == xs[0] ? 0 : 1, cy = q.position.y == ys[0] ? 0 : 1;
        if (q.uv.x != us[cx] || q.uv.y != vs[cy]) return false;
    }
    // The vertex only the first triangle uses and the one only the second uses are opposite.
    auto onlyIn = [&](const int* tri, const int* other) {
        for (int k = 0; k < 3; ++k)
            if (tri[k] != other[0] && tri[k] != other[1] && tri[k] != other[2]) return tri[k];
        return -1;
    };
    // For 0, 1, 2 and 0, 2, 3 this finds p = 1 and q = 3.
    const int p = onlyIn(idx, idx + 3), q = onlyIn(idx + 3, idx);
    if (p < 0 || q < 0) return false;
    // Vertices that share an x or a y are neighbouring corners: the two triangles would then
    // overlap in one part and leave another uncovered, which a filled rectangle would not
    // reproduce.
    if (v[p].position.x == v[q].position.x || v[p].position.y == v[q].position.y) return false;
    out = {xs[0], ys[0], xs[1], ys[1], us[0], vs[0], us[1], vs[1], a.color};
    return true;
}

// ----------------------------------------------------------------------------------------
// The software path: our rasteriser into a design-size picture in memory.

class SoftwareDevice : public RenderDevice {
  public:
    explicit SoftwareDevice(const RenderDeviceSettings& s)
        : RenderDevice(s), frame_(s.designWidth, s.designHeight) {
        // The raster is given frame_'s own pixels, with a row stride equal to the width. frame_
        // must therefore keep its storage for the device's life; the window device's SDL surface
        // points at the same memory.
        raster_.SetTarget(frame_.data(), frame_.width(), frame_.height(), frame_.width());
        rendererName_ = "software";
    }

    RenderPath path() const override { return RenderPath::Software; }

    // Like SDL_RenderClear: the whole picture, whatever the clip.
    // The frame's clear waits for the first draw (SoftwareRaster::ClearLater): most often the
    // stage's opaque sky covers it.
    void Clear(Color c) override {
        if (!outputPass_) {
            raster_.ClearLater(ToRgba(c));
            return;
        }
        // The output picture is filled at once, not left waiting. Its rows lie end to end (the
        // stride handed to SetTarget is the width), so one run over width * height pixels covers
        // it.
        std::fill(output_.data(),
                  output_.data() +
                      static_cast<size_t>(output_.width()) * static_cast<size_t>(output_.height()),
                  ToRgba(c));
    }

    void DrawGeometry(const Texture* texture, const RenderVertex* vertices, int vertexCount,
                      const int* indices, int indexCount, BlendMode blend) override {
        if (!vertices || vertexCount <= 0) return;
        // A null index list means that consecutive vertices form the triangles. A list with a
        // count of zero is a different case: it draws nothing and returns before it is counted as
        // a draw call.
        if (indices && indexCount <= 0) return;
        if (outputPass_) {
            // Design pixels to output pixels (a kept buffer: nothing allocated once warmed).
            scaled_.assign(vertices, vertices + vertexCount);
            // The caller's vertices are const and stay in design pixels, so the scaling works on a
            // copy; at a scale of 1.5, x = 100 lands on 150. Equal coordinates stay equal after
            // the multiplication, so AsRect still recognises the same rectangles. Texture
            // coordinates are fractions of the texture and need no change.
            for (RenderVertex& v : scaled_) v.position = v.position * outputScale_;
            vertices = scaled_.data();
        }
        const Image* image = nullptr;
        if (texture) {
            image = Prepare(*texture);
            if (!image) return;
        }
        // Vertices carry texture coordinates from 0 to 1, while the raster is given texels: u =
        // 0.5 on an image 64 wide becomes 32. Without a texture the factor 1 passes them through.
        const float tw = image ? static_cast<float>(image->width()) : 1.0f;
        const float th = image ? static_cast<float>(image->height()) : 1.0f;
        const bool smooth = texture && texture->filter() == TextureFilter::Linear;
        // Mixes texture id and version, so a texture whose version changes gets a different key
        // from before. Rectangles without a texture pass 0.
        const uint64_t cacheKey =
            texture ? (texture->id() * 0x9E3779B97F4A7C15ull) ^ texture->version() ^ 1 : 0;
        auto triangle = [&](int i0, int i1, int i2) {
            // A bad index costs only its own triangle: the rest of the batch is still drawn, and
            // the skipped one is not counted.
            if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount ||
                i2 >= vertexCount)
                return;
            auto sv = [&](const RenderVertex& r) {
                return SoftwareRaster::Vertex{r.position.x, r.position.y, r.uv.x * tw, r.uv.y * th,
                                              r.color};
            };
            raster_.DrawTriangle(image, sv(vertices[i0]), sv(vertices[i1]), sv(vertices[i2]),
                                 blend);
            ++stats_.triangles;
        };
        if (indices) {
            int g = 0;
            // Groups are taken by position, not searched for: 15 indices make two groups of six
            // and one single triangle, and one or two left over at the end are dropped. A lone
            // triangle placed before a run of quads shifts them off the grid of six, and they all
            // go the slower way as triangles. The order of drawing is the order of the indices
            // either way.
            for (; g + 6 <= indexCount; g += 6) {
                QuadRect r;
                if (AsRect(vertices, vertexCount, indices + g, r)) {
                    raster_.DrawRect(image, r.x0, r.y0, r.x1, r.y1, r.u0 * tw, r.v0 * th, r.u1 * tw,
                                     r.v1 * th, r.color, blend, smooth, cacheKey);
                    ++stats_.rects;
                    continue;
                }
                triangle(indices[g], indices[g + 1], indices[g + 2]);
                triangle(indices[g + 3], indices[g + 4], indices[g + 5]);
            }
            for (; g + 3 <= indexCount; g += 3)
                triangle(indices[g], indices[g + 1], indices[g + 2]);
        } else {
            for (int g = 0; g + 3 <= vertexCount; g += 3) triangle(g, g + 1, g + 2);
        }
        ++stats_.drawCalls;
        // Assigned, not added: the raster keeps its own running count, which BeginSoftwareFrame
        // resets.
        stats_.pixels = raster_.pixelsTouched();
    }

    void SetClipRect(const RectInt& r) override {
        if (!outputPass_ || r.width <= 0 || r.height <= 0) {
            raster_.SetClip(r);
            return;
        }
        // Scales the edges, not the size, so that neighbouring clips still meet after rounding. At
        // a scale of 1.5 a clip at x = 1 of width 1 covers 2 to 3, and the next one at x = 2
        // covers 3 to 5. A clip that would round to nothing keeps one pixel, since an empty
        // rectangle has a meaning of its own and is passed on unscaled above.
        const auto at = [&](int v) { return static_cast<int>(std::lround(v * outputScale_)); };
        const int x0 = at(r.x), y0 = at(r.y);
        raster_.SetClip(
            {x0, y0, std::max(1, at(r.x + r.width) - x0), std::max(1, at(r.y + r.height) - y0)});
    }

    bool ReadPixels(Image& out) override {
        if (out.width() != frame_.width() || out.height() != frame_.height())
            out = Image(frame_.width(), frame_.height());
        // A clear may still be waiting in the raster; without this the copy would show old pixels
        // wherever nothing was drawn.
        raster_.Settle();
        if (outputPass_) {
            // The caller gets the design size in either case. During an output pass the larger or
            // smaller picture is sampled back, since it alone holds what was drawn after the pass
            // began.
            ScaleNearest(output_, out);
            return true;
        }
        std::copy(frame_.data(),
                  frame_.data() + static_cast<size_t>(frame_.width()) * frame_.height(),
                  out.data());
        return true;
    }

    // No pixels are held here, only the versions seen, so clearing makes the next use of each
    // texture count as an upload again.
    void ReleaseTextures() override { seen_.clear(); }
    size_t residentTextureCount() const override { return seen_.size(); }
    size_t deviceBytes() const override {
        return static_cast<size_t>(frame_.width()) * frame_.height() * sizeof(Rgba8);
    }

  protected:
    void ForgetTexture(uint64_t id) override { seen_.erase(id); }

    void BeginSoftwareFrame(Color clearColor) {
        // The output pass ends before anything else: Clear looks at outputPass_ to choose its way,
        // and the raster has to point at frame_ again before it is told of the new clear. output_
        // keeps its memory for the next frame.
        if (outputPass_) {
            outputPass_ = false;
            outputScale_ = 1.0f;
            raster_.SetTarget(frame_.data(), frame_.width(), frame_.height(), frame_.width());
        }
        stats_ = {};
        raster_.ResetCounters();
        raster_.NewFrame();
        raster_.SetClip({});
        Clear(clearColor);
    }

    // Before the picture is read outside the raster (shown, copied).
    void Settle() { raster_.Settle(); }
    const Image& frame() const { return frame_; }
    // What the window shows: the output pass's picture when there was one.
    const Image& shown() const { return outputPass_ ? output_ : frame_; }

    // The output pass into a picture of `width` x `height` (the letterbox).
    void StartOutputPass(int width, int height) {
        // A second call within a frame does nothing; copying the design picture again would wipe
        // out what the pass has drawn.
        if (outputPass_ || width <= 0 || height <= 0) return;
        if (output_.width() != width || output_.height() != height) output_ = Image(width, height);
        // The copy below reads frame_ directly, so a clear that is still waiting has to be carried
        // out first.
        raster_.Settle();
        ScaleNearest(frame_, output_);
        raster_.SetTarget(output_.data(), width, height, width);
        raster_.SetClip({});
        // One factor serves both axes, because ComputeLetterbox keeps the aspect ratio to within a
        // pixel's rounding. A design width of 1280 shown 1920 wide gives 1.5.
        outputScale_ = static_cast<float>(width) / static_cast<float>(frame_.width());
        outputPass_ = true;
    }

  private:
    // Nearest to each pixel's centre, like the window's own scaling.
    void ScaleNearest(const Image& from, Image& to) {
        // The source column for each target column is worked out once and reused for each row.
        // Sampling at x + 0.5 takes the pixel under the target's centre: four columns shrunk to
        // two read columns 1 and 3. The min keeps float rounding at the right edge from reaching
        // past the last column.
        columns_.resize(static_cast<size_t>(to.width()));
        for (int x = 0; x < to.width(); ++x)
            columns_[static_cast<size_t>(x)] = std::min(
                from.width() - 1,
                static_cast<int>((x + 0.5f) * from.width() / static_cast<float>(to.width())));
        for (int y = 0; y < to.height(); ++y) {
            const int sy = std::min(
                from.height() - 1,
                static_cast<int>((y + 0.5f) * from.height() / static_cast<float>(to.height())));
            const Rgba8* src = from.Row(sy);
            Rgba8* dst = to.Row(y);
            for (int x = 0; x < to.width(); ++x) dst[x] = src[columns_[static_cast<size_t>(x)]];
        }
    }

    // The texture's own pixels; a new texture or a new version counts as an upload.
    const Image* Prepare(const Texture& texture) {
        if (texture.image().empty()) return nullptr;
        auto [it, added] = seen_.try_emplace(texture.id(), texture.version());
        // try_emplace leaves an existing entry alone, so it->second still holds the version seen
        // last and can be compared with the present one.
        if (added || it->second != texture.version()) {
            it->second = texture.version();
            ++stats_.textureUploads;
        }
        return &texture.image();
    }

    Image frame_;
    Image output_;  // the output pass's picture
    bool outputPass_ = false;
    std::vector<RenderVertex> scaled_;
    std::vector<int> columns_;
    SoftwareRaster raster_;
    std::unordered_map<uint64_t, uint32_t> seen_;  // texture id -> version
};

// No window, no video driver: the picture stays in memory for read-back and screenshots.
class HeadlessDevice final : public SoftwareDevice {
  public:
    explicit HeadlessDevice(const RenderDeviceSettings& s) : SoftwareDevice(s) {}
    bool Open(std::string&) { return true; }
    // Reports the design size even when the settings name another window, so letterbox() has scale
    // 1 and no bars, and window and design coordinates are the same.
    void GetWindowSize(int& w, int& h) const override {
        w = designWidth();
        h = designHeight();
    }
    void SetFullscreen(bool) override {}
    bool fullscreen() const override { return false; }
    void SetVSync(bool) override {}
    void BeginFrame(Color clearColor) override { BeginSoftwareFrame(clearColor); }
    // The window size of the settings stands for the window a picture is made for: the output
    // pass of a smaller or larger one (what that window would show, read back at design size).
    void BeginOutputPass() override {
        if (settings_.windowWidth <= 0 || settings_.windowHeight <= 0) return;
        const Letterbox box = ComputeLetterbox(designWidth(), designHeight(), settings_.windowWidth,
                                               settings_.windowHeight);
        // No pass is needed when the picture would be shown pixel for pixel: a 1280x720 design in
        // a 1280x800 window only gains bars, while 1920x1080 asks for a pass of that size.
        if (box.width == designWidth() && box.height == designHeight()) return;
        StartOutputPass(box.width, box.height);
    }
    // The frame is whole once ended, its clear done if nothing covered it.
    void EndFrame() override { Settle(); }
};

// Holds a window to its frame rate when nothing else does (no vsync). It sleeps and never spins:
// waking up to a millisecond late costs nothing, while spinning on the clock for the last
// milliseconds cost a tenth of a core.
class FramePacer {
  public:
    void Reset() { last_ = SDL_GetPerformanceCounter(); }
    // Returns the seconds waited.
    double Wait(int rate) {
        if (rate <= 0) return 0;
        const Uint64 start = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        // What remains of the frame's period, counted from the end of the previous wait. At a rate
        // of 60 with 10 ms of work, 16.67 - 10 leaves 6.67 ms and the sleep is 6 ms, the fraction
        // being cut off. A frame that overran gives a negative value and does not sleep.
        const double left = 1.0 / rate - static_cast<double>(start - last_) / freq;
        if (left >= 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
        // Taken afresh after the sleep, so lateness is not carried over: a long frame is not
        // followed by a burst of short ones making up for it.
        last_ = SDL_GetPerformanceCounter();
        return static_cast<double>(last_ - start) / freq;
    }

  private:
    Uint64 last_ = 0;
};

// The SDL window both window paths draw into, with the video subsystem it holds.
class SdlWindow {
  public:
    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    // Also cleans up after an Open that stopped halfway, which is why each step is checked. The
    // window goes before the subsystem it belongs to. SDL counts the users of a subsystem, so the
    // quit must happen only when this object's own init succeeded.
    ~SdlWindow() {
        if (window_) SDL_DestroyWindow(window_);
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool Open(const RenderDeviceSettings& s, std::string& why) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = std::string("no video: ") + SDL_GetError();
            return false;
        }
        videoUp_ = true;
        Uint32 flags = SDL_WINDOW_SHOWN;
        if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        int w = s.windowWidth > 0 ? s.windowWidth : std::max(s.designWidth, 1);
        int h = s.windowHeight > 0 ? s.windowHeight : std::max(s.designHeight, 1);
        // A window larger than the screen would be cut off: the largest of its aspect that fits.
        SDL_Rect usable{};
        // Asking for 1920x1080 where 1366x728 is usable gives a scale of 728 / 1080 and a window
        // of 1294x728. If the display cannot be queried, the requested size stands.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
            (usable.w < w || usable.h < h)) {
            const Letterbox fit = RenderDevice::ComputeLetterbox(w, h, usable.w, usable.h);
            w = std::max(fit.width, 1);
            h = std::max(fit.height, 1);
        }
        window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   w, h, flags);
        if (!window_) {
            why = std::string("no window: ") + SDL_GetError();
            return false;
        }
        return true;
    }
    SDL_Window* get() const { return window_; }
    void Size(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }
    // False (logged) when the system refuses.
    bool SetFullscreen(bool on) {
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::Warning(std::string("RenderDevice: fullscreen switch refused: ") + SDL_GetError());
            return false;
        }
        return true;
    }

  private:
    SDL_Window* window_ = nullptr;
    bool videoUp_ = false;
};

// A window shown through its window surface (shared memory with the X server, a DIB, ...): the
// software picture is scaled into it with the letterbox, and nothing else touches the pixels.
class SoftwareWindowDevice final : public SoftwareDevice {
  public:
    explicit SoftwareWindowDevice(const RenderDeviceSettings& s) : SoftwareDevice(s) {}
    ~SoftwareWindowDevice() override {
        // SDL does not own the pixels of a surface made from existing memory, so this frees the
        // wrapper only. The pixels belong to frame_ in the base class, which is still alive at
        // this point.
        if (frameSurface_) SDL_FreeSurface(frameSurface_);
    }

    bool Open(std::string& why, const std::string& reason) {
        // Without this SDL would put the window surface on a renderer of its own (OpenGL on a
        // CPU rasteriser, the very thing this path avoids).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!window_.Open(settings_, why)) return false;
        if (!SDL_GetWindowSurface(window_.get())) {
            why = std::string("no window surface: ") + SDL_GetError();
            return false;
        }
        // A view of frame_, not a copy, so it follows each frame without being refreshed. The
        // const_cast is there because SDL takes a plain pointer; Present only reads through it.
        // Failure is not an error here: Present makes a temporary surface when this one is null.
        frameSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<Rgba8*>(frame().data()), designWidth(), designHeight(), 32,
            designWidth() * 4, SDL_PIXELFORMAT_RGBA32);
        rendererName_ = "software (" + reason + ")";
        pacer_.Reset();
        return true;
    }

    void GetWindowSize(int& w, int& h) const override { window_.Size(w, h); }
    void SetFullscreen(bool on) override {
        // The setting follows the window only when the switch succeeded, so fullscreen() goes on
        // telling the actual state after a refusal.
        if (window_.SetFullscreen(on)) settings_.fullscreen = on;
    }
    bool fullscreen() const override { return settings_.fullscreen; }
    // A window surface has no vsync: frames are paced to the target rate instead.
    void SetVSync(bool on) override { settings_.vsync = on; }

    void BeginFrame(Color clearColor) override { BeginSoftwareFrame(clearColor); }

    void BeginOutputPass() override {
        // The surface is fetched again for each pass because its size follows the window's.
        // Without one the frame carries on in the design picture.
        SDL_Surface* out = SDL_GetWindowSurface(window_.get());
        if (!out) return;
        const Letterbox box = ComputeLetterbox(designWidth(), designHeight(), out->w, out->h);
        if (box.width == designWidth() && box.height == designHeight()) return;
        StartOutputPass(box.width, box.height);
    }

    void EndFrame() override {
        SDL_Surface* out = SDL_GetWindowSurface(window_.get());  // a new one after a resize
        // Settling comes before Present reads the pixels. The wait sits between the scaling and
        // the update, so the finished picture appears at the paced moment and the scaling time
        // counts as work. With no surface the wait still happens, which keeps the caller's loop
        // from running free.
        Settle();
        if (out) Present(out);
        stats_.waitSeconds = pacer_.Wait(settings_.targetFrameRate);
        if (out) SDL_UpdateWindowSurface(window_.get());
    }

    size_t deviceBytes() const override {
        size_t bytes = SoftwareDevice::deviceBytes();
        if (SDL_Surface* s = SDL_GetWindowSurface(window_.get()))
            bytes += static_cast<size_t>(s->pitch) * s->h;
        return bytes;
    }

  private:
    void Present(SDL_Surface* out) {
        const Letterbox box = ComputeLetterbox(designWidth(), designHeight(), out->w, out->h);
        const Color bars = settings_.letterboxColor;
        const Uint32 barColor =
            SDL_MapRGBA(out->format, Byte(bars.r), Byte(bars.g), Byte(bars.b), 255);
        // Top, bottom, left and right of the picture. A 1280x720 design in a 1280x800 window has
        // box.y = 40, so the first two are 40 high and the side ones have no width and are
        // skipped. Only the bars are filled, as the picture overwrites the rest.
        const SDL_Rect barRects[4] = {
            {0, 0, out->w, box.y},
            {0, box.y + box.height, out->w, out->h - box.y - box.height},
            {0, box.y, box.x, box.height},
            {box.x + box.width, box.y, out->w - box.x - box.width, box.height}};
        for (const SDL_Rect& r : barRects)
            if (r.w > 0 && r.h > 0) SDL_FillRect(out, &r, barColor);
        if (box.width <= 0 || box.height <= 0) return;
        const SDL_PixelFormat* f = out->format;
        const Image& src = shown();
        const int sw = src.width(), sh = src.height();
        // The slower way through SDL's own blit, for surfaces that are not 32-bit or when the
        // frame's surface could not be made.
        if (f->BytesPerPixel != 4 || !frameSurface_) {
            SDL_Rect dst{box.x, box.y, box.width, box.height};
            SDL_Surface* from = frameSurface_;
            // frameSurface_ sees only the design picture. When the output pass made another, that
            // one is wrapped for this call and freed below.
            if (&src != &frame() || !from)
                from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba8*>(src.data()), sw, sh,
                                                          32, sw * 4, SDL_PIXELFORMAT_RGBA32);
            if (!from) return;
            // Alpha left in the picture must not mix it with the surface's old contents, so the
            // pixels are copied as they are.
            SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
            SDL_BlitScaled(from, nullptr, out, &dst);
            if (from != frameSurface_) SDL_FreeSurface(from);
            return;
        }
        // 32-bit window surfaces (all the common ones): one pass that scales and reorders the
        // channels, nearest to the pixel centre.
        if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return;
        columns_.resize(static_cast<size_t>(box.width));
        for (int x = 0; x < box.width; ++x)
            columns_[static_cast<size_t>(x)] =
                std::min(sw - 1, static_cast<int>((x + 0.5f) * sw / static_cast<float>(box.width)));
        const Uint32 alpha = f->Amask;
        const unsigned rs = f->Rshift, gs = f->Gshift, bs = f->Bshift;
        // With equal widths each column maps to itself and the lookup is skipped. A picture from
        // an output pass of this size takes this way.
        const bool same = box.width == sw;
        for (int y = 0; y < box.height; ++y) {
            const int sy = std::min(
                sh - 1, static_cast<int>((y + 0.5f) * sh / static_cast<float>(box.height)));
            const Uint32* src_row = reinterpret_cast<const Uint32*>(src.Row(sy));
            // The pitch is in bytes and may exceed width * 4, so the row is found with byte
            // arithmetic before the cast; box.x is added after it and so counts pixels.
            Uint32* dst =
                reinterpret_cast<Uint32*>(static_cast<uint8_t*>(out->pixels) +
                                          static_cast<ptrdiff_t>(box.y + y) * out->pitch) +
                box.x;
            // Our pixels are R, G, B, A bytes: a little-endian word with red lowest.
            auto convert = [=](Uint32 p) {
                // Bytes 10, 20, 30 (hex) are read as the word ..302010; for a surface with shifts
                // 16, 8 and 0 they become 102030. The picture's own alpha is dropped and the
                // surface's alpha bits are all set, so the window is opaque; a format without
                // alpha has a mask of 0.
                return ((p & 0xFFu) << rs) | (((p >> 8) & 0xFFu) << gs) |
                       (((p >> 16) & 0xFFu) << bs) | alpha;
            };
            if (same) {
                for (int x = 0; x < box.width; ++x) dst[x] = convert(src_row[x]);  // vectorises
            } else {
                for (int x = 0; x < box.width; ++x)
                    dst[x] = convert(src_row[columns_[static_cast<size_t>(x)]]);
            }
        }
        if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    }

    SdlWindow window_;
    SDL_Surface* frameSurface_ = nullptr;  // the frame's pixels seen as an SDL surface
    FramePacer pacer_;
    std::vector<int> columns_;
};

// ----------------------------------------------------------------------------------------
// The GPU path: an accelerated SDL renderer drawing into a design-size target texture.

// True when an OpenGL renderer is drawn by the CPU (Mesa's llvmpipe or softpipe, a generic
// software GL): it is far slower than our own software path and uses several cores for it.
bool IsCpuGl(std::string& glName) {
    using GetStringFn = const unsigned char* (*)(unsigned int);
    // Looked up at run time, so nothing has to link against OpenGL. It needs a current context,
    // which the renderer has made by the time Open calls this. When the name cannot be had the
    // answer is false, and the renderer is kept as a GPU one.
    auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (!name) return false;
    glName = reinterpret_cast<const char*>(name);
    std::string lower = glName;
    // The names below are in lower case. The cast to unsigned char is needed because tolower is
    // undefined for negative values, which a plain char may hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* cpu : {"llvmpipe", "softpipe", "software", "swrast", "lavapipe"})
        if (lower.find(cpu) != std::string::npos) return true;
    return false;
}

class GpuWindowDevice final : public RenderDevice {
  public:
    explicit GpuWindowDevice(const RenderDeviceSettings& s) : RenderDevice(s) {}
    ~GpuWindowDevice() override {
        // Textures go before the renderer, because destroying the renderer frees its textures and
        // would leave these pointers dangling. The window follows last, as a member.
        DestroyTextures();
        if (output_) SDL_DestroyTexture(output_);
        if (target_) SDL_DestroyTexture(target_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
    }

    RenderPath path() const override { return RenderPath::Gpu; }

    // False with `softwareWhy` set when the renderer SDL gives draws on the CPU anyway: the
    // caller then opens the software path instead.
    bool Open(std::string& why, std::string& softwareWhy, bool keepCpuGl) {
        // The two strings lead to different ends in Create. Failing with only `why` set, as here
        // or for the render target, is final; failing with `softwareWhy` set opens the software
        // window instead. A missing window would stop that one as well.
        if (!window_.Open(settings_, why)) return false;
        Uint32 rflags = SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_ACCELERATED;
        if (settings_.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
        renderer_ = SDL_CreateRenderer(window_.get(), -1, rflags);
        if (!renderer_) {
            softwareWhy = std::string("no accelerated renderer: ") + SDL_GetError();
            return false;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        rendererName_ = info.name ? info.name : "?";
        // Asking for an accelerated renderer does not settle what came back, since a driver hint
        // can name another, so both the flag and the name are read.
        if ((info.flags & SDL_RENDERER_SOFTWARE) || rendererName_ == "software") {
            softwareWhy = "SDL offers only its software renderer";
            return false;
        }
        std::string glName;
        // A prefix test, so it holds for the OpenGL ES drivers too. The GL name is appended to
        // rendererName_ even when the renderer is kept, which puts it in the log line Create
        // writes.
        if (rendererName_.rfind("opengl", 0) == 0) {
            const bool cpu = IsCpuGl(glName);
            rendererName_ += ": " + glName;
            if (cpu && !keepCpuGl) {
                softwareWhy = "OpenGL runs on the CPU (" + glName + ")";
                return false;
            }
        }
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                    designWidth(), designHeight());
        if (!target_) {
            why = std::string("no render target: ") + SDL_GetError();
            return false;
        }
        SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
        pacer_.Reset();
        return true;
    }

    void GetWindowSize(int& w, int& h) const override { window_.Size(w, h); }
    void SetFullscreen(bool on) override {
        if (window_.SetFullscreen(on)) settings_.fullscreen = on;
    }
    bool fullscreen() const override { return settings_.fullscreen; }
    void SetVSync(bool on) override {
        // EndFrame reads this setting to choose between pacing and a blocking present. Were it set
        // after a refusal, nothing would hold the frame rate.
        if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0) settings_.vsync = on;
    }

    void BeginFrame(Color clearColor) override {
        stats_ = {};
        outputPass_ = false;
        outputScale_ = 1.0f;
        SelectDesignTarget();
        // A clip left by the previous frame must not cut into this one.
        SDL_RenderSetClipRect(renderer_, nullptr);
        Clear(clearColor);
    }

    void Clear(Color c) override {
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderClear(renderer_);
    }

    // Axis-aligned quads of one colour whose texture corners fall on whole texels go as copies
    // (SDL_RenderCopyF with the colour as the texture's colour and alpha mod); the rest as
    // geometry, in order.
    void DrawGeometry(const Texture* texture, const RenderVertex* vertices, int vertexCount,
                      const int* indices, int indexCount, BlendMode blend) override {
        if (!vertices || vertexCount <= 0) return;
        if (indices && indexCount <= 0) return;
        if (outputPass_) {
            scaled_.assign(vertices, vertices + vertexCount);
            for (RenderVertex& v : scaled_) v.position = v.position * outputScale_;
            vertices = scaled_.data();
        }
        SDL_Texture* native = nullptr;
        if (texture) {
            native = Upload(*texture);
            if (!native) return;
            // SDL takes the blend mode from the texture for textured drawing and from the renderer
            // for plain fills and untextured geometry, so both are set.
            SDL_SetTextureBlendMode(native, ToSdl(blend));
        }
        SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
        ++stats_.drawCalls;
        if (!indices) {
            SDL_RenderGeometry(renderer_, native, reinterpret_cast<const SDL_Vertex*>(vertices),
                               vertexCount, nullptr, 0);
            stats_.triangles += vertexCount / 3;
            return;
        }
        // Without a texture the factors are 1, so corners running from 0 to 1, as FillRect gives
        // them, pass TexelRect as a 1x1 source and become a plain fill. An untextured quad whose
        // coordinates are all 0 has an empty source and goes as geometry.
        const float tw = texture ? static_cast<float>(texture->width()) : 1.0f;
        const float th = texture ? static_cast<float>(texture->height()) : 1.0f;
        pending_.clear();
        // Neighbouring groups that are not copies gather in pending_ and leave in one SDL call.
        // The list has to be flushed before each copy, or quads given earlier would be drawn on
        // top of it. For geometry, copy, geometry this makes six indices, the copy, then six more.
        auto flush = [&] {
            if (pending_.empty()) return;
            SDL_RenderGeometry(renderer_, native, reinterpret_cast<const SDL_Vertex*>(vertices),
                               vertexCount, pending_.data(), static_cast<int>(pending_.size()));
            stats_.triangles += static_cast<int>(pending_.size()) / 3;
            pending_.clear();
        };
        int g = 0;
        for (; g + 6 <= indexCount; g += 6) {
            QuadRect r;
            SDL_Rect src;
            if (AsRect(vertices, vertexCount, indices + g, r) && TexelRect(r, tw, th, src)) {
                flush();
                Copy(native, r, src);
                continue;
            }
            pending_.insert(pending_.end(), indices + g, indices + g + 6);
        }
        // Adds the whole triangles left after the groups of six: with 16 indices g stands at 12,
        // three are taken and the last is dropped.
        pending_.insert(pending_.end(), indices + g, indices + (indexCount / 3) * 3);
        flush();
    }

    void SetClipRect(const RectInt& r) override {
        // An empty rectangle lifts the clip. That is why the scaled sizes below are kept at one
        // pixel or more: a tiny clip rounded to zero would open the whole target.
        if (r.width <= 0 || r.height <= 0) {
            SDL_RenderSetClipRect(renderer_, nullptr);
        } else if (!outputPass_) {
            const SDL_Rect rect{r.x, r.y, r.width, r.height};
            SDL_RenderSetClipRect(renderer_, &rect);
        } else {
            const auto at = [&](int v) { return static_cast<int>(std::lround(v * outputScale_)); };
            const SDL_Rect rect{at(r.x), at(r.y), std::max(1, at(r.x + r.width) - at(r.x)),
                                std::max(1, at(r.y + r.height) - at(r.y))};
            SDL_RenderSetClipRect(renderer_, &rect);
        }
    }

    // The design target scaled into a target of the letterbox's size, which takes the rest.
    void BeginOutputPass() override {
        if (outputPass_) return;
        // The window's own size: with a target set, SDL gives the target's.
        int ow = 0, oh = 0;
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        // The design target is chosen again before the early returns, so that drawing goes on in
        // it when no pass starts.
        SelectDesignTarget();
        const Letterbox box = ComputeLetterbox(designWidth(), designHeight(), ow, oh);
        if (box.width <= 0 || box.height <= 0 ||
            (box.width == designWidth() && box.height == designHeight()))
            return;
        // The target is kept between frames and made anew only when the letterbox's size changes,
        // as after a window resize.
        if (output_ && (outputWidth_ != box.width || outputHeight_ != box.height)) {
            SDL_DestroyTexture(output_);
            output_ = nullptr;
        }
        if (!output_) {
            output_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                        box.width, box.height);
            if (!output_) return;  // the UI is drawn into the design target as before
            outputWidth_ = box.width;
            outputHeight_ = box.height;
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderTarget(renderer_, output_);
        // A plain replacement, alpha included; blending would mix the design picture with what
        // output_ held from an earlier frame.
        SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
        outputScale_ = static_cast<float>(box.width) / static_cast<float>(designWidth());
        outputPass_ = true;
    }

    void EndFrame() override {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        const Color bars = settings_.letterboxColor;
        // The whole window takes the bar colour and the picture is copied over it, so the bars
        // need no rectangles of their own.
        SDL_SetRenderDrawColor(renderer_, Byte(bars.r), Byte(bars.g), Byte(bars.b), 255);
        SDL_RenderClear(renderer_);
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        const Letterbox box = ComputeLetterbox(designWidth(), designHeight(), ow, oh);
        const SDL_Rect dst{box.x, box.y, box.width, box.height};
        SDL_Texture* shown = outputPass_ ? output_ : target_;
        SDL_SetTextureBlendMode(shown, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, shown, nullptr, &dst);
        // Without vsync the wait comes before the present, so the picture appears at the paced
        // moment. Either way waitSeconds holds idle time, which the frame timing takes off its
        // measure.
        if (!settings_.vsync) {
            stats_.waitSeconds = pacer_.Wait(settings_.targetFrameRate);
            SDL_RenderPresent(renderer_);
        } else {
            // With vsync the present blocks until the display takes the frame.
            const Uint64 t0 = SDL_GetPerformanceCounter();
            SDL_RenderPresent(renderer_);
            stats_.waitSeconds = static_cast<double>(SDL_GetPerformanceCounter() - t0) /
                                 static_cast<double>(SDL_GetPerformanceFrequency());
        }
    }

    bool ReadPixels(Image& out) override {
        if (out.width() != designWidth() || out.height() != designHeight())
            out = Image(designWidth(), designHeight());
        if (outputPass_) {
            // The output target, brought back to the design size (nearest to each centre).
            if (readBack_.width() != outputWidth_ || readBack_.height() != outputHeight_)
                readBack_ = Image(outputWidth_, outputHeight_);
            if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, readBack_.data(),
                                     outputWidth_ * 4) != 0) {
                Log::Error(std::string("RenderDevice: cannot read the frame back: ") +
                           SDL_GetError());
                return false;
            }
            for (int y = 0; y < out.height(); ++y) {
                const int sy = std::min(
                    outputHeight_ - 1, static_cast<int>((y + 0.5f) * outputHeight_ / out.height()));
                for (int x = 0; x < out.width(); ++x) {
                    const int sx =
                        std::min(outputWidth_ - 1,
                                 static_cast<int>((x + 0.5f) * outputWidth_ / out.width()));
                    out.Row(y)[x] = readBack_.Row(sy)[sx];
                }
            }
            return true;
        }
        // SDL reads from the current target, and EndFrame leaves the window selected, so the
        // design target has to be chosen before the read.
        SelectDesignTarget();
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(),
                                 designWidth() * 4) != 0) {
            Log::Error(std::string("RenderDevice: cannot read the frame back: ") + SDL_GetError());
            return false;
        }
        return true;
    }

    void ReleaseTextures() override { DestroyTextures(); }
    size_t residentTextureCount() const override { return textures_.size(); }
    size_t deviceBytes() const override {
        // An estimate at four bytes a pixel. The output size is 0 until the first output pass, so
        // the second term adds nothing before then.
        size_t bytes = static_cast<size_t>(designWidth()) * designHeight() * 4 +
                       static_cast<size_t>(outputWidth_) * outputHeight_ * 4;
        for (const auto& [id, r] : textures_) bytes += static_cast<size_t>(r.width) * r.height * 4;
        return bytes;
    }

  protected:
    void ForgetTexture(uint64_t id) override {
        auto it = textures_.find(id);
        // An unknown id is ordinary here: ForgetTextureEverywhere asks each living device,
        // including those that never drew the texture.
        if (it == textures_.end()) return;
        if (it->second.native) SDL_DestroyTexture(it->second.native);
        textures_.erase(it);
    }

  private:
    struct Resident {
        SDL_Texture* native = nullptr;
        uint32_t version = 0;
        // The size the native texture was made with; Upload compares it to decide whether new
        // pixels fit into the existing one.
        int width = 0;
        int height = 0;
    };

    static bool TexelRect(const QuadRect& r, float tw, float th, SDL_Rect& src) {
        // Ordered by size here, because a source rectangle cannot run backwards; Copy finds the
        // mirroring again from the QuadRect.
        const float x0 = std::min(r.u0, r.u1) * tw, x1 = std::max(r.u0, r.u1) * tw;
        const float y0 = std::min(r.v0, r.v1) * th, y1 = std::max(r.v0, r.v1) * th;
        // SDL's source rectangles are whole texels, so anything between them must go as geometry.
        // On a width of 64, u from 0.25 to 0.5 is 16 to 32 and passes, while 0.3 gives 19.2 and
        // does not. The tolerance takes up the float error of coordinates made by division.
        auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
        if (!whole(x0) || !whole(x1) || !whole(y0) || !whole(y1)) return false;
        src = {static_cast<int>(std::round(x0)), static_cast<int>(std::round(y0)),
               static_cast<int>(std::round(x1 - x0)), static_cast<int>(std::round(y1 - y0))};
        return src.w > 0 && src.h > 0;
    }

    void Copy(SDL_Texture* native, const QuadRect& r, const SDL_Rect& src) {
        const SDL_FRect dst{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        ++stats_.rects;
        if (!native) {
            SDL_SetRenderDrawColor(renderer_, r.color.r, r.color.g, r.color.b, r.color.a);
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        const int flip =
            (r.u0 > r.u1 ? SDL_FLIP_HORIZONTAL : 0) | (r.v0 > r.v1 ? SDL_FLIP_VERTICAL : 0);
        // The texture's pixels are multiplied by this colour, as vertex colours would do. The
        // modulation stays on the SDL texture, so each copy sets it even for white.
        SDL_SetTextureColorMod(native, r.color.r, r.color.g, r.color.b);
        SDL_SetTextureAlphaMod(native, r.color.a);
        if (flip)
            SDL_RenderCopyExF(renderer_, native, &src, &dst, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        else
            SDL_RenderCopyF(renderer_, native, &src, &dst);
    }

    void SelectDesignTarget() {
        if (SDL_GetRenderTarget(renderer_) != target_) SDL_SetRenderTarget(renderer_, target_);
    }

    SDL_Texture* Upload(const Texture& texture) {
        const Image& image = texture.image();
        if (image.empty()) return nullptr;
        Resident& r = textures_[texture.id()];
        // The common case: the pixels are resident and their version is current, so nothing is
        // sent.
        if (r.native && r.version == texture.version()) return r.native;
        if (r.native && (r.width != image.width() || r.height != image.height())) {
            SDL_DestroyTexture(r.native);
            r.native = nullptr;
        }
        if (!r.native) {
            r.native = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                         SDL_TEXTUREACCESS_STATIC, image.width(), image.height());
            if (!r.native) {
                Log::Error("RenderDevice: cannot make texture '" + texture.name() +
                           "': " + SDL_GetError());
                // The subscript above has already made an entry. Taking it out keeps the resident
                // count true and lets the next draw try again; `r` is dangling from here on.
                textures_.erase(texture.id());
                return nullptr;
            }
            r.width = image.width();
            r.height = image.height();
        }
        // Also reached when the version changed but the size did not: the native texture is kept
        // and only its pixels are replaced.
        SDL_UpdateTexture(r.native, nullptr, image.data(), image.width() * 4);
        SDL_SetTextureScaleMode(r.native, texture.filter() == TextureFilter::Linear
                                              ? SDL_ScaleModeLinear
                                              : SDL_ScaleModeNearest);
        r.version = texture.version();
        ++stats_.textureUploads;
        return r.native;
    }

    void DestroyTextures() {
        for (auto& [id, r] : textures_) {
            if (r.native) SDL_DestroyTexture(r.native);
        }
        textures_.clear();
    }

    SdlWindow window_;  // outlives the renderer, which the destructor frees first
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    SDL_Texture* output_ = nullptr;  // the output pass's target
    int outputWidth_ = 0, outputHeight_ = 0;
    bool outputPass_ = false;
    std::vector<RenderVertex> scaled_;
    Image readBack_;
    FramePacer pacer_;
    std::unordered_map<uint64_t, Resident> textures_;
    std::vector<int> pending_;  // geometry indices waiting between copies
};

// On Linux a GPU shows as a render node or a vendor device; without one, OpenGL can only be a CPU
// rasteriser, and probing it would load one (tens of megabytes) just to be told so.
bool NoGpuDevice() {
#if defined(__linux__)
    // With an error_code a missing directory gives an empty loop and not an exception, so a
    // machine without /dev/dri falls through to the vendor node. Entries such as card0 do not
    // count, since only a name beginning with renderD marks a render node.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
    }
    return !std::filesystem::exists("/dev/nvidia0", ec);
#else
    // Elsewhere there is no such test, so the GPU path is tried and judged by the renderer it
    // gets.
    return false;
#endif
}

// "software", "gpu" or empty: AURADUEL_RENDERER overrides the choice of path.
std::string RequestedPath() {
    const char* v = std::getenv("AURADUEL_RENDERER");
    // getenv returns null for an unset variable, from which a std::string must not be built.
    // Create compares only with "software" and "gpu", so any other word acts as if nothing were
    // set.
    return v ? v : "";
}

}  // namespace

RenderDevice::RenderDevice(const RenderDeviceSettings& settings) : settings_(settings) {
    LiveDevices().push_back(this);
}

RenderDevice::~RenderDevice() {
    auto& all = LiveDevices();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

RenderDevice* RenderDevice::Current() {
    auto& all = LiveDevices();
    // The device made last among those still living: with A and then B made, it is B, and A again
    // once B is destroyed.
    return all.empty() ? nullptr : all.back();
}

void RenderDevice::ForgetTextureEverywhere(uint64_t id) {
    for (RenderDevice* d : LiveDevices()) d->ForgetTexture(id);
}

std::unique_ptr<RenderDevice> RenderDevice::Create(const RenderDeviceSettings& requested,
                                                   std::string* why) {
    RenderDeviceSettings s = requested;
    // One bad dimension replaces both, so the aspect ratio is not half the caller's and half the
    // default's. The devices divide by these sizes and rely on their being positive.
    if (s.designWidth <= 0 || s.designHeight <= 0) {
        s.designWidth = 1280;
        s.designHeight = 720;
    }
    std::string reason;
    std::unique_ptr<RenderDevice> device;
    if (s.backend == RenderBackend::Headless) {
        auto d = std::make_unique<HeadlessDevice>(s);
        if (d->Open(reason)) device = std::move(d);
    } else {
        // The GPU path unless it was refused or the renderer SDL gives draws on the CPU; an
        // explicit SDL_RENDER_DRIVER other than "software" keeps whatever it names.
        const std::string requested = RequestedPath();
        const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        const std::string sdlDriver = driver ? driver : "";
        std::string softwareWhy;
        // The first reason that holds wins, so softwareRenderer in the settings beats even
        // AURADUEL_RENDERER=gpu. The look for a GPU device comes last and is skipped when a path
        // or a driver was named.
        if (requested == "software") {
            softwareWhy = "AURADUEL_RENDERER=software";
        } else if (s.softwareRenderer) {
            softwareWhy = "asked for";
        } else if (sdlDriver == "software") {
            softwareWhy = "SDL_RENDER_DRIVER=software";
        } else if (requested != "gpu" && sdlDriver.empty() && NoGpuDevice()) {
            softwareWhy = "no GPU device";
        } else {
            const bool keepCpuGl = requested == "gpu" || !sdlDriver.empty();
            // Lives only in this block: when Open fails, the device and its window are destroyed
            // before the software window is opened below, so two windows never stand side by side.
            auto d = std::make_unique<GpuWindowDevice>(s);
            if (d->Open(reason, softwareWhy, keepCpuGl)) device = std::move(d);
        }
        // An empty softwareWhy after a failure means the GPU path failed for a reason that is
        // final; `reason` then goes to the log and to the caller.
        if (!device && !softwareWhy.empty()) {
            reason.clear();
            auto d = std::make_unique<SoftwareWindowDevice>(s);
            if (d->Open(reason, softwareWhy)) device = std::move(d);
        }
        if (device) Log::Info("[Render] " + device->rendererName());
    }
    if (!device) {
        Log::Error("RenderDevice: " + reason);
        if (why) *why = reason;
    }
    return device;
}

Letterbox RenderDevice::ComputeLetterbox(int dw, int dh, int ww, int wh) {
    // A minimised or unset window gives an empty box with scale 0, which callers test for before
    // dividing or drawing.
    if (dw <= 0 || dh <= 0 || ww <= 0 || wh <= 0) return {0, 0, 0, 0, 0.0f};
    // The tighter axis decides: 1280x720 in 1920x1200 has the ratios 1.5 and 1.67, so the box is
    // 1920x1080 at x = 0, y = 60. The min on width and height keeps rounding from making the box
    // larger than the window.
    const float scale = std::min(static_cast<float>(ww) / dw, static_cast<float>(wh) / dh);
    Letterbox box;
    box.scale = scale;
    box.width = std::min(ww, static_cast<int>(std::lround(dw * scale)));
    box.height = std::min(wh, static_cast<int>(std::lround(dh * scale)));
    box.x = (ww - box.width) / 2;
    box.y = (wh - box.height) / 2;
    return box;
}

Letterbox RenderDevice::letterbox() const {
    int w = 0, h = 0;
    GetWindowSize(w, h);
    return ComputeLetterbox(designWidth(), designHeight(), w, h);
}

Vector2 RenderDevice::WindowToDesign(Vector2 p) const {
    const Letterbox box = letterbox();
    // Keeps the division below from dividing by zero when the window has no size.
    if (box.scale <= 0.0f) return p;
    // With a scale of 1.5 and y = 60 for the box, window point (960, 600) is design point (640,
    // 360). Points over the bars are not clamped: y = 30 gives -20, so a caller can tell that they
    // lie outside the picture.
    return {(p.x - box.x) / box.scale, (p.y - box.y) / box.scale};
}

Vector2 RenderDevice::DesignToWindow(Vector2 p) const {
    const Letterbox box = letterbox();
    return {box.x + p.x * box.scale, box.y + p.y * box.scale};
}

void RenderDevice::FillRect(const Rect& r, Color color, BlendMode blend) {
    const Rgba8 c = Rgba8::FromColor(color);
    const RenderVertex v[4] = {{{r.x, r.y}, c, {0, 0}},
                               {{r.xMax(), r.y}, c, {1, 0}},
                               {{r.xMax(), r.yMax()}, c, {1, 1}},
                               {{r.x, r.yMax()}, c, {0, 1}}};
    // Two triangles sharing the diagonal from 0 to 2, the form AsRect accepts, so a fill takes the
    // rectangle route on both paths.
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(nullptr, v, 4, kIdx, 6, blend);
}

bool RenderDevice::SaveScreenshot(const std::filesystem::path& path) {
    // Starts empty and is given the design size by ReadPixels, so a screenshot has that size
    // whatever the window's.
    Image frame;
    if (!ReadPixels(frame)) return false;
    return frame.SavePng(path);
}

}  // namespace engine
