#pragma once
// The CPU rasteriser behind the software render path: draws textured, tinted rectangles and
// triangles into RGBA8 pixels with the same blend modes as the SDL renderer.
//
// Why it exists: SDL's software renderer fills magnified, tinted, mirrored or blended pictures
// through general per-pixel blitters (tens of nanoseconds a pixel) and allocates a scratch surface
// for every triangle and for every scaled copy that crosses the picture's edge. A frame of the
// battle is a few million pixel blends, so those costs decide whether a machine without a GPU
// keeps 45 frames a second. This one samples the texture's own pixels (no device copy), clips
// exactly, and runs one tight loop per blend mode.
//
// Sampling is nearest at pixel centres; a pixel belongs to a shape when its centre lies inside
// (left and top edges inclusive), so quads that share an edge neither overlap nor leave a gap.
// Game thread only; no allocation once the scratch rows have grown to the target's width.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace engine {

class SoftwareRaster {
  public:
    // `pixels` is width × height RGBA8, rows `pitch` pixels apart; the caller keeps it alive.
    void SetTarget(Rgba8* pixels, int width, int height, int pitch);
    int width() const { return width_; }
    int height() const { return height_; }

    // Limits drawing; an empty rectangle lifts the limit.
    void SetClip(const RectInt& clip);
    void Clear(Rgba8 color);
    // The whole target, whatever the clip, becomes `color` (a frame's clear), but not at once: a
    // stage's opaque sky drawn first over every pixel leaves nothing of it to see, and filling
    // 900 thousand pixels only to cover them was a twentieth of a battle frame. A draw that
    // covers every pixel with what does not depend on what is under it takes the clear's place
    // (rows it does not cover are cleared as it goes); any other draw clears first.
    void ClearLater(Rgba8 color);
    // Does a pending clear now: before the target's pixels are read, or another target is set.
    void Settle();

    // An axis-aligned rectangle [x0, x1) × [y0, y1) in pixels. With an image, texel coordinate
    // (u0, v0) lands on the corner (x0, y0) and (u1, v1) on (x1, y1), in texels (u0 > u1
    // mirrors); samples stay inside the texel rectangle those coordinates span, so an atlas
    // neighbour never bleeds in. Without an image it fills with `color`. `smooth` mixes the four
    // nearest texels when the picture is scaled (textures with the linear filter: text).
    void DrawRect(const Image* image, float x0, float y0, float x1, float y1, float u0, float v0,
                  float u1, float v1, Rgba8 color, BlendMode blend, bool smooth = false,
                  uint64_t cacheKey = 0);
    // `cacheKey` (non-zero: the texture's identity and version) lets a smoothly scaled
    // rectangle drawn the same way (size, sub-pixel place) in two frames running be resampled
    // once and copied from then on: with its tint in the pixels while the tint holds, tinted as
    // it is copied once the tint changes (a pulsing glow stays one copy); copies
    // unused for a frame make room for new ones (8 MB at most).
    void NewFrame() { ++frame_; }

    struct Vertex {
        float x, y;  // pixels
        float u, v;  // texels
        Rgba8 color;
    };
    // A triangle of either winding; colours and texture coordinates are interpolated.
    void DrawTriangle(const Image* image, const Vertex& a, const Vertex& b, const Vertex& c,
                      BlendMode blend);

    // Pixels written since the last ResetCounters (benchmarks, the performance overlay).
    int64_t pixelsTouched() const { return pixels_; }
    void ResetCounters() { pixels_ = 0; }

  private:
    struct ScaledCopy {
        uint64_t key = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texels
        float ox = 0, oy = 0;                  // corner relative to the first covered pixel
        float w = 0, h = 0;                    // size in pixels
        Rgba8 tint{255, 255, 255, 255};        // multiplied into the pixels already
        std::vector<Rgba8> pixels;             // the covered pixels, resampled
        uint64_t used = 0;                     // frame of the last use
    };
    static constexpr float kMaxCachedSide = 1024;
    static constexpr float kMaxCachedPixels = 128 * 1024;
    static constexpr size_t kMaxScaledCopies = 256;
    static constexpr size_t kMaxScaledPixels = 2 * 1024 * 1024;  // 8 MB
    using LinearFn = void (*)(Rgba8*, const Rgba8*, const Rgba8*, const int*, const int*,
                              const int*, int, int, Rgba8);

    void Resample(const Image& image, LinearFn span, float x0, float y0, float u0, float v0,
                  float du, float dv, int px, int py, int n, int rows, int tx0, int tx1, int ty0,
                  int ty1, Rgba8* out, int outPitch, Rgba8 color);
    const ScaledCopy* FindOrMakeScaled(const ScaledCopy& probe, Rgba8 tint, const Image& image,
                                       int w, int h, int tx0, int tx1, int ty0, int ty1);
    void ResampleCopy(ScaledCopy& copy, const Image& image, int w, int h, int tx0, int tx1, int ty0,
                      int ty1);
    // Rows [y0, y1) to the pending clear's colour.
    void FillRows(int y0, int y1);
    Rgba8* Row(int y) const { return pixels_ptr_ + static_cast<ptrdiff_t>(y) * pitch_; }

    Rgba8* pixels_ptr_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
    int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
    std::vector<int> columns_;      // texel column of each target column of the rectangle
    std::vector<int> steps_;        // smooth scaling: 0 or 1 to the second column
    std::vector<int> weights_;      // smooth scaling: weight of the second column, 0..256
    std::vector<Rgba8> rowTexels_;  // a scaled or mirrored row's texels, gathered once
    // A magnified row's plan, four pixels a group: the group's first texel and the bytes it
    // picks from the sixteen there (one 16-byte shuffle control a group).
    std::vector<int> groupFirst_;
    std::vector<std::array<uint8_t, 16>> groupPicks_;
    int64_t pixels_ = 0;
    bool clearPending_ = false;
    Rgba8 clearColor_{};
    std::vector<ScaledCopy> scaled_;
    std::vector<ScaledCopy> seen_;  // requests without pixels: made into copies when repeated
    size_t scaledPixels_ = 0;
    uint64_t frame_ = 1;
};

}  // namespace engine
