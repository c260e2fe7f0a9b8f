#pragma once
// The software rasteriser behind generated art: anti-aliased shapes measured by signed distance,
// solid and gradient fills, strokes, two-tone shade bands, soft edges, noise and blurred layers,
// painted into a float canvas and turned into an RGBA8 `Image` at the end.
//
// Shapes are described in their own units, y up; the canvas maps units to pixels through an
// affine transform (see ArtCanvas::UnitsToPixels). Every shape is measured per pixel centre by
// its signed distance d (negative inside); a pixel's coverage is clamp(0.5 - d, 0, 1) with d in
// pixels, so an edge through a pixel centre covers it by half. Nothing here draws a random
// number: noise is a hash of the position and a seed, so the same description always gives the
// same bytes.
#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"

namespace engine {

enum class ArtShapeKind {
    Ellipse,      // center, radii
    Capsule,      // from, to, radius (at from), radiusTo (at to): a tapered stick
    RoundedRect,  // center, size (full width and height), corner, rotation (degrees)
    Polygon,      // points (any winding; self-crossing outlines use even-odd)
    Star,         // center, spikes, outer and inner radius, rotation: sparks and bursts
    Ring,         // center, radius (to the middle of the band), width
    Puff,         // center, radius, lobes, roughness, seed: a lumpy cloud or smoke blob
};

struct ArtGeometry {
    ArtShapeKind kind = ArtShapeKind::Ellipse;
    Vector2 center{0, 0};
    Vector2 radii{1, 1};
    Vector2 from{0, 0};
    Vector2 to{0, 1};
    float radius = 1.0f;
    float radiusTo = 1.0f;
    Vector2 size{1, 1};
    float corner = 0.0f;
    float rotation = 0.0f;
    std::vector<Vector2> points;
    int spikes = 5;
    float outer = 1.0f;
    float inner = 0.5f;
    float width = 0.2f;
    int lobes = 7;
    float roughness = 0.2f;
    uint32_t seed = 1;
};

// Signed distance from `p` to the shape's edge, in shape units; negative inside.
float SignedDistance(const ArtGeometry& g, Vector2 p);
// A rectangle (units) that holds the whole shape.
Rect GeometryBounds(const ArtGeometry& g);

struct ArtGradientStop {
    float t = 0.0f;
    Color color;
};

struct ArtPaint {
    enum class Kind { None, Solid, Linear, Radial };
    Kind kind = Kind::None;
    Color color = Color::white();
    Vector2 from{0, 0};  // linear: t = 0 here, 1 at `to`; radial: the centre
    Vector2 to{0, 1};
    float radius = 1.0f;  // radial: t = 1 at this distance from the centre
    std::vector<ArtGradientStop> stops;

    static ArtPaint Solid(Color c) {
        ArtPaint p;
        p.kind = Kind::Solid;
        p.color = c;
        return p;
    }
    bool visible() const { return kind != Kind::None; }
    // The colour at `p` (units). Gradients clamp outside their span and blend stops linearly.
    Color At(Vector2 p) const;
};

// A band of another colour along the side of a shape that `offset` points to: a pixel is in the
// band when moving it by `offset` leaves the shape. Shade (dark, away from the light) and rim
// highlights both use it.
struct ArtBand {
    Vector2 offset{0, 0};
    Color color = Color::black();
};

enum class ArtBlend {
    Normal,  // over what is there
    Add,     // adds colour and alpha (glows)
    Atop,    // only where the canvas is already painted (details, folds, clipped shading)
    Erase,   // removes what is there by the shape's alpha (holes)
};

struct ArtShape {
    ArtGeometry geometry;
    ArtPaint fill;
    std::vector<ArtBand> bands;
    float strokeWidth = 0.0f;  // units, centred on the edge
    Color strokeColor = Color::black();
    float feather = 0.0f;  // units: the fill fades out over this distance outside the edge
    float opacity = 1.0f;
    ArtBlend blend = ArtBlend::Normal;
    float noise = 0.0f;        // 0..1: how much value noise thins the fill (smoke, clouds)
    float noiseScale = 0.25f;  // noise cells per unit
    uint32_t noiseSeed = 1;
};

// Premultiplied float RGBA pixels, rows from the top.
class ArtCanvas {
  public:
    ArtCanvas() = default;
    ArtCanvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Where shape units land: pixel = UnitsToPixels × unit point (y flipped to go down).
    const Affine2D& unitsToPixels() const { return toPixels_; }
    void SetUnitsToPixels(const Affine2D& m) { toPixels_ = m; }
    // The common mapping: `origin` is the pixel (x right, y down) of unit (0, 0); `scale`
    // pixels per unit.
    void SetOrigin(Vector2 origin, float scale);

    // Paints one shape, transformed first by `local` (units to units) and then to pixels. With
    // `wrapX` the shape is painted again one canvas width to either side, so a picture that
    // spans the width tiles horizontally.
    void Draw(const ArtShape& shape, const Affine2D& local = {}, bool wrapX = false);
    // Blends another canvas onto this one with its top-left corner at pixel (x, y).
    void Composite(const ArtCanvas& source, ArtBlend blend, float opacity = 1.0f, int x = 0,
                   int y = 0);
    // Two-tone shading of everything painted so far, by its silhouette: a pixel moved by
    // `offset` (pixels) that lands outside (alpha falls) takes on `color` by how much it falls.
    void ShadeBySilhouette(Vector2 offset, Color color);
    // A rim of `color` `width` pixels wide around everything painted so far, drawn behind it.
    void OutlineSilhouette(float width, Color color);
    // Approximately Gaussian blur (three box passes each way); `radius` in pixels.
    void Blur(float radius);

    // Premultiplied channels of pixel (x, y); zero outside.
    const float* At(int x, int y) const;
    // Straight-alpha bytes.
    Image ToImage() const;

  private:
    void DrawOnce(const ArtShape& shape, const Affine2D& unitsToPixels);
    int width_ = 0;
    int height_ = 0;
    std::vector<float> px_;
    Affine2D toPixels_;
};

// Value noise in 0..1 with smooth cells of size 1, hashed from the position and `seed`.
float ArtValueNoise(Vector2 p, uint32_t seed);
// Four octaves of it.
float ArtFractalNoise(Vector2 p, uint32_t seed);

}  // namespace engine
