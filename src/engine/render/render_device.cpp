#include "engine/render/render_device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"

namespace engine {

static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(RenderVertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(RenderVertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(RenderVertex, uv) == offsetof(SDL_Vertex, tex_coord));
static_assert(sizeof(Rgba8) == sizeof(SDL_Color));

namespace {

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
    return SDL_BLENDMODE_BLEND;
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// What both backends share: an SDL renderer drawing into a design-size picture, and the
// renderer's copies of our textures.
class SdlDevice : public RenderDevice {
  public:
    explicit SdlDevice(const RenderDeviceSettings& s) : RenderDevice(s) {}
    ~SdlDevice() override { DestroyTextures(); }

    void Clear(Color c) override {
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderClear(renderer_);
    }

    void DrawGeometry(const Texture* texture, const RenderVertex* vertices, int vertexCount,
                      const int* indices, int indexCount, BlendMode blend) override {
        if (!vertices || vertexCount <= 0) return;
        if (indices && indexCount <= 0) return;
        SDL_Texture* native = nullptr;
        if (texture) {
            native = Upload(*texture);
            if (!native) return;
            SDL_SetTextureBlendMode(native, ToSdl(blend));
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
        }
        // SDL 2.26's software triangle filler reads past its buffers for very large triangles
        // (a magnified stage layer, a long streak reaching off screen). Such sprite quads are
        // cut into a grid of small quads, each split along the same diagonal as the render
        // system's own quads, and the cells wholly off the picture are dropped. Calls without
        // such quads go to SDL untouched.
        if (indices && SplitLargeQuads(vertices, vertexCount, indices, indexCount)) {
            if (!splitIndices_.empty()) {
                SDL_RenderGeometry(renderer_, native,
                                   reinterpret_cast<const SDL_Vertex*>(splitVertices_.data()),
                                   static_cast<int>(splitVertices_.size()), splitIndices_.data(),
                                   static_cast<int>(splitIndices_.size()));
            }
        } else {
            SDL_RenderGeometry(renderer_, native, reinterpret_cast<const SDL_Vertex*>(vertices),
                               vertexCount, indices, indices ? indexCount : 0);
        }
        ++stats_.drawCalls;
        stats_.triangles += (indices ? indexCount : vertexCount) / 3;
    }

    void SetClipRect(const RectInt& r) override {
        if (r.width <= 0 || r.height <= 0) {
            SDL_RenderSetClipRect(renderer_, nullptr);
        } else {
            const SDL_Rect rect{r.x, r.y, r.width, r.height};
            SDL_RenderSetClipRect(renderer_, &rect);
        }
    }

    bool ReadPixels(Image& out) override {
        if (out.width() != designWidth() || out.height() != designHeight())
            out = Image(designWidth(), designHeight());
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

  protected:
    static constexpr float kMaxQuadSide = 400.0f;  // pixels
    // SDL's filler crashed on turned triangles larger than about 180 pixels each way, and on
    // long ones reaching past the picture (a shaking camera tilts every stage layer), so such
    // turned quads are cut smaller.
    static constexpr float kMaxTurnedSide = 160.0f;
    static constexpr int kMaxCells = 48;  // per side

    static bool Upright(const RenderVertex* q) {
        return std::fabs(q[0].position.y - q[1].position.y) < 1e-3f &&
               std::fabs(q[0].position.x - q[3].position.x) < 1e-3f;
    }

    // A quad as the render system writes it: four vertices b..b+3, triangles (1,2,3), (1,3,0).
    static bool IsQuad(const int* i, int vertexCount) {
        const int b = i[5];
        return b >= 0 && b + 3 < vertexCount && i[0] == b + 1 && i[1] == b + 2 && i[2] == b + 3 &&
               i[3] == b + 1 && i[4] == b + 3;
    }
    bool QuadTooLarge(const RenderVertex* q) const {
        const float limit = 512.0f * 512.0f;
        const float w = static_cast<float>(designWidth()), h = static_cast<float>(designHeight());
        const float turned = kMaxTurnedSide * kMaxTurnedSide;
        if (!Upright(q)) {
            // Turned: cut when larger than a cell each way, or larger one way and reaching
            // past the picture's edge (a tilted cloud half off the picture crashed it too).
            const bool longS = (q[1].position - q[0].position).sqrMagnitude() > turned;
            const bool longT = (q[3].position - q[0].position).sqrMagnitude() > turned;
            if (longS && longT) return true;
            for (int k = 0; k < 4 && (longS || longT); ++k) {
                const Vector2 p = q[k].position;
                if (p.x < 0 || p.y < 0 || p.x > w || p.y > h) return true;
            }
        }
        for (int k = 0; k < 4; ++k) {
            const Vector2 p = q[k].position, n = q[(k + 1) % 4].position;
            if ((n - p).sqrMagnitude() > limit) return true;
            if (!(p.x >= -256.0f && p.x <= w + 256.0f && p.y >= -256.0f && p.y <= h + 256.0f))
                return true;
        }
        return false;
    }
    static RenderVertex Bilerp(const RenderVertex* q, float s, float t) {
        // q[0] + s along q[0]->q[1] and t along q[0]->q[3] (bilinear over the four corners).
        const auto lerp2 = [](Vector2 a, Vector2 b, float x) { return a + (b - a) * x; };
        RenderVertex r;
        r.position = lerp2(lerp2(q[0].position, q[1].position, s),
                           lerp2(q[3].position, q[2].position, s), t);
        r.uv = lerp2(lerp2(q[0].uv, q[1].uv, s), lerp2(q[3].uv, q[2].uv, s), t);
        const auto mix = [s, t](uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3) {
            const float bottom = c0 + (c1 - c0) * s, top = c3 + (c2 - c3) * s;
            return static_cast<uint8_t>(std::lround(bottom + (top - bottom) * t));
        };
        r.color = {mix(q[0].color.r, q[1].color.r, q[2].color.r, q[3].color.r),
                   mix(q[0].color.g, q[1].color.g, q[2].color.g, q[3].color.g),
                   mix(q[0].color.b, q[1].color.b, q[2].color.b, q[3].color.b),
                   mix(q[0].color.a, q[1].color.a, q[2].color.a, q[3].color.a)};
        return r;
    }

    // Fills splitVertices_/splitIndices_ when some quad of the call is too large; false (and
    // nothing built) otherwise.
    bool SplitLargeQuads(const RenderVertex* v, int vertexCount, const int* indices, int count) {
        if (count % 6 != 0) return false;
        bool any = false;
        for (int g = 0; g < count && !any; g += 6) {
            any = IsQuad(indices + g, vertexCount) && QuadTooLarge(v + indices[g + 5]);
        }
        if (!any) return false;
        splitVertices_.clear();
        splitIndices_.clear();
        const float w = static_cast<float>(designWidth()), h = static_cast<float>(designHeight());
        for (int g = 0; g < count; g += 6) {
            const int* i = indices + g;
            if (IsQuad(i, vertexCount) && !QuadTooLarge(v + i[5])) {
                // A small quad keeps its four shared corners: SDL draws an upright one as a
                // rectangle copy, and its triangles one by one crashed the filler when they
                // reached past the picture.
                const int base = static_cast<int>(splitVertices_.size());
                for (int k = 0; k < 4; ++k) splitVertices_.push_back(v[i[5] + k]);
                for (int k : {1, 2, 3, 1, 3, 0}) splitIndices_.push_back(base + k);
                continue;
            }
            if (!IsQuad(i, vertexCount)) {
                for (int k = 0; k < 6; ++k) {
                    if (i[k] < 0 || i[k] >= vertexCount) continue;
                    splitIndices_.push_back(static_cast<int>(splitVertices_.size()));
                    splitVertices_.push_back(v[i[k]]);
                }
                continue;
            }
            const RenderVertex* q = v + i[5];
            const float sLen = std::max((q[1].position - q[0].position).magnitude(),
                                        (q[2].position - q[3].position).magnitude());
            const float tLen = std::max((q[3].position - q[0].position).magnitude(),
                                        (q[2].position - q[1].position).magnitude());
            // An upright quad on whole pixels (the render system puts a repeated texture's
            // cells there) keeps its cells on whole pixels, so neighbouring quads still meet.
            const bool upright = Upright(q);
            const float side = upright ? kMaxQuadSide : kMaxTurnedSide;
            const int ns = std::clamp(static_cast<int>(std::ceil(sLen / side)), 1, kMaxCells);
            const int nt = std::clamp(static_cast<int>(std::ceil(tLen / side)), 1, kMaxCells);
            for (int a = 0; a < ns; ++a) {
                for (int b = 0; b < nt; ++b) {
                    // Neighbouring cells of a turned quad overlap by a pixel: the filler is
                    // not watertight along shared edges, and a gap would show the picture
                    // behind. Upright cells meet exactly on whole pixels instead, since an
                    // overlap would draw a line of double strength through a translucent one.
                    const float over = upright ? 0.0f : 1.0f;
                    const float s0 = static_cast<float>(a) / ns;
                    const float t0 = static_cast<float>(b) / nt;
                    const float s1 = a + 1 == ns ? 1.0f : (a + 1.0f) / ns + over / sLen;
                    const float t1 = b + 1 == nt ? 1.0f : (b + 1.0f) / nt + over / tLen;
                    RenderVertex c[4] = {Bilerp(q, s0, t0), Bilerp(q, s1, t0), Bilerp(q, s1, t1),
                                         Bilerp(q, s0, t1)};
                    if (upright) {
                        for (RenderVertex& r : c)
                            r.position = {std::round(r.position.x), std::round(r.position.y)};
                    }
                    float minX = c[0].position.x, maxX = minX, minY = c[0].position.y, maxY = minY;
                    for (const RenderVertex& r : c) {
                        minX = std::min(minX, r.position.x);
                        maxX = std::max(maxX, r.position.x);
                        minY = std::min(minY, r.position.y);
                        maxY = std::max(maxY, r.position.y);
                    }
                    if (maxX < 0.0f || maxY < 0.0f || minX > w || minY > h) continue;
                    const int base = static_cast<int>(splitVertices_.size());
                    for (const RenderVertex& r : c) splitVertices_.push_back(r);
                    for (int k : {1, 2, 3, 1, 3, 0}) splitIndices_.push_back(base + k);
                }
            }
        }
        return true;
    }

    void ForgetTexture(uint64_t id) override {
        auto it = textures_.find(id);
        if (it == textures_.end()) return;
        if (it->second.native) SDL_DestroyTexture(it->second.native);
        textures_.erase(it);
    }

    virtual void SelectDesignTarget() {}

    void BeginStats() { stats_ = {}; }

    SDL_Renderer* renderer_ = nullptr;

    // Scratch buffers of SplitLargeQuads; they keep their capacity between frames.

    std::vector<RenderVertex> splitVertices_;

    std::vector<int> splitIndices_;

  private:
    struct Resident {
        SDL_Texture* native = nullptr;
        uint32_t version = 0;
        int width = 0;
        int height = 0;
    };

    SDL_Texture* Upload(const Texture& texture) {
        const Image& image = texture.image();
        if (image.empty()) return nullptr;
        Resident& r = textures_[texture.id()];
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
                textures_.erase(texture.id());
                return nullptr;
            }
            r.width = image.width();
            r.height = image.height();
        }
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

    std::unordered_map<uint64_t, Resident> textures_;
};

// SDL's software renderer on a memory surface: no window, no video driver.
class HeadlessDevice final : public SdlDevice {
  public:
    explicit HeadlessDevice(const RenderDeviceSettings& s) : SdlDevice(s) {}
    ~HeadlessDevice() override {
        ReleaseTextures();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }

    bool Open(std::string& why) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, designWidth(), designHeight(), 32,
                                                  SDL_PIXELFORMAT_RGBA32);
        if (!surface_) {
            why = std::string("no offscreen surface: ") + SDL_GetError();
            return false;
        }
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            why = std::string("no software renderer: ") + SDL_GetError();
            return false;
        }
        return true;
    }

    void GetWindowSize(int& w, int& h) const override {
        w = designWidth();
        h = designHeight();
    }
    void SetFullscreen(bool) override {}
    bool fullscreen() const override { return false; }
    void SetVSync(bool) override {}

    void BeginFrame(Color clearColor) override {
        BeginStats();
        SDL_RenderSetClipRect(renderer_, nullptr);
        Clear(clearColor);
    }
    void EndFrame() override { SDL_RenderFlush(renderer_); }

  private:
    SDL_Surface* surface_ = nullptr;
};

// A window; frames are drawn into a design-size target texture and scaled into the window.
class WindowDevice final : public SdlDevice {
  public:
    explicit WindowDevice(const RenderDeviceSettings& s) : SdlDevice(s) {}
    ~WindowDevice() override {
        ReleaseTextures();
        if (target_) SDL_DestroyTexture(target_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open(std::string& why) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = std::string("no video: ") + SDL_GetError();
            return false;
        }
        videoUp_ = true;
        Uint32 flags = SDL_WINDOW_SHOWN;
        if (settings_.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (settings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, std::max(settings_.windowWidth, 1),
                                   std::max(settings_.windowHeight, 1), flags);
        if (!window_) {
            why = std::string("no window: ") + SDL_GetError();
            return false;
        }
        Uint32 rflags = SDL_RENDERER_TARGETTEXTURE;
        if (settings_.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
        if (!settings_.softwareRenderer) {
            renderer_ = SDL_CreateRenderer(window_, -1, rflags | SDL_RENDERER_ACCELERATED);
        }
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, rflags | SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            why = std::string("no renderer: ") + SDL_GetError();
            return false;
        }
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                    designWidth(), designHeight());
        if (!target_) {
            why = std::string("no render target: ") + SDL_GetError();
            return false;
        }
        SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
        lastPresent_ = SDL_GetPerformanceCounter();
        return true;
    }

    void GetWindowSize(int& w, int& h) const override { SDL_GetWindowSize(window_, &w, &h); }
    void SetFullscreen(bool on) override {
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::Warning(std::string("RenderDevice: fullscreen switch refused: ") + SDL_GetError());
            return;
        }
        settings_.fullscreen = on;
    }
    bool fullscreen() const override { return settings_.fullscreen; }
    void SetVSync(bool on) override {
        if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0) settings_.vsync = on;
    }

    void BeginFrame(Color clearColor) override {
        BeginStats();
        SelectDesignTarget();
        SDL_RenderSetClipRect(renderer_, nullptr);
        Clear(clearColor);
    }

    void EndFrame() override {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        const Color bars = settings_.letterboxColor;
        SDL_SetRenderDrawColor(renderer_, Byte(bars.r), Byte(bars.g), Byte(bars.b), 255);
        SDL_RenderClear(renderer_);
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        const Letterbox box = ComputeLetterbox(designWidth(), designHeight(), ow, oh);
        const SDL_Rect dst{box.x, box.y, box.width, box.height};
        SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, target_, nullptr, &dst);
        Pace();
        SDL_RenderPresent(renderer_);
    }

  protected:
    void SelectDesignTarget() override {
        if (SDL_GetRenderTarget(renderer_) != target_) SDL_SetRenderTarget(renderer_, target_);
    }

  private:
    void Pace() {
        if (settings_.vsync || settings_.targetFrameRate <= 0) return;
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        const double frame = 1.0 / settings_.targetFrameRate;
        for (;;) {
            const double elapsed = (SDL_GetPerformanceCounter() - lastPresent_) / freq;
            if (elapsed >= frame) break;
            const double left = frame - elapsed;
            if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
        }
        lastPresent_ = SDL_GetPerformanceCounter();
    }

    SDL_Window* window_ = nullptr;
    SDL_Texture* target_ = nullptr;
    bool videoUp_ = false;
    Uint64 lastPresent_ = 0;
};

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
    return all.empty() ? nullptr : all.back();
}

void RenderDevice::ForgetTextureEverywhere(uint64_t id) {
    for (RenderDevice* d : LiveDevices()) d->ForgetTexture(id);
}

std::unique_ptr<RenderDevice> RenderDevice::Create(const RenderDeviceSettings& requested,
                                                   std::string* why) {
    RenderDeviceSettings s = requested;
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
        auto d = std::make_unique<WindowDevice>(s);
        if (d->Open(reason)) device = std::move(d);
    }
    if (!device) {
        Log::Error("RenderDevice: " + reason);
        if (why) *why = reason;
    }
    return device;
}

Letterbox RenderDevice::ComputeLetterbox(int dw, int dh, int ww, int wh) {
    if (dw <= 0 || dh <= 0 || ww <= 0 || wh <= 0) return {0, 0, 0, 0, 0.0f};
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
    if (box.scale <= 0.0f) return p;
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
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(nullptr, v, 4, kIdx, 6, blend);
}

bool RenderDevice::SaveScreenshot(const std::filesystem::path& path) {
    Image frame;
    if (!ReadPixels(frame)) return false;
    return frame.SavePng(path);
}

}  // namespace engine
