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

    // An axis-aligned rectangle [x0, x1) × [y0, y1) in pixels. With an image, texel coordinate
    // (u0, v0) lands on the corner (x0, y0) and (u1, v1) on (x1, y1), in texels (u0 > u1
    // mirrors); samples stay inside the texel rectangle those coordinates span, so an atlas
    // neighbour never bleeds in. Without an image it fills with `color`. `smooth` mixes the four
    // nearest texels when the picture is scaled (textures with the linear filter: text).
    void DrawRect(const Image* image, float x0, float y0, float x1, float y1, float u0, float v0,
                  float u1, float v1, Rgba8 color, BlendMode blend, bool smooth = false);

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
    Rgba8* Row(int y) const { return pixels_ptr_ + static_cast<ptrdiff_t>(y) * pitch_; }

    Rgba8* pixels_ptr_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
    int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
    std::vector<int> columns_;  // texel column of each target column of the rectangle
    std::vector<int> steps_;    // smooth scaling: 0 or 1 to the second column
    std::vector<int> weights_;  // smooth scaling: weight of the second column, 0..256
    int64_t pixels_ = 0;
};

}  // namespace engine
