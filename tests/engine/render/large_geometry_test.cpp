// Geometry that reaches far outside the picture or is very large goes through the device's
// clipping path: a magnified layer of a big atlas (the case that crashed SDL's software filler)
// draws without fault and covers the picture edge to edge with the right texels.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/render_device.h"
#include "engine/render/sprite.h"

using namespace engine;

TEST(LargeGeometryTest, MagnifiedLayerOfABigAtlasReachingOutsideThePictureDraws) {
    RenderDeviceSettings s;
    s.backend = RenderBackend::Headless;
    auto device = RenderDevice::Create(s);
    ASSERT_NE(device, nullptr);

    // A tall atlas whose left half is red and right half blue.
    Image atlas(1895, 2901, Rgba8{255, 0, 0, 255});
    for (int y = 0; y < atlas.height(); ++y)
        for (int x = atlas.width() / 2; x < atlas.width(); ++x)
            atlas.SetPixel(x, y, {0, 0, 255, 255});
    auto texture = Texture::Create(std::move(atlas), "big");

    // A quad far larger than the picture, sampling a thin band around the atlas's middle column.
    const RenderVertex quad[4] = {
        {{-675.7f, 1025.1f}, {255, 255, 255, 255}, {0.45f, 0.71f}},
        {{1923.7f, 1030.4f}, {255, 255, 255, 255}, {0.55f, 0.71f}},
        {{1926.6f, -413.7f}, {255, 255, 255, 255}, {0.55f, 0.68f}},
        {{-672.7f, -419.0f}, {255, 255, 255, 255}, {0.45f, 0.68f}},
    };
    const int indices[6] = {1, 2, 3, 1, 3, 0};
    device->BeginFrame(Color{0, 0, 0, 1});
    device->DrawGeometry(texture.get(), quad, 4, indices, 6, BlendMode::Alpha);
    Image out;
    ASSERT_TRUE(device->ReadPixels(out));
    device->EndFrame();

    // The band's middle (u = 0.5) lands at x = 625 or so: red to its left, blue to its right,
    // and every corner of the picture is covered.
    EXPECT_EQ(out.GetPixel(100, 360).r, 255);
    EXPECT_EQ(out.GetPixel(1200, 360).b, 255);
    for (auto [x, y] : {std::pair{0, 0}, {1279, 0}, {0, 719}, {1279, 719}}) {
        const Rgba8 p = out.GetPixel(x, y);
        EXPECT_EQ(p.a, 255) << x << "," << y;
        EXPECT_TRUE(p.r == 255 || p.b == 255)
            << x << "," << y << ": " << int(p.r) << " " << int(p.g) << " " << int(p.b);
    }
}

TEST(LargeGeometryTest, TurnedLayersReachingPastThePictureDraw) {
    // Stage layers while the camera shakes, tilted by a third of a degree and sampled from a
    // tall atlas (the filler crashed on both): a sky twice the picture each way, and a cloud
    // half off the picture's top right corner.
    RenderDeviceSettings s;
    s.backend = RenderBackend::Headless;
    auto device = RenderDevice::Create(s);
    ASSERT_NE(device, nullptr);
    const int w = 3364, h = 7652;
    auto texture = Texture::Create(Image(w, h, Rgba8{40, 20, 90, 255}), "stages");
    const Rgba8 white{255, 255, 255, 255};
    auto uv = [&](float x, float y) { return Vector2{x / w, y / h}; };
    const RenderVertex quads[2][4] = {
        {{{-730.27f, 1024.18f}, white, uv(2, 6511)},
         {{1869.14f, 1030.74f}, white, uv(859.4f, 6511)},
         {{1872.78f, -413.38f}, white, uv(859.4f, 6054)},
         {{-726.62f, -419.94f}, white, uv(2, 6054)}},
        {{{1009.14f, 27.36f}, white, uv(1018, 7211)},
         {{1491.15f, 29.29f}, white, uv(1301, 7211)},
         {{1491.77f, -126.44f}, white, uv(1301, 7082)},
         {{1009.76f, -128.37f}, white, uv(1018, 7082)}},
    };
    const int indices[6] = {1, 2, 3, 1, 3, 0};
    for (const auto& quad : quads) {
        device->BeginFrame(Color{0, 0, 0, 1});
        device->DrawGeometry(texture.get(), quad, 4, indices, 6, BlendMode::Alpha);
        Image out;
        ASSERT_TRUE(device->ReadPixels(out));
        device->EndFrame();
        const Vector2 mid = (quad[0].position + quad[2].position) * 0.5f;
        const int x = std::clamp(static_cast<int>(mid.x), 0, 1279);
        const int y = std::clamp(static_cast<int>(mid.y), 0, 719);
        EXPECT_EQ(out.GetPixel(x, y), (Rgba8{40, 20, 90, 255})) << x << "," << y;
    }
}

TEST(LargeGeometryTest, SmallQuadBesideALargeOneReachingPastThePictureDraws) {
    // One call with a layer large enough to be cut and a cell of the ground reaching below the
    // picture, as a stage draws them from one atlas (the filler crashed on the ground cell's
    // loose triangles).
    RenderDeviceSettings s;
    s.backend = RenderBackend::Headless;
    s.designWidth = 640;
    s.designHeight = 360;
    auto device = RenderDevice::Create(s);
    ASSERT_NE(device, nullptr);
    const int w = 2014, h = 7400;  // a tall atlas: the ground cell samples its bottom rows
    auto texture = Texture::Create(Image(w, h, Rgba8{30, 90, 60, 255}), "stages");
    const Rgba8 white{255, 255, 255, 255};
    auto uv = [&](float x, float y) { return Vector2{x / w, y / h}; };
    const RenderVertex v[8] = {
        {{-272.07f, 485.20f}, white, {0.511420f, 0.911666f}},
        {{912.07f, 485.20f}, white, {0.638530f, 0.911666f}},
        {{912.07f, -179.07f}, white, {0.638530f, 0.893042f}},
        {{-272.07f, -179.07f}, white, {0.511420f, 0.893042f}},
        {{-11, 460}, white, uv(1028.001f, 7350)},
        {{307, 460}, white, uv(1540, 7350)},
        {{307, 202}, white, uv(1540, 7222.0015f)},
        {{-11, 202}, white, uv(1028.001f, 7222.0015f)},
    };
    const int indices[12] = {1, 2, 3, 1, 3, 0, 5, 6, 7, 5, 7, 4};
    device->BeginFrame(Color{0, 0, 0, 1});
    device->DrawGeometry(texture.get(), v, 8, indices, 12, BlendMode::Alpha);
    Image out;
    ASSERT_TRUE(device->ReadPixels(out));
    device->EndFrame();
    for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {100, 300}, {639, 359}})
        EXPECT_EQ(out.GetPixel(x, y), (Rgba8{30, 90, 60, 255})) << x << "," << y;
}
