// The rasteriser's primitives on small canvases: coverage at edges, gradients, strokes, shade
// bands, silhouette outlines, blur, noise, wrapping, and a golden picture of all of them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "art_test_support.h"
#include "engine/art/art_raster.h"

using namespace engine;

namespace {

// Draws single shapes on small, fresh canvases and compares pixels with numbers worked out by hand
// from the geometry. A test builds a shape, often with Solid, draws it on a Canvas, then reads it
// back in units through AlphaAt or in pixel columns and rows through At and RowSum. The paint and
// noise tests call their functions directly and need no canvas. Sampler then paints many kinds of
// shape into one picture, which is compared with a second run of itself and with a golden file, so
// that changes between the sampled points show up too.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};

// A canvas of w × h pixels with one unit per pixel and the unit origin at its centre.
ArtCanvas Canvas(int w, int h) {
    ArtCanvas c(w, h);
    // The canvases made here have even sides, so the unit origin falls on a corner between pixels
    // and pixel centres lie at half units. An odd side would move the centres to whole units and
    // spoil the hand-picked sample points.
    c.SetOrigin({w * 0.5f, h * 0.5f}, 1.0f);
    return c;
}

// The geometry is taken by value and moved in, so a caller's own copy stays usable for further
// shapes. Stroke, feather, bands and blend keep the ArtShape defaults until the caller sets them.
ArtShape Solid(ArtGeometry g, Color c = kWhite) {
    ArtShape s;
    s.geometry = std::move(g);
    s.fill = ArtPaint::Solid(c);
    return s;
}

// Alpha of the pixel whose centre is at unit point (x, y) on a Canvas(w, h).
float AlphaAt(const ArtCanvas& c, float x, float y) {
    const int px = static_cast<int>(std::floor(c.width() * 0.5f + x));
    // Units grow upwards while rows grow downwards, hence the minus. On a canvas 20 high, y = 0.5
    // gives floor(9.5) = row 9, the row just above the origin.
    const int py = static_cast<int>(std::floor(c.height() * 0.5f - y));
    return c.At(px, py)[3];
}

// Points are pixel centres, in units.
struct EdgeCase {
    const char* name;
    ArtGeometry geometry;
    Vector2 inside, outside, edge;
    float edgeLo = 0.4f, edgeHi = 0.6f;  // coverage of the pixel the edge runs through
};

std::vector<EdgeCase> EdgeCases() {
    std::vector<EdgeCase> cases;
    ArtGeometry g;
    g.kind = ArtShapeKind::Ellipse;
    g.radii = {6.5f, 4};
    // The ellipse ends at x = 6.5, the middle of the pixel from 6 to 7, so about half of that
    // pixel is covered. The rectangle, capsule, polygon and ring also put an edge through a pixel
    // centre, such as 11 / 2 = 5.5 for the rectangle.
    cases.push_back({"ellipse", g, {0.5f, 0.5f}, {7.5f, 0.5f}, {6.5f, 0.5f}});
    // Starting again from an empty geometry keeps fields of the previous kind from leaking into
    // the next case.
    g = {};
    g.kind = ArtShapeKind::RoundedRect;
    g.size = {11, 6};
    g.corner = 1;
    cases.push_back({"rect", g, {0.5f, 0.5f}, {0.5f, 4.5f}, {5.5f, 0.5f}});
    g = {};
    g.kind = ArtShapeKind::Capsule;
    g.from = {-4, 0.5f};
    g.to = {4, 0.5f};
    g.radius = 2;
    g.radiusTo = 2;
    cases.push_back({"capsule", g, {0.5f, 0.5f}, {0.5f, 3.5f}, {0.5f, 2.5f}});
    g = {};
    g.kind = ArtShapeKind::Polygon;
    g.points = {{-5.5f, -5.5f}, {5.5f, -5.5f}, {5.5f, 5.5f}};
    // The sampled edge is the upright side at x = 5.5. The outside point is within the bounding
    // box but above the slanted side y = x, so filling the whole box would fail.
    cases.push_back({"polygon", g, {3.5f, -2.5f}, {-3.5f, 2.5f}, {5.5f, 0.5f}});
    g = {};
    g.kind = ArtShapeKind::Ring;
    g.radius = 5;
    g.width = 3;
    // The band is centred on the radius and runs from 5 - 1.5 = 3.5 to 5 + 1.5 = 6.5. The outside
    // point lies in the hole, so a filled disc would fail.
    cases.push_back({"ring", g, {4.5f, 0.5f}, {0.5f, 0.5f}, {6.5f, 0.5f}});
    g = {};
    g.kind = ArtShapeKind::Star;
    g.spikes = 4;
    g.outer = 7;
    g.inner = 2;
    // The sides cross the sampled pixel at a slant, so its coverage is no neat half and the
    // accepted range is wider. The outside point is about 6.4 from the centre, less than the outer
    // radius of 7, but in the notch between two spikes.
    cases.push_back({"star", g, {0.5f, 0.5f}, {4.5f, 4.5f}, {0.5f, 4.5f}, 0.3f, 0.9f});
    return cases;
}

TEST(ArtRaster, ShapesCoverInsideFullyOutsideNotAndHalfAtTheEdge) {
    for (const EdgeCase& c : EdgeCases()) {
        SCOPED_TRACE(c.name);
        ArtCanvas canvas = Canvas(20, 20);
        canvas.Draw(Solid(c.geometry));
        EXPECT_FLOAT_EQ(AlphaAt(canvas, c.inside.x, c.inside.y), 1.0f);
        EXPECT_FLOAT_EQ(AlphaAt(canvas, c.outside.x, c.outside.y), 0.0f);
        const float edge = AlphaAt(canvas, c.edge.x, c.edge.y);
        EXPECT_GE(edge, c.edgeLo);
        EXPECT_LE(edge, c.edgeHi);
    }
}

TEST(ArtRaster, CoverageFallsOffOverOnePixelAcrossAnEdge) {
    ArtGeometry g;
    g.kind = ArtShapeKind::RoundedRect;
    g.size = {8.5f, 20};  // right edge at x = 4.25: a quarter into the pixel from 4 to 5
    g.center = {0, 0};
    ArtCanvas canvas = Canvas(20, 20);
    canvas.Draw(Solid(g));
    EXPECT_FLOAT_EQ(AlphaAt(canvas, 3.5f, 0.5f), 1.0f);
    EXPECT_NEAR(AlphaAt(canvas, 4.5f, 0.5f), 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(AlphaAt(canvas, 5.5f, 0.5f), 0.0f);
}

TEST(ArtRaster, GradientsReachTheirEndColoursAndClampBeyond) {
    ArtPaint linear;
    linear.kind = ArtPaint::Kind::Linear;
    linear.from = {0, 0};
    linear.to = {10, 0};
    linear.stops = {{0, kRed}, {1, kBlue}};
    // Only the position along the line from start to end counts, so y = 3 and y = -3 must not
    // change the colour.
    EXPECT_EQ(linear.At({0, 3}), kRed);
    EXPECT_EQ(linear.At({10, -3}), kBlue);
    EXPECT_EQ(linear.At({-5, 0}), kRed);
    EXPECT_EQ(linear.At({25, 0}), kBlue);
    const Color mid = linear.At({5, 0});
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);

    ArtPaint radial;
    radial.kind = ArtPaint::Kind::Radial;
    radial.from = {1, 1};
    radial.radius = 4;
    radial.stops = {{0, kWhite}, {0.5f, kRed}, {1, Color{0, 0, 0, 0}}};
    EXPECT_EQ(radial.At({1, 1}), kWhite);
    // The distance from the centre is 2, and 2 / 4 = 0.5 lands exactly on the middle stop. The
    // next point is 8 away, t = 2, and is held at the last stop.
    EXPECT_EQ(radial.At({3, 1}), kRed);
    EXPECT_EQ(radial.At({1, 9}).a, 0.0f);
    EXPECT_FLOAT_EQ(radial.At({1, 4}).a, 0.5f);  // t = 0.75: half way from red to clear
}

// Sum of a channel's coverage along row y, for x in [x0, x1).
float RowSum(const ArtCanvas& c, int y, int x0, int x1, int channel) {
    // Partly covered pixels add their fraction, so the sum measures a width in pixels.
    float sum = 0;
    for (int x = x0; x < x1; ++x) sum += c.At(x, y)[channel];
    return sum;
}

TEST(ArtRaster, StrokeIsAsWideAsAskedAndCentredOnTheEdge) {
    for (float width : {1.0f, 2.0f, 4.0f}) {
        SCOPED_TRACE(width);
        ArtShape s;
        s.geometry.kind = ArtShapeKind::RoundedRect;
        s.geometry.size = {20, 20};
        s.fill = ArtPaint::Solid(kWhite);
        s.strokeWidth = width;
        s.strokeColor = kRed;
        ArtCanvas canvas = Canvas(40, 40);
        canvas.Draw(s);
        // Red but not green: the stroke. Across the right edge (x = 10, pixel column 30).
        float stroke = 0;
        // Starting at the centre column leaves out the left edge, so one stroke is measured and
        // not two.
        for (int x = 20; x < 40; ++x) {
            const float* p = canvas.At(x, 20);
            // White adds 1 - 1 = 0 and full red adds 1. This relies on colour being multiplied by
            // alpha: with width 1, the pixel inside the edge gives 1 - 0.5 and the one outside
            // gives 0.5 - 0, which sum to 1.
            stroke += p[0] - p[1];
        }
        EXPECT_NEAR(stroke, width, 0.05f);
        // Half of it lies outside the fill.
        EXPECT_NEAR(RowSum(canvas, 20, 30, 40, 3), width * 0.5f, 0.05f);
    }
}

TEST(ArtRaster, ShadeBandLiesAlongTheSideItsOffsetPointsTo) {
    ArtShape s = Solid({}, kWhite);
    s.geometry.kind = ArtShapeKind::RoundedRect;
    s.geometry.size = {12, 12};
    // The square spans x = -6 to 6, which is columns 4 to 15. The offset of 3 to the right claims
    // the part from x = 3 to 6.
    s.bands.push_back({{3, 0}, kBlue});
    ArtCanvas canvas = Canvas(20, 20);
    canvas.Draw(s);
    EXPECT_FLOAT_EQ(canvas.At(15, 10)[0], 0.0f);  // last three columns (13..15): blue
    EXPECT_FLOAT_EQ(canvas.At(13, 10)[2], 1.0f);
    EXPECT_FLOAT_EQ(canvas.At(12, 10)[0], 1.0f);  // the rest: white
    EXPECT_FLOAT_EQ(canvas.At(4, 10)[0], 1.0f);
}

TEST(ArtRaster, SilhouetteOutlineAndShadeFollowTheUnionOfShapes) {
    // Two overlapping discs: the outline rings the pair, not each disc.
    ArtCanvas canvas = Canvas(40, 20);
    ArtGeometry a;
    a.kind = ArtShapeKind::Ellipse;
    a.center = {-4, 0};
    a.radii = {6, 6};
    ArtGeometry b = a;
    b.center = {4, 0};
    canvas.Draw(Solid(a));
    canvas.Draw(Solid(b));
    // The outline is taken from what the canvas already holds, so both discs have to be drawn
    // first.
    canvas.OutlineSilhouette(2.0f, kRed);
    // Row 10 runs through both centres; the left disc's edge is at pixel x = 10.
    EXPECT_FLOAT_EQ(canvas.At(20, 10)[1], 1.0f);  // where the discs meet: white, no rim
    EXPECT_FLOAT_EQ(canvas.At(11, 10)[1], 1.0f);
    EXPECT_NEAR(canvas.At(9, 10)[0], 1.0f, 0.03f);  // just outside: the red rim
    EXPECT_FLOAT_EQ(canvas.At(9, 10)[1], 0.0f);
    EXPECT_FLOAT_EQ(canvas.At(6, 10)[3], 0.0f);  // beyond the rim: nothing
    for (float width : {2.0f, 4.0f}) {
        SCOPED_TRACE(width);
        ArtCanvas one = Canvas(40, 20);
        one.Draw(Solid(a));
        one.OutlineSilhouette(width, kRed);
        // Red minus green again counts only the rim. Stopping before column 16 keeps the disc's
        // right side, near column 22, out of the sum.
        const float rim = RowSum(one, 10, 0, 16, 0) - RowSum(one, 10, 0, 16, 1);
        EXPECT_GT(rim, width - 0.7f);
        EXPECT_LT(rim, width + 0.3f);
    }

    ArtCanvas shaded = Canvas(40, 20);
    shaded.Draw(Solid(a));
    shaded.Draw(Solid(b));
    shaded.ShadeBySilhouette({-3, 0}, kBlue);
    EXPECT_FLOAT_EQ(shaded.At(11, 10)[2], 1.0f);  // the union's left side is shaded
    // Blue and white both have a full blue channel, so it is the missing red that proves the
    // shade.
    EXPECT_FLOAT_EQ(shaded.At(11, 10)[0], 0.0f);
    EXPECT_FLOAT_EQ(shaded.At(17, 10)[0], 1.0f);  // where the discs overlap, not
}

TEST(ArtRaster, FeatherAndBlurSpreadPaintWithoutMakingMore) {
    // The kind stays at its default, which has to be one that is sized by radii.
    ArtShape s = Solid({});
    s.geometry.radii = {4, 4};
    s.feather = 4;
    ArtCanvas canvas = Canvas(30, 30);
    canvas.Draw(s);
    EXPECT_FLOAT_EQ(AlphaAt(canvas, 0.5f, 0.5f), 1.0f);
    // This point is 2.5 units past the radius of 4, so its alpha can come only from the feather.
    // The last point, at 9.5, is 5.5 units past it, further than the feather reaches.
    const float halfway = AlphaAt(canvas, 6.5f, 0.5f);
    EXPECT_GT(halfway, 0.05f);
    EXPECT_LT(halfway, 0.6f);
    EXPECT_FLOAT_EQ(AlphaAt(canvas, 9.5f, 0.5f), 0.0f);

    ArtCanvas blurred = Canvas(30, 30);
    // Feather belongs to the shape and not to its geometry, so this disc starts with a hard edge
    // and the blur alone softens it.
    blurred.Draw(Solid(s.geometry));
    float before = 0;
    for (int y = 0; y < 30; ++y) before += RowSum(blurred, y, 0, 30, 3);
    blurred.Blur(4.0f);
    float after = 0;
    for (int y = 0; y < 30; ++y) after += RowSum(blurred, y, 0, 30, 3);
    // Blur moves alpha from pixel to pixel, so the total has to stay the same within 1%. The disc
    // has 11 units of margin on each side, which keeps the spread paint from being lost at the
    // border.
    EXPECT_NEAR(after, before, before * 0.01f);
    EXPECT_LT(AlphaAt(blurred, 0.5f, 0.5f), 1.0f);
    EXPECT_GT(AlphaAt(blurred, 6.5f, 0.5f), 0.0f);
}

TEST(ArtRaster, NoiseIsAFunctionOfPositionAndSeed) {
    EXPECT_EQ(ArtValueNoise({3.3f, 4.7f}, 9), ArtValueNoise({3.3f, 4.7f}, 9));
    EXPECT_NE(ArtValueNoise({3.3f, 4.7f}, 9), ArtValueNoise({3.3f, 4.7f}, 10));
    float lo = 1, hi = 0;
    for (int i = 0; i < 200; ++i) {
        const float n = ArtFractalNoise({i * 0.37f, i * 0.11f}, 5);
        // The limits start at opposite ends, so the first sample within 0 to 1 sets both of them.
        lo = std::min(lo, n);
        hi = std::max(hi, n);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_GT(hi - lo, 0.3f);  // it varies
}

TEST(ArtRaster, WrappedShapesContinueAcrossTheOppositeEdge) {
    ArtGeometry g;
    g.kind = ArtShapeKind::Ellipse;
    // The disc spans x = 6 to 12 and the canvas ends at 10, so two units stick out and belong in
    // columns 0 and 1.
    g.center = {9, 0};  // a disc over the right edge of a 20-pixel canvas
    g.radii = {3, 3};
    ArtCanvas plain = Canvas(20, 10), wrapped = Canvas(20, 10);
    plain.Draw(Solid(g));
    wrapped.Draw(Solid(g), {}, true);
    EXPECT_FLOAT_EQ(plain.At(0, 5)[3], 0.0f);
    EXPECT_FLOAT_EQ(wrapped.At(0, 5)[3], 1.0f);  // the part past x = 10 comes in at the left
    EXPECT_FLOAT_EQ(wrapped.At(18, 5)[3], plain.At(18, 5)[3]);
}

// Every primitive, fill kind, band and blend once, on a 96 × 64 canvas.
Image Sampler() {
    ArtCanvas c(96, 64);
    c.SetOrigin({48, 32}, 1.0f);
    ArtShape sky;
    sky.geometry.kind = ArtShapeKind::RoundedRect;
    sky.geometry.size = {96, 64};
    sky.fill.kind = ArtPaint::Kind::Linear;
    sky.fill.from = {0, 32};
    sky.fill.to = {0, -32};
    sky.fill.stops = {{0, Color::FromBytes(30, 40, 90)}, {1, Color::FromBytes(240, 180, 120)}};
    // The sky covers the whole canvas and goes first, giving the added, translucent and erasing
    // shapes something to act on.
    c.Draw(sky);
    ArtShape e = Solid({}, Color::FromBytes(220, 60, 60));
    e.geometry.center = {-34, 14};
    e.geometry.radii = {9, 12};
    e.strokeWidth = 2;
    e.strokeColor = Color::FromBytes(20, 10, 30);
    e.bands.push_back({{-3, -2}, Color::FromBytes(120, 20, 60)});
    c.Draw(e);
    ArtShape cap = Solid({}, Color::FromBytes(240, 200, 160));
    cap.geometry.kind = ArtShapeKind::Capsule;
    cap.geometry.from = {-14, 22};
    cap.geometry.to = {-6, -4};
    cap.geometry.radius = 5;
    // Different end radii make the capsule taper from 5 to 2.5.
    cap.geometry.radiusTo = 2.5f;
    cap.strokeWidth = 1.5f;
    c.Draw(cap);
    ArtShape star = Solid({}, Color::FromBytes(255, 230, 90));
    star.geometry.kind = ArtShapeKind::Star;
    star.geometry.center = {12, 12};
    star.geometry.spikes = 6;
    star.geometry.outer = 13;
    star.geometry.inner = 5;
    star.geometry.rotation = 15;
    star.blend = ArtBlend::Add;
    c.Draw(star);
    ArtShape ring = Solid({}, Color::FromBytes(120, 220, 255, 200));
    ring.geometry.kind = ArtShapeKind::Ring;
    ring.geometry.center = {36, 12};
    ring.geometry.radius = 8;
    ring.geometry.width = 3;
    c.Draw(ring);
    ArtShape puff = Solid({}, Color::FromBytes(230, 230, 240, 230));
    puff.geometry.kind = ArtShapeKind::Puff;
    puff.geometry.center = {-24, -18};
    puff.geometry.radius = 10;
    // A fixed seed keeps the puff the same on each run, which both comparisons below depend on.
    puff.geometry.seed = 3;
    puff.noise = 0.5f;
    puff.noiseScale = 0.3f;
    c.Draw(puff);
    ArtShape poly = Solid({}, Color::FromBytes(60, 160, 90));
    poly.geometry.kind = ArtShapeKind::Polygon;
    poly.geometry.points = {{0, -30}, {20, -30}, {26, -10}, {8, -2}};
    poly.fill.kind = ArtPaint::Kind::Radial;
    poly.fill.from = {14, -18};
    poly.fill.radius = 14;
    // These stops and the radial kind replace the plain green given to Solid.
    poly.fill.stops = {{0, Color::FromBytes(200, 255, 200)}, {1, Color::FromBytes(30, 90, 50)}};
    c.Draw(poly);
    ArtShape glow = Solid({}, Color::FromBytes(255, 120, 40, 200));
    glow.geometry.center = {38, -18};
    glow.geometry.radii = {5, 5};
    glow.feather = 6;
    glow.blend = ArtBlend::Add;
    c.Draw(glow);
    ArtShape hole = Solid({}, kWhite);
    hole.geometry.center = {-34, 14};
    hole.geometry.radii = {3, 3};
    // The hole shares its centre with the ellipse and must be drawn after it, since erasing acts
    // on paint that is already there.
    hole.blend = ArtBlend::Erase;
    c.Draw(hole);
    return c.ToImage();
}

TEST(ArtRaster, PrimitivesMatchTheGoldenPictureAndRepeatByteForByte) {
    const Image first = Sampler();
    // Two runs must agree exactly, while the golden comparison allows the default tolerance of 1.
    EXPECT_EQ(first, Sampler());
    EXPECT_TRUE(art_test::MatchesGolden(first, "primitives"));
}

}  // namespace
