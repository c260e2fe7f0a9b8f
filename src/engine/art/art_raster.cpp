/*
 * Paints shapes into a canvas of floats, applies effects to the result and converts it to 8-bit
 * pixels. SignedDistance tells how far a point lies from a shape's outline, negative inside, and
 * DrawOnce turns that distance into coverage, colours it and blends it in. Canvas pixels hold
 * colour already multiplied by alpha, which blending, blurring and the silhouette effects all rely
 * on; ToImage divides it out again. Draw uses the mapping from SetOrigin, so that must be set
 * first, and each effect works on what has been painted so far.
 */
#include "engine/art/art_raster.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}
float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
Vector2 Rotate(Vector2 p, float degrees) {
    const float r = degrees * kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Mixes the bits by xor-shifts and odd multiplications. Each step can be undone, so different
// inputs give different outputs; unsigned overflow wraps by definition.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// Nesting the hashes lets x, y and the seed each affect the whole result. Negative coordinates
// wrap when cast to unsigned. The top 24 bits, which a float holds exactly, are divided by their
// largest value, giving 0 to 1 inclusive.
float Hash01(int32_t x, int32_t y, uint32_t seed) {
    const uint32_t h = Hash(static_cast<uint32_t>(x) * 0x9E3779B1U ^
                            Hash(static_cast<uint32_t>(y) * 0x85EBCA77U ^ Hash(seed)));
    return static_cast<float>(h >> 8) / 16777215.0f;
}
// Goes from 0 to 1 with zero slope at both ends: 0.25 gives about 0.156. Expects t within 0..1.
float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// An estimate that is exact for circles: k0 is 1 on the outline and k1 converts the excess back to
// length. With radii 2 and p = (3, 0), k0 is 1.5, k1 is 0.75 and the result is 1.
float EllipseDistance(Vector2 p, Vector2 r) {
    r.x = std::max(r.x, 1e-4f);
    r.y = std::max(r.y, 1e-4f);
    const float k0 = Length({p.x / r.x, p.y / r.y});
    const float k1 = Length({p.x / (r.x * r.x), p.y / (r.y * r.y)});
    // At the centre both k0 and k1 are zero and the quotient would be NaN, so the depth there is
    // taken as the smaller radius.
    if (k1 < 1e-6f) return -std::min(r.x, r.y);
    return k0 * (k0 - 1.0f) / k1;
}

// The shape is two circles of radius ra and rb joined by their common tangents, so it may taper.
float CapsuleDistance(Vector2 p, Vector2 a, Vector2 b, float ra, float rb) {
    p = p - a;
    b = b - a;
    const float h = Dot(b, b);
    const float dr = ra - rb;
    if (h <= dr * dr + 1e-6f) {
        // One end's circle holds the other: the bigger circle is the shape.
        return ra >= rb ? Length(p) - ra : Length(p - b) - rb;
    }
    // q is p in the axis's own frame, divided by its length: q.y runs from 0 at a to 1 at b, q.x
    // is the sideways offset. Both sides are alike, so the sign of q.x is dropped.
    Vector2 q{(p.x * b.y - p.y * b.x) / h, Dot(p, b) / h};
    q.x = std::fabs(q.x);
    const Vector2 c{std::sqrt(h - dr * dr), dr};
    const float k = c.x * q.y - c.y * q.x;
    const float m = Dot(c, q);
    const float n = Dot(q, q);
    // k tells which part is nearest: below 0 the circle at a, above c.x the circle at b, between
    // them the straight side. For a = (0, 0), b = (10, 0), both radii 2 and p = (5, 3), k is 5, m
    // is 3 and the distance is 1.
    if (k < 0.0f) return std::sqrt(h * n) - ra;
    if (k > c.x) return std::sqrt(h * (n + 1.0f - 2.0f * q.y)) - rb;
    return m - ra;
}

// Turns the point back by the rotation so that the box can be treated as upright. The size must
// not be negative, since std::clamp needs an upper bound of at least 0.
float RoundedRectDistance(Vector2 p, Vector2 center, Vector2 size, float corner, float rotation) {
    p = Rotate(p - center, -rotation);
    const float hw = size.x * 0.5f, hh = size.y * 0.5f;
    corner = std::clamp(corner, 0.0f, std::min(hw, hh));
    // q is measured from the box shrunk by the corner radius, which is then taken off again. For a
    // 10 x 6 box with corner 1, the point (7, 0) from the centre gives q = (3, -2) and distance 2;
    // the centre gives -3.
    const Vector2 q{std::fabs(p.x) - hw + corner, std::fabs(p.y) - hh + corner};
    const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - corner;
}

// Keeps the smallest squared distance to an edge and flips the sign at every edge that a sideways
// ray from p crosses. An odd number of crossings means inside, so areas that the outline covers
// twice become holes.
float PolygonDistance(const std::vector<Vector2>& v, Vector2 p) {
    const size_t n = v.size();
    // Too few points to enclose anything: the huge distance leaves nothing to paint.
    if (n < 3) return 1e9f;
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vector2 e = v[j] - v[i];
        const Vector2 w = p - v[i];
        const float ee = Dot(e, e);
        // The nearest point on the edge, held between its ends. A repeated vertex makes a
        // zero-length edge, which is measured as a single point.
        const float t = ee > 0 ? std::clamp(Dot(w, e) / ee, 0.0f, 1.0f) : 0.0f;
        const Vector2 b = w - e * t;
        d = std::min(d, Dot(b, b));
        // One end of the height test includes equality and the other does not, so a ray through a
        // shared vertex counts it once and not twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Alternates outer and inner points, starting with a spike towards +y when the rotation is 0. Five
// spikes give ten points, 36 degrees apart.
std::vector<Vector2> StarPoints(const ArtGeometry& g) {
    const int spikes = std::clamp(g.spikes, 2, 64);
    std::vector<Vector2> pts;
    pts.reserve(static_cast<size_t>(spikes) * 2);
    for (int i = 0; i < spikes * 2; ++i) {
        const float a = (90.0f + g.rotation) * kDeg2Rad + kPi * static_cast<float>(i) / spikes;
        const float r = (i % 2 == 0) ? g.outer : g.inner;
        pts.push_back({g.center.x + std::cos(a) * r, g.center.y + std::sin(a) * r});
    }
    return pts;
}

// A scalloped circle: `lobes` round bumps whose heights vary with the seed.
float PuffRadius(const ArtGeometry& g, float angle) {
    const int lobes = std::clamp(g.lobes, 1, 64);
    float u = (angle / (2.0f * kPi) + 0.5f) * lobes;
    // The modulo closes the circle: at an angle of pi u equals `lobes`, which wraps to lobe 0, the
    // one that starts at -pi.
    const int k = static_cast<int>(std::floor(u)) % lobes;
    const float f = u - std::floor(u);
    const float height = 0.55f + 0.45f * Hash01(k, 0, g.seed);
    const float bump = std::sqrt(std::max(0.0f, std::sin(kPi * f)));
    // Lies between radius x (1 - roughness) in the notches and at most radius x (1 + roughness) on
    // a bump: 8 to 12 for radius 10 and roughness 0.2. GeometryBounds counts on that upper limit.
    return g.radius * (1.0f - g.roughness + 2.0f * g.roughness * height * bump);
}

}  // namespace

// The result is in the shape's own units, negative inside and positive outside.
float SignedDistance(const ArtGeometry& g, Vector2 p) {
    switch (g.kind) {
        case ArtShapeKind::Ellipse:
            return EllipseDistance(p - g.center, g.radii);
        case ArtShapeKind::Capsule:
            return CapsuleDistance(p, g.from, g.to, g.radius, g.radiusTo);
        case ArtShapeKind::RoundedRect:
            return RoundedRectDistance(p, g.center, g.size, g.corner, g.rotation);
        case ArtShapeKind::Polygon:
            return PolygonDistance(g.points, p);
        case ArtShapeKind::Star:
            // Builds the star's points anew on every call, which is why DrawOnce turns a star into
            // a polygon before its pixel loops.
            return PolygonDistance(StarPoints(g), p);
        case ArtShapeKind::Ring:
            // Distance from the middle line of the band less half its width, so the hole counts as
            // outside: with radius 10 and width 4 the centre gives 8 and a point 11 away gives -1.
            return std::fabs(Length(p - g.center) - g.radius) - g.width * 0.5f;
        case ArtShapeKind::Puff: {
            const Vector2 q = p - g.center;
            const float len = Length(q);
            // The bumps make the radial distance overstate the true one; 0.8 keeps edges soft
            // enough without blurring them.
            return (len - PuffRadius(g, std::atan2(q.y, q.x))) * 0.8f;
        }
    }
    return 1e9f;
}

// May be larger than the shape but not smaller, because DrawOnce visits no pixels beyond this box
// plus its margin.
Rect GeometryBounds(const ArtGeometry& g) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    auto span = [&](Vector2 c, float rx, float ry) {
        x0 = c.x - rx;
        x1 = c.x + rx;
        y0 = c.y - ry;
        y1 = c.y + ry;
    };
    switch (g.kind) {
        case ArtShapeKind::Ellipse:
            span(g.center, g.radii.x, g.radii.y);
            break;
        case ArtShapeKind::Capsule: {
            // The larger radius is used at both ends, which is generous at the thin end of a
            // taper.
            const float r = std::max(g.radius, g.radiusTo);
            x0 = std::min(g.from.x, g.to.x) - r;
            x1 = std::max(g.from.x, g.to.x) + r;
            y0 = std::min(g.from.y, g.to.y) - r;
            y1 = std::max(g.from.y, g.to.y) + r;
            break;
        }
        case ArtShapeKind::RoundedRect: {
            // Half the diagonal reaches the corners at any rotation, so the angle need not be
            // looked at: a 6 x 8 box gives 5.
            const float r = 0.5f * Length(g.size);
            span(g.center, r, r);
            break;
        }
        case ArtShapeKind::Polygon:
        case ArtShapeKind::Star: {
            const std::vector<Vector2> pts =
                g.kind == ArtShapeKind::Star ? StarPoints(g) : g.points;
            if (pts.empty()) return {};
            x0 = x1 = pts[0].x;
            y0 = y1 = pts[0].y;
            for (const Vector2& q : pts) {
                x0 = std::min(x0, q.x);
                x1 = std::max(x1, q.x);
                y0 = std::min(y0, q.y);
                y1 = std::max(y1, q.y);
            }
            break;
        }
        case ArtShapeKind::Ring:
            span(g.center, g.radius + g.width * 0.5f, g.radius + g.width * 0.5f);
            break;
        case ArtShapeKind::Puff: {
            const float r = g.radius * (1.0f + g.roughness) + 0.5f;
            span(g.center, r, r);
            break;
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// A solid paint gives `color`, and so does any paint without stops. Kind None with stops gives the
// first stop's colour.
Color ArtPaint::At(Vector2 p) const {
    if (kind == Kind::Solid || kind == Kind::None || stops.empty())
        return stops.empty() || kind == Kind::Solid ? color : stops.front().color;
    float t = 0.0f;
    if (kind == Kind::Linear) {
        const Vector2 axis = to - from;
        const float len2 = Dot(axis, axis);
        // Position of p along the axis, 0 at `from` and 1 at `to`: from (0, 0) to (10, 0), the
        // point (4, 7) gives 0.4. A zero-length axis gives 0, the first stop.
        t = len2 > 0 ? Dot(p - from, axis) / len2 : 0.0f;
    } else {
        t = radius > 0 ? Length(p - from) / radius : 0.0f;
    }
    if (t <= stops.front().t) return stops.front().color;
    if (t >= stops.back().t) return stops.back().color;
    // Stops must be in ascending t, since the first one at or past t ends the search. Two stops at
    // the same t make a hard edge: exactly there the first one shows, just beyond it the second.
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].t) {
            const ArtGradientStop& a = stops[i - 1];
            const ArtGradientStop& b = stops[i];
            const float span = b.t - a.t;
            const float k = span > 0 ? (t - a.t) / span : 1.0f;
            return {LerpUnclamped(a.color.r, b.color.r, k), LerpUnclamped(a.color.g, b.color.g, k),
                    LerpUnclamped(a.color.b, b.color.b, k), LerpUnclamped(a.color.a, b.color.a, k)};
        }
    }
    return stops.back().color;
}

float ArtValueNoise(Vector2 p, uint32_t seed) {
    // floor rather than a cast, so that the fraction stays within 0..1 for negative positions:
    // -0.25 lies in cell -1 at 0.75.
    const float fx = std::floor(p.x), fy = std::floor(p.y);
    const int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    // Smoothed weights level off at cell borders, which hides the grid that plain linear blending
    // would show.
    const float tx = Smooth(p.x - fx), ty = Smooth(p.y - fy);
    const float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    const float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    return LerpUnclamped(LerpUnclamped(a, b, tx), LerpUnclamped(c, d, tx), ty);
}

float ArtFractalNoise(Vector2 p, uint32_t seed) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int octave = 0; octave < 4; ++octave) {
        // Each octave gets its own seed; with a shared one the grids would repeat the same values
        // where they meet at the origin.
        sum += amp * ArtValueNoise(p, seed + static_cast<uint32_t>(octave) * 7919U);
        norm += amp;
        amp *= 0.5f;
        p = p * 2.0f;
    }
    // The weights 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375; dividing by their sum brings the
    // range back to 0..1.
    return sum / norm;
}

// Negative sizes become 0 and give an empty canvas. The buffer is sized from width_ and height_,
// so the class must declare them before px_.
ArtCanvas::ArtCanvas(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      px_(static_cast<size_t>(width_) * height_ * 4, 0.0f) {}

// `origin` is the pixel where the shape space's (0, 0) lands. The negative d turns y-up shapes
// into rows that run down: with origin (50, 80) and scale 10, the point (2, 3) lands on pixel (70,
// 50).
void ArtCanvas::SetOrigin(Vector2 origin, float scale) {
    toPixels_ = Affine2D{};
    toPixels_.a = scale;
    toPixels_.d = -scale;
    toPixels_.tx = origin.x;
    toPixels_.ty = origin.y;
}

// Outside the canvas this points to a shared transparent pixel, so neighbours can be read without
// a bounds check. The colour is premultiplied.
const float* ArtCanvas::At(int x, int y) const {
    static const float kZero[4] = {0, 0, 0, 0};
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kZero;
    return &px_[(static_cast<size_t>(y) * width_ + x) * 4];
}

void ArtCanvas::Draw(const ArtShape& shape, const Affine2D& local, bool wrapX) {
    const Affine2D m = toPixels_ * local;
    DrawOnce(shape, m);
    if (wrapX) {
        // A copy one canvas width to either side brings in what sticks out over the opposite edge,
        // so the picture repeats sideways. At width 64 a shape reaching x = 70 also covers columns
        // 0 to 5. The shift is added after the mapping, hence in pixels.
        for (float shift : {-static_cast<float>(width_), static_cast<float>(width_)}) {
            Affine2D t = m;
            t.tx += shift;
            DrawOnce(shape, t);
        }
    }
}

namespace {

// Both src and dst are premultiplied. Handing in plain colour would make soft edges too bright.
void BlendInto(float* dst, const float src[4], ArtBlend blend) {
    switch (blend) {
        case ArtBlend::Normal: {
            const float k = 1.0f - src[3];
            for (int c = 0; c < 4; ++c) dst[c] = src[c] + dst[c] * k;
            break;
        }
        case ArtBlend::Add:
            for (int c = 0; c < 4; ++c) dst[c] = std::min(1.0f, dst[c] + src[c]);
            break;
        case ArtBlend::Atop: {
            // The destination's alpha is left as it was and scales the source, so paint lands on
            // existing paint and never widens the silhouette.
            const float da = dst[3], k = 1.0f - src[3];
            for (int c = 0; c < 3; ++c) dst[c] = src[c] * da + dst[c] * k;
            break;
        }
        case ArtBlend::Erase: {
            // Uses the source's alpha alone. Colour shrinks along with alpha, which keeps the
            // pixel premultiplied.
            const float k = 1.0f - src[3];
            for (int c = 0; c < 4; ++c) dst[c] *= k;
            break;
        }
    }
}

}  // namespace

void ArtCanvas::DrawOnce(const ArtShape& shape, const Affine2D& m) {
    if (width_ == 0 || height_ == 0) return;
    // A copy, because a star is replaced by its points here, once for the whole shape.
    ArtGeometry g = shape.geometry;
    if (g.kind == ArtShapeKind::Star) {
        g.points = StarPoints(g);
        g.kind = ArtShapeKind::Polygon;
    }
    // Pixels per shape unit; for uneven scaling it is the geometric mean of the two. The
    // determinant is negative when y is flipped, hence fabs: 10 and -10 give 10. A zero scale has
    // no inverse and must leave before the next line.
    const float scale = std::sqrt(std::fabs(m.Determinant()));
    if (scale <= 0.0f) return;
    const Affine2D inv = m.Inverse();

    // Pixel rectangle to visit: the shape's bounds grown by the stroke, the feather and a pixel.
    Rect b = GeometryBounds(g);
    const float grow = shape.strokeWidth * 0.5f + shape.feather + 1.5f / scale;
    b = {b.x - grow, b.y - grow, b.width + 2 * grow, b.height + 2 * grow};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // Under rotation any of the four corners may be the outermost one, so all are mapped.
    for (Vector2 corner : {Vector2{b.x, b.y}, Vector2{b.xMax(), b.y}, Vector2{b.x, b.yMax()},
                           Vector2{b.xMax(), b.yMax()}}) {
        const Vector3 q = m.MultiplyPoint(corner);
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    // Clipped to the canvas. A shape wholly outside ends up with its first pixel past its last,
    // and the loops do not run.
    const int px0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int py0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int px1 = std::min(width_ - 1, static_cast<int>(std::ceil(x1)));
    const int py1 = std::min(height_ - 1, static_cast<int>(std::ceil(y1)));

    const bool hasFill = shape.fill.visible();
    // From here on distances and widths are in pixels, so edges stay one pixel soft at any scale.
    const float featherPx = shape.feather * scale;
    const float strokePx = shape.strokeWidth * scale;
    const bool hasStroke = strokePx > 0.0f && shape.strokeColor.a > 0.0f;
    // Pixels are visited in 8 x 8 tiles. The distance at a tile's centre bounds it over the whole
    // tile (distances change by at most one pixel per pixel; the margin covers the shapes whose
    // measure is only close to a true distance), so tiles wholly outside are skipped and tiles
    // wholly inside skip the edge work.
    constexpr int kTile = 8;
    const bool exact = g.kind != ArtShapeKind::Ellipse && g.kind != ArtShapeKind::Puff;
    // Half the diagonal of an 8 x 8 tile is about 5.66, so the margin is about 7.66, or 10.49 for
    // ellipses and puffs.
    const float margin = kTile * 0.7072f * (exact ? 1.0f : 1.5f) + 2.0f;
    // How far from the outline paint can still appear: half the stroke, the feather and a pixel of
    // edge smoothing.
    const float reach = strokePx * 0.5f + featherPx + 1.0f;
    for (int ty = py0; ty <= py1; ty += kTile) {
        for (int tx = px0; tx <= px1; tx += kTile) {
            const int tx1 = std::min(px1, tx + kTile - 1), ty1 = std::min(py1, ty + kTile - 1);
            // Pixel n covers n to n + 1, so the tile's centre includes one more than its last
            // index: pixels 0 to 7 have their centre at 4.
            const Vector3 c3 =
                inv.MultiplyPoint({(tx + tx1 + 1) * 0.5f, (ty + ty1 + 1) * 0.5f, 0.0f});
            const float dc = SignedDistance(g, {c3.x, c3.y}) * scale;
            if (dc - margin > reach) continue;
            const bool interior = dc + margin < -reach && shape.bands.empty();
            for (int y = ty; y <= ty1; ++y) {
                for (int x = tx; x <= tx1; ++x) {
                    const Vector3 u3 = inv.MultiplyPoint({x + 0.5f, y + 0.5f, 0.0f});
                    const Vector2 u{u3.x, u3.y};
                    const float d = interior ? -1e6f : SignedDistance(g, u) * scale;
                    float cov = 0.0f;
                    if (hasFill) {
                        if (featherPx > 0.0f) {
                            // The soft edge lies almost wholly outside the outline: with a feather
                            // of 3 pixels t is 1 at d = -1, 0.5 at d = 1 and 0 at d = 3.
                            const float t =
                                interior ? 1.0f : Clamp01((featherPx - d) / (featherPx + 1.0f));
                            cov = Smooth(t);
                        } else {
                            // A ramp one pixel wide centred on the outline: d = -0.5 is fully
                            // covered, 0 is half and 0.5 is empty.
                            cov = Clamp01(0.5f - d);
                        }
                    }
                    // The stroke straddles the outline. A 2-pixel stroke is full up to 0.5 pixels
                    // from it and gone at 1.5.
                    const float strokeCov =
                        hasStroke ? Clamp01(strokePx * 0.5f + 0.5f - std::fabs(d)) : 0.0f;
                    if (cov <= 0.0f && strokeCov <= 0.0f) continue;

                    float src[4] = {0, 0, 0, 0};
                    if (cov > 0.0f) {
                        Color c = shape.fill.At(u);
                        for (const ArtBand& band : shape.bands) {
                            // Tests the shape at a shifted point. Where that point falls outside,
                            // the band's colour shows, which makes a strip along the side the
                            // offset points to. Later bands cover earlier ones, and the fill's
                            // alpha is unaffected.
                            const float bd = SignedDistance(g, u + band.offset) * scale;
                            const float out = Clamp01(0.5f + bd) * band.color.a;
                            c.r = LerpUnclamped(c.r, band.color.r, out);
                            c.g = LerpUnclamped(c.g, band.color.g, out);
                            c.b = LerpUnclamped(c.b, band.color.b, out);
                        }
                        if (shape.noise > 0.0f) {
                            const float n = ArtFractalNoise(u * shape.noiseScale, shape.noiseSeed);
                            // Stretches the noise so that values below about 0.19 become 0 and
                            // those above about 0.81 become 1. The strength limits the loss: at
                            // 0.5 at least half the coverage remains. The stroke is not thinned.
                            cov *= LerpUnclamped(1.0f, Clamp01(n * 1.6f - 0.3f), shape.noise);
                        }
                        const float a = Clamp01(c.a) * cov;
                        src[0] = Clamp01(c.r) * a;
                        src[1] = Clamp01(c.g) * a;
                        src[2] = Clamp01(c.b) * a;
                        src[3] = a;
                    }
                    if (strokeCov > 0.0f) {
                        // The stroke is laid over the fill within src, before the canvas is
                        // touched. That way the opacity below fades the shape as one, and the fill
                        // does not show through the stroke.
                        const float sa = Clamp01(shape.strokeColor.a) * strokeCov;
                        const float k = 1.0f - sa;
                        src[0] = Clamp01(shape.strokeColor.r) * sa + src[0] * k;
                        src[1] = Clamp01(shape.strokeColor.g) * sa + src[1] * k;
                        src[2] = Clamp01(shape.strokeColor.b) * sa + src[2] * k;
                        src[3] = sa + src[3] * k;
                    }
                    const float op = Clamp01(shape.opacity);
                    // Scaling all four channels together keeps the pixel premultiplied.
                    for (float& v : src) v *= op;
                    BlendInto(&px_[(static_cast<size_t>(y) * width_ + x) * 4], src, shape.blend);
                }
            }
        }
    }
}

// Places the source's top-left pixel at (x, y), which may be negative; rows and columns beyond
// this canvas are dropped.
void ArtCanvas::Composite(const ArtCanvas& source, ArtBlend blend, float opacity, int x, int y) {
    const float op = Clamp01(opacity);
    for (int sy = 0; sy < source.height_; ++sy) {
        const int dy = sy + y;
        if (dy < 0 || dy >= height_) continue;
        for (int sx = 0; sx < source.width_; ++sx) {
            const int dx = sx + x;
            if (dx < 0 || dx >= width_) continue;
            const float* s = &source.px_[(static_cast<size_t>(sy) * source.width_ + sx) * 4];
            if (s[3] <= 0.0f && blend != ArtBlend::Atop) continue;
            const float src[4] = {s[0] * op, s[1] * op, s[2] * op, s[3] * op};
            BlendInto(&px_[(static_cast<size_t>(dy) * width_ + dx) * 4], src, blend);
        }
    }
}

namespace {

// One box pass of half-width k along a line of `n` samples `stride` apart, four channels each.
void BoxLine(float* data, int n, size_t stride, int k, std::vector<float>& tmp) {
    // Keeps a running sum, so the cost does not grow with k. Results go to tmp because the sum
    // still has to subtract the original samples. Samples past the ends count as zero, so paint
    // fades towards the border.
    tmp.assign(static_cast<size_t>(n) * 4, 0.0f);
    const float norm = 1.0f / static_cast<float>(2 * k + 1);
    for (int c = 0; c < 4; ++c) {
        float sum = 0.0f;
        for (int i = -k; i <= k; ++i)
            if (i >= 0 && i < n) sum += data[static_cast<size_t>(i) * stride + c];
        for (int i = 0; i < n; ++i) {
            tmp[static_cast<size_t>(i) * 4 + c] = sum * norm;
            // Moves the window one step on: with k = 1 and i = 2 it covers 1 to 3, then gains 4
            // and loses 1.
            const int add = i + k + 1, drop = i - k;
            if (add < n) sum += data[static_cast<size_t>(add) * stride + c];
            if (drop >= 0) sum -= data[static_cast<size_t>(drop) * stride + c];
        }
    }
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 4; ++c)
            data[static_cast<size_t>(i) * stride + c] = tmp[static_cast<size_t>(i) * 4 + c];
}

}  // namespace

void ArtCanvas::Blur(float radius) {
    if (radius <= 0.0f || px_.empty()) return;
    // Three box passes of width w approximate a Gaussian of sigma = radius / 2.
    const float sigma = radius * 0.5f;
    // Three boxes of width 2k + 1 have a combined variance of ((2k + 1)^2 - 1) / 4; setting that
    // to sigma squared gives this k. A radius of 8 has sigma 4 and k = 4. The minimum of 1 makes a
    // tiny radius still blur.
    const int k = std::max(
        1, static_cast<int>(std::lround((std::sqrt(4.0f * sigma * sigma + 1.0f) - 1.0f) * 0.5f)));
    std::vector<float> tmp, sums(static_cast<size_t>(width_) * 4), column(px_.size());
    const size_t stride = static_cast<size_t>(width_) * 4;
    const float norm = 1.0f / static_cast<float>(2 * k + 1);
    for (int pass = 0; pass < 3; ++pass) {
        // Rows are blurred in place, then the columns read that result. Working on premultiplied
        // colour keeps transparent pixels from darkening the edges.
        for (int y = 0; y < height_; ++y) BoxLine(&px_[y * stride], width_, 4, k, tmp);
        // Columns run down all at once, row by row, so memory is read in order.
        std::fill(sums.begin(), sums.end(), 0.0f);
        // Fills the window for row 0, which reaches down to row k or the last row; rows above the
        // canvas add nothing.
        for (int y = 0; y <= std::min(k, height_ - 1); ++y)
            for (size_t i = 0; i < stride; ++i) sums[i] += px_[y * stride + i];
        for (int y = 0; y < height_; ++y) {
            for (size_t i = 0; i < stride; ++i) column[y * stride + i] = sums[i] * norm;
            const int add = y + k + 1, drop = y - k;
            if (add < height_)
                for (size_t i = 0; i < stride; ++i) sums[i] += px_[add * stride + i];
            if (drop >= 0)
                for (size_t i = 0; i < stride; ++i) sums[i] -= px_[drop * stride + i];
        }
        // The finished pass becomes the canvas, and the old buffer is wholly overwritten by the
        // next one.
        px_.swap(column);
    }
}

// Tints painted pixels whose neighbour at `offset` has less paint, which shades the edge facing
// that way. The offset is in pixels with y running down, so (0, -3) shades top edges.
void ArtCanvas::ShadeBySilhouette(Vector2 offset, Color color) {
    if (px_.empty()) return;
    std::vector<float> alpha(static_cast<size_t>(width_) * height_);
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = px_[i * 4 + 3];
    auto sample = [&](float fx, float fy) {
        // Bilinear, transparent outside.
        fx -= 0.5f;
        fy -= 0.5f;
        const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
        const float tx = fx - x0, ty = fy - y0;
        auto at = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0.0f;
            return alpha[static_cast<size_t>(y) * width_ + x];
        };
        return LerpUnclamped(LerpUnclamped(at(x0, y0), at(x0 + 1, y0), tx),
                             LerpUnclamped(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx), ty);
    };
    const float cr = Clamp01(color.r), cg = Clamp01(color.g), cb = Clamp01(color.b);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float* p = &px_[(static_cast<size_t>(y) * width_ + x) * 4];
            const float a = p[3];
            if (a <= 0.0f) continue;
            const float there = sample(x + 0.5f + offset.x, y + 0.5f + offset.y);
            // The share of this pixel's alpha that is missing there: 0.8 here and 0.2 there give
            // 0.75. Dividing by a keeps soft edges from counting as missing paint when the offset
            // is zero.
            const float k = Clamp01((a - there) / a) * Clamp01(color.a);
            if (k <= 0.0f) continue;
            // The target colour is multiplied by a to match the premultiplied pixel. Alpha is not
            // written, so the silhouette keeps its form.
            p[0] = LerpUnclamped(p[0], cr * a, k);
            p[1] = LerpUnclamped(p[1], cg * a, k);
            p[2] = LerpUnclamped(p[2], cb * a, k);
        }
}

void ArtCanvas::OutlineSilhouette(float width, Color color) {
    if (px_.empty() || width <= 0.0f) return;
    // The alphas are copied because the last loop raises them in px_; reading those back would
    // make the outline grow from itself.
    std::vector<float> alpha(static_cast<size_t>(width_) * height_);
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = px_[i * 4 + 3];
    // Disc of offsets, each weighted by how much of its pixel lies inside the radius.
    struct Tap {
        int dx, dy;
        float w;
    };
    std::vector<Tap> taps;
    const int r = static_cast<int>(std::ceil(width + 0.5f));
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            // Full weight up to half a pixel inside the radius, fading to 0 half a pixel beyond
            // it. A width of 1 gives direct neighbours 0.5 and diagonal ones about 0.09.
            const float w =
                Clamp01(width + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)));
            if (w > 0.0f) taps.push_back({dx, dy, w});
        }
    // A box dilation (rows, then columns) finds the pixels with any paint within reach, so the
    // disc is only searched near the silhouette.
    std::vector<float> rows(alpha.size()), near(alpha.size());
    // Splitting the square into rows and then columns costs two short scans per pixel instead of
    // one over the whole square.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float m = 0.0f;
            for (int k = std::max(0, x - r); k <= std::min(width_ - 1, x + r); ++k)
                m = std::max(m, alpha[static_cast<size_t>(y) * width_ + k]);
            rows[static_cast<size_t>(y) * width_ + x] = m;
        }
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float m = 0.0f;
            for (int k = std::max(0, y - r); k <= std::min(height_ - 1, y + r); ++k)
                m = std::max(m, rows[static_cast<size_t>(k) * width_ + x]);
            near[static_cast<size_t>(y) * width_ + x] = m;
        }
    const float ca = Clamp01(color.a);
    const float cr = Clamp01(color.r), cg = Clamp01(color.g), cb = Clamp01(color.b);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float* p = &px_[(static_cast<size_t>(y) * width_ + x) * 4];
            // An opaque pixel would hide the outline beneath it, and one with no paint in reach
            // would get none.
            if (p[3] >= 1.0f || near[static_cast<size_t>(y) * width_ + x] <= 0.0f) continue;
            float grown = 0.0f;
            for (const Tap& t : taps) {
                const int sx = x + t.dx, sy = y + t.dy;
                if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) continue;
                grown = std::max(grown, alpha[static_cast<size_t>(sy) * width_ + sx] * t.w);
                if (grown >= 1.0f) break;
            }
            // The outline goes underneath, so it gets just the share that existing paint lets
            // through: over alpha 0.6, a full outline adds 0.4 and the pixel becomes opaque.
            const float oa = grown * ca * (1.0f - p[3]);
            p[0] += cr * oa;
            p[1] += cg * oa;
            p[2] += cb * oa;
            p[3] += oa;
        }
}

Image ArtCanvas::ToImage() const {
    Image img(width_, height_);
    Rgba8* out = img.data();
    for (size_t i = 0, p = 0; i < px_.size(); i += 4, ++p) {
        const float a = Clamp01(px_[i + 3]);
        // Nothing to divide by at zero alpha; such a pixel stays as the new image holds it.
        if (a <= 0.0f) continue;
        // Adding a half rounds to the nearest byte. A stored 0.25 at alpha 0.5 is divided back to
        // 0.5 and becomes 128.
        auto byte = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
        out[p] = {byte(px_[i] / a), byte(px_[i + 1] / a), byte(px_[i + 2] / a), byte(a)};
    }
    return img;
}

}  // namespace engine
