// The software path's rasteriser: the blend equations (the same numbers whether a pixel goes
// through the eight- or four-at-a-time paths or alone, tinted or not), which pixels a rectangle or
// triangle owns, texel sampling (mirroring, no bleeding from atlas neighbours, clipping), and the
// scaled copies it keeps (a repeated smooth rectangle looks the same as one drawn afresh).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "engine/render/software_raster.h"

namespace engine {
namespace {

struct Target {
    explicit Target(int w, int h, Rgba8 fill = {0, 0, 0, 255}) : image(w, h, fill) {
        raster.SetTarget(image.data(), w, h, w);
    }
    Image image;
    SoftwareRaster raster;
};

int Rounded(double v) {
    return static_cast<int>(v + 0.5);
}

// The SDL renderer's equations on straight alpha, in exact arithmetic.
Rgba8 Expected(BlendMode mode, Rgba8 d, Rgba8 s) {
    const double a = s.a / 255.0;
    auto ch = [&](int dc, int sc) -> int {
        switch (mode) {
            case BlendMode::Alpha:
                return Rounded(sc * a + dc * (1 - a));
            case BlendMode::Additive:
                return std::min(255, dc + Rounded(sc * a));
            case BlendMode::Multiply:
                return std::min(255, Rounded((sc * dc + dc * (255.0 - s.a)) / 255.0));
            case BlendMode::Opaque:
                return sc;
        }
        return 0;
    };
    Rgba8 out{static_cast<uint8_t>(ch(d.r, s.r)), static_cast<uint8_t>(ch(d.g, s.g)),
              static_cast<uint8_t>(ch(d.b, s.b)), d.a};
    if (mode == BlendMode::Alpha) out.a = static_cast<uint8_t>(Rounded(s.a + d.a * (1 - a)));
    if (mode == BlendMode::Opaque) out.a = s.a;
    return out;
}

TEST(SoftwareRaster, BlendsLikeTheSdlRendererAloneAndManyAtATime) {
    std::mt19937 rng(7);
    auto byte = [&] { return static_cast<uint8_t>(rng() % 256); };
    const Rgba8 tints[] = {{255, 255, 255, 255}, {255, 128, 0, 128}, {255, 255, 255, 77}};
    for (BlendMode mode :
         {BlendMode::Alpha, BlendMode::Additive, BlendMode::Multiply, BlendMode::Opaque}) {
        for (const Rgba8 tint : tints) {
            SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(mode) << " tint "
                                              << int{tint.g} << "," << int{tint.a});
            // 45 texels: groups of eight and of four and a tail; alpha 0 and 255 among them,
            // and whole groups of each (skipped and copied).
            constexpr int kN = 45;
            Image src(kN, 1);
            Image below(kN, 1);
            for (int x = 0; x < kN; ++x) {
                const uint8_t a = x < 8        ? 0
                                  : x < 16     ? 255
                                  : x % 9 == 0 ? 0
                                  : x % 9 == 1 ? 255
                                               : byte();
                src.SetPixel(x, 0, {byte(), byte(), byte(), a});
                below.SetPixel(x, 0, {byte(), byte(), byte(), byte()});
            }
            Target wide(kN, 1), single(kN, 1);
            std::copy(below.data(), below.data() + kN, wide.image.data());
            std::copy(below.data(), below.data() + kN, single.image.data());
            wide.raster.DrawRect(&src, 0, 0, kN, 1, 0, 0, kN, 1, tint, mode);
            for (int x = 0; x < kN; ++x) {
                const float fx = static_cast<float>(x);
                single.raster.DrawRect(&src, fx, 0, fx + 1, 1, fx, 0, fx + 1, 1, tint, mode);
            }
            for (int x = 0; x < kN; ++x) {
                const Rgba8 t = src.GetPixel(x, 0);
                auto mod = [](uint8_t a, uint8_t b) {
                    return static_cast<uint8_t>(Rounded(a * b / 255.0));
                };
                const Rgba8 tinted{mod(t.r, tint.r), mod(t.g, tint.g), mod(t.b, tint.b),
                                   mod(t.a, tint.a)};
                const Rgba8 want = Expected(mode, below.GetPixel(x, 0), tinted);
                const Rgba8 got = wide.image.GetPixel(x, 0);
                EXPECT_EQ(got, single.image.GetPixel(x, 0)) << "x " << x;
                EXPECT_NEAR(got.r, want.r, 1) << "x " << x;
                EXPECT_NEAR(got.g, want.g, 1) << "x " << x;
                EXPECT_NEAR(got.b, want.b, 1) << "x " << x;
                EXPECT_NEAR(got.a, want.a, 1) << "x " << x;
            }
        }
    }
}

TEST(SoftwareRaster, TintMultipliesTheTexelsBeforeBlending) {
    Image src(8, 1, {200, 100, 50, 255});
    Target t(8, 1, {0, 0, 0, 255});
    t.raster.DrawRect(&src, 0, 0, 8, 1, 0, 0, 8, 1, {255, 128, 0, 128}, BlendMode::Alpha);
    const Rgba8 p = t.image.GetPixel(3, 0);
    EXPECT_NEAR(p.r, 100, 1);  // 200 × 1 at half alpha over black
    EXPECT_NEAR(p.g, 25, 1);   // 100 × 0.5 at half alpha
    EXPECT_EQ(p.b, 0);
}

TEST(SoftwareRaster, RectanglesOwnThePixelsWhoseCentresTheyCoverAndNeitherOverlapNorGap) {
    // Two translucent rectangles meeting at a fractional x: every pixel of the union is blended
    // exactly once.
    Target t(16, 4, {0, 0, 0, 255});
    const Rgba8 half{255, 255, 255, 128};
    t.raster.DrawRect(nullptr, 1.3f, 0.5f, 7.6f, 3.5f, 0, 0, 0, 0, half, BlendMode::Alpha);
    t.raster.DrawRect(nullptr, 7.6f, 0.5f, 12.2f, 3.5f, 0, 0, 0, 0, half, BlendMode::Alpha);
    for (int x = 0; x < 16; ++x) {
        const bool inside = x >= 1 && x < 12;  // centres 1.5 .. 11.5
        EXPECT_EQ(t.image.GetPixel(x, 1).r, inside ? 128 : 0) << "x " << x;
    }
    EXPECT_EQ(t.image.GetPixel(5, 0).r, 128) << "centre 0.5 lies on the top edge: inside";
    EXPECT_EQ(t.image.GetPixel(5, 3).r, 0) << "centre 3.5 lies on the bottom edge: outside";
}

TEST(SoftwareRaster, SamplesMirrorScaleAndStayInsideTheirTexelRectangle) {
    // An atlas row: a magenta neighbour, then texels 10, 20, 30, 40, then another neighbour.
    Image atlas(6, 1);
    atlas.SetPixel(0, 0, {255, 0, 255, 255});
    for (int i = 0; i < 4; ++i)
        atlas.SetPixel(1 + i, 0, {static_cast<uint8_t>(10 * (i + 1)), 0, 0, 255});
    atlas.SetPixel(5, 0, {255, 0, 255, 255});
    struct Case {
        const char* what;
        float u0, u1;
        float x0, x1;
        std::vector<int> reds;  // expected red of pixels 0..n
    } cases[] = {
        {"copy", 1, 5, 0, 4, {10, 20, 30, 40}},
        {"mirrored", 5, 1, 0, 4, {40, 30, 20, 10}},
        {"twice as big", 1, 5, 0, 8, {10, 10, 20, 20, 30, 30, 40, 40}},
        {"half as big", 1, 5, 0, 2, {20, 40}},
        // Placed half a pixel off: the edge samples still come from inside the rectangle.
        {"half a pixel right", 1, 5, 0.5f, 4.5f, {10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Target t(8, 1, {0, 0, 0, 255});
        t.raster.DrawRect(&atlas, c.x0, 0, c.x1, 1, c.u0, 0, c.u1, 1, {255, 255, 255, 255},
                          BlendMode::Alpha);
        for (size_t i = 0; i < c.reds.size(); ++i)
            EXPECT_EQ(t.image.GetPixel(static_cast<int>(i), 0).r, c.reds[i]) << "pixel " << i;
        for (int x = 0; x < 8; ++x) EXPECT_NE(t.image.GetPixel(x, 0).b, 255) << "bled at " << x;
    }
}

TEST(SoftwareRaster, WideScaledRowsTakeTheTexelUnderEachPixelCentre) {
    // Long rows (the fast paths work on groups of pixels) at magnifications, mirrored and not,
    // from a texel rectangle that ends at the atlas's right edge or short of it.
    std::mt19937 rng(3);
    Image atlas(53, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 53; ++x)
            atlas.SetPixel(x, y,
                           {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                            static_cast<uint8_t>(x), 255});
    struct Case {
        float u0, u1;  // texels
        float x0, x1;  // pixels
    } cases[] = {
        {0, 53, 0, 200},      {0, 53, 0.3f, 121.7f}, {9.5f, 41, 3.25f, 190}, {53, 0, 0, 200},
        {41, 9.5f, 1.6f, 77}, {20, 53, 0, 33},       {53, 20, 0.5f, 33.5f},  {0, 53, 0, 53.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.u0 << ".." << c.u1 << " on " << c.x0 << ".." << c.x1);
        Target t(200, 2, {0, 0, 0, 255});
        // The atlas's last row: a read past its end is a read past the picture.
        t.raster.DrawRect(&atlas, c.x0, 0, c.x1, 2, c.u0, 2, c.u1, 3, {255, 255, 255, 255},
                          BlendMode::Opaque);
        const float du = (c.u1 - c.u0) / (c.x1 - c.x0);
        const int lo = static_cast<int>(std::floor(std::min(c.u0, c.u1)));
        const int hi = static_cast<int>(std::ceil(std::max(c.u0, c.u1))) - 1;
        for (int x = static_cast<int>(std::ceil(c.x0 - 0.5f)); x < std::ceil(c.x1 - 0.5f); ++x) {
            const float u = c.u0 + (static_cast<float>(x) + 0.5f - c.x0) * du;
            const int col = std::clamp(static_cast<int>(std::floor(u)), lo, hi);
            ASSERT_EQ(t.image.GetPixel(x, 0), atlas.GetPixel(col, 2)) << "pixel " << x;
        }
    }
}

TEST(SoftwareRaster, ClipLimitsEveryShape) {
    Target t(8, 8, {0, 0, 0, 255});
    t.raster.SetClip({2, 2, 3, 3});
    t.raster.DrawRect(nullptr, -100, -100, 100, 100, 0, 0, 0, 0, {255, 0, 0, 255},
                      BlendMode::Opaque);
    const SoftwareRaster::Vertex a{-50, -50, 0, 0, {0, 255, 0, 255}};
    const SoftwareRaster::Vertex b{60, -50, 0, 0, {0, 255, 0, 255}};
    const SoftwareRaster::Vertex c{-50, 60, 0, 0, {0, 255, 0, 255}};
    t.raster.DrawTriangle(nullptr, a, b, c, BlendMode::Additive);
    int touched = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 2 && y < 5;
            const Rgba8 p = t.image.GetPixel(x, y);
            touched += p.r != 0;
            const Rgba8 want = inside ? Rgba8{255, 255, 0, 255} : Rgba8{0, 0, 0, 255};
            EXPECT_EQ(p, want) << x << "," << y;
        }
    EXPECT_EQ(touched, 9);
}

TEST(SoftwareRaster, TrianglesSharingAnEdgeCoverEachPixelOnce) {
    // A quad turned by 30 degrees, cut along either diagonal, in a translucent colour: inside
    // pixels are blended once (never twice along the cut, never skipped).
    const float cx = 16, cy = 16, r = 11;
    SoftwareRaster::Vertex q[4];
    for (int k = 0; k < 4; ++k) {
        const float ang = 0.5236f + k * 1.5708f;
        q[k] = {cx + r * std::cos(ang), cy + r * std::sin(ang), 0, 0, {255, 255, 255, 100}};
    }
    for (int diagonal = 0; diagonal < 2; ++diagonal) {
        SCOPED_TRACE(diagonal);
        Target t(32, 32, {0, 0, 0, 255});
        const int d = diagonal;
        t.raster.DrawTriangle(nullptr, q[d], q[d + 1], q[(d + 2) % 4], BlendMode::Alpha);
        t.raster.DrawTriangle(nullptr, q[d], q[(d + 2) % 4], q[(d + 3) % 4], BlendMode::Alpha);
        int once = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const uint8_t v = t.image.GetPixel(x, y).r;
                EXPECT_TRUE(v == 0 || v == 100) << x << "," << y << ": " << int(v);
                once += v == 100;
            }
        // The quad's area is (r·√2)² = 242 pixels; the pixels owned are within its outline.
        EXPECT_NEAR(once, 242, 20);
    }
}

TEST(SoftwareRaster, RepeatedSmoothRectanglesLookLikeFreshOnes) {
    // A soft 4 × 4 picture scaled to 30 × 22 with a tint: drawn over three frames (the first
    // draws directly, the second makes the copy, the third uses it) and once on a fresh raster.
    Image src(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            src.SetPixel(x, y,
                         {static_cast<uint8_t>(60 * x), static_cast<uint8_t>(60 * y), 90,
                          static_cast<uint8_t>(120 + 40 * ((x + y) % 3))});
    const Rgba8 tint{250, 200, 255, 220};
    Target fresh(40, 30, {20, 30, 40, 255});
    fresh.raster.DrawRect(&src, 3.25f, 2.5f, 33.25f, 24.5f, 0, 0, 4, 4, tint, BlendMode::Alpha,
                          true, 77);
    Target repeated(40, 30);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        repeated.raster.NewFrame();
        repeated.image.Fill({20, 30, 40, 255});
        repeated.raster.DrawRect(&src, 3.25f, 2.5f, 33.25f, 24.5f, 0, 0, 4, 4, tint,
                                 BlendMode::Alpha, true, 77);
        EXPECT_EQ(repeated.image, fresh.image);
    }
    // Moved by a whole pixel and clipped at the edge, the copy still lines up.
    Target moved(40, 30, {20, 30, 40, 255});
    moved.raster.DrawRect(&src, 13.25f, 12.5f, 43.25f, 34.5f, 0, 0, 4, 4, tint, BlendMode::Alpha,
                          true, 77);
    for (int frame = 0; frame < 3; ++frame) {
        repeated.raster.NewFrame();
        repeated.image.Fill({20, 30, 40, 255});
        repeated.raster.DrawRect(&src, 13.25f, 12.5f, 43.25f, 34.5f, 0, 0, 4, 4, tint,
                                 BlendMode::Alpha, true, 77);
    }
    EXPECT_EQ(repeated.image, moved.image);

    // A tint that holds, then pulses, then holds again (a glow): each frame looks as fresh.
    const Rgba8 tints[] = {tint,
                           tint,
                           tint,
                           {250, 200, 255, 90},
                           {250, 200, 255, 140},
                           {90, 255, 255, 255},
                           {90, 255, 255, 255},
                           tint};
    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE(::testing::Message() << "tint frame " << frame);
        Target once(40, 30, {20, 30, 40, 255});
        once.raster.DrawRect(&src, 3.25f, 2.5f, 33.25f, 24.5f, 0, 0, 4, 4, tints[frame],
                             BlendMode::Alpha, true, 77);
        repeated.raster.NewFrame();
        repeated.image.Fill({20, 30, 40, 255});
        repeated.raster.DrawRect(&src, 3.25f, 2.5f, 33.25f, 24.5f, 0, 0, 4, 4, tints[frame],
                                 BlendMode::Alpha, true, 77);
        EXPECT_EQ(repeated.image, once.image);
    }
}

TEST(SoftwareRaster, AClearLeftForLaterLooksLikeOneDoneAtOnce) {
    // Whatever comes first after ClearLater (a sky over everything, a picture with holes, part
    // of the rows, a blend that reads what is under it, a clip, a triangle, nothing at all), the
    // picture is the one an immediate clear gives, pixel for pixel.
    constexpr int kW = 40, kH = 30;
    const Rgba8 clear{10, 20, 30, 255};
    Image sky(8, 6);
    Image holey(8, 6);
    Image big(80, 60);  // minified
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            sky.SetPixel(x, y,
                         {static_cast<uint8_t>(30 * x), static_cast<uint8_t>(40 * y), 200, 255});
            const uint8_t a = y == 2 ? 0 : (x == 5 && y == 4 ? 128 : 255);
            holey.SetPixel(x, y,
                           {static_cast<uint8_t>(30 * x), 90, static_cast<uint8_t>(40 * y), a});
        }
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            big.SetPixel(x, y,
                         {static_cast<uint8_t>(3 * x), static_cast<uint8_t>(4 * y), 60,
                          static_cast<uint8_t>(x == 41 && y == 31 ? 0 : 255)});
    const Rgba8 white{255, 255, 255, 255};
    using Draw = std::function<void(SoftwareRaster&)>;
    auto rect = [](const Image* im, float x0, float y0, float x1, float y1, Rgba8 c, BlendMode b,
                   bool smooth = false, bool mirror = false) {
        return [=](SoftwareRaster& r) {
            const float w = im ? static_cast<float>(im->width()) : 0;
            const float h = im ? static_cast<float>(im->height()) : 0;
            r.DrawRect(im, x0, y0, x1, y1, mirror ? w : 0, 0, mirror ? 0 : w, h, c, b, smooth);
        };
    };
    const struct {
        const char* name;
        Draw draw;
    } cases[] = {
        {"opaque sky over all", rect(&sky, 0, 0, kW, kH, white, BlendMode::Alpha)},
        {"tinted sky", rect(&sky, -3, -2, kW + 3, kH + 2, {200, 180, 255, 255}, BlendMode::Alpha)},
        {"mirrored sky", rect(&sky, 0, 0, kW, kH, white, BlendMode::Alpha, false, true)},
        {"holes", rect(&holey, 0, 0, kW, kH, white, BlendMode::Alpha)},
        {"holes, opaque blend", rect(&holey, 0, 0, kW, kH, white, BlendMode::Opaque)},
        {"minified with a hole", rect(&big, 0, 0, kW, kH, white, BlendMode::Alpha)},
        {"some rows", rect(&sky, 0, 5.5f, kW, 25, white, BlendMode::Alpha)},
        {"not the full width", rect(&sky, 2, 0, kW - 2, kH, white, BlendMode::Alpha)},
        {"additive", rect(&sky, 0, 0, kW, kH, white, BlendMode::Additive)},
        {"faded", rect(&sky, 0, 0, kW, kH, {255, 255, 255, 128}, BlendMode::Alpha)},
        {"smooth", rect(&sky, 0, 0, kW, kH, white, BlendMode::Alpha, true)},
        {"plain colour", rect(nullptr, 0, 0, kW, kH, {90, 0, 0, 255}, BlendMode::Alpha)},
        {"plain translucent colour",
         rect(nullptr, 0, 0, kW, kH, {90, 0, 0, 100}, BlendMode::Alpha)},
        {"clipped rows",
         [&](SoftwareRaster& r) {
             r.SetClip({0, 4, kW, 20});
             rect(&sky, 0, 0, kW, kH, white, BlendMode::Alpha)(r);
             r.SetClip({});
         }},
        {"triangle",
         [](SoftwareRaster& r) {
             r.DrawTriangle(nullptr, {0, 0, 0, 0, {0, 200, 0, 255}},
                            {kW, 0, 0, 0, {0, 200, 0, 255}}, {0, kH, 0, 0, {0, 200, 0, 255}},
                            BlendMode::Alpha);
         }},
        {"nothing", [](SoftwareRaster&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leftovers of the previous frame under both, and a sprite drawn after the first draw.
        Target now(kW, kH, {250, 0, 250, 255}), later(kW, kH, {250, 0, 250, 255});
        now.raster.Clear(clear);
        later.raster.ClearLater(clear);
        for (Target* t : {&now, &later}) {
            c.draw(t->raster);
            t->raster.DrawRect(&holey, 4, 4, 12, 10, 0, 0, 8, 6, {255, 255, 255, 200},
                               BlendMode::Alpha);
        }
        later.raster.Settle();
        EXPECT_EQ(later.image, now.image);
    }
    // A new target settles the old one's clear.
    Target a(kW, kH, {250, 0, 250, 255});
    Image other(4, 4);
    a.raster.ClearLater(clear);
    a.raster.SetTarget(other.data(), 4, 4, 4);
    EXPECT_EQ(a.image, Image(kW, kH, clear));
}

}  // namespace
}  // namespace engine
