// The render device: letterbox math, window-to-design mapping, read-back, texture uploads and
// their release, how quads are taken apart into copies and triangles, and the window backend on
// SDL's dummy video driver.
#include <gtest/gtest.h>

#include <filesystem>

#include "render_test_support.h"

namespace engine {
namespace {

using namespace render_test;

// The scale is the smaller of the two window-to-design ratios, and the rest becomes bars. For 1000
// x 1000 the ratios are 0.78125 and 1.39: the height is 562.5, rounded to 563, and the bar above
// is 437 / 2, cut to 218. A width of 641 leaves one spare pixel, whose half is cut to 0. A window
// without width gives an empty box with scale 0.
TEST(Letterbox, FitsTheDesignAspectCentred) {
    struct Case {
        int dw, dh, ww, wh;
        Letterbox expected;
    } cases[] = {
        {1280, 720, 1280, 720, {0, 0, 1280, 720, 1.0f}},         // exact
        {1280, 720, 1920, 1080, {0, 0, 1920, 1080, 1.5f}},       // same aspect, larger
        {1280, 720, 1000, 1000, {0, 218, 1000, 563, 0.78125f}},  // taller: bars above and below
        {1280, 720, 2560, 720, {640, 0, 1280, 720, 1.0f}},       // wider: bars left and right
        {1280, 720, 641, 360, {0, 0, 640, 360, 0.5f}},  // one pixel too wide: no stretching
        {1280, 720, 0, 720, {0, 0, 0, 0, 0.0f}},        // minimised window
    };
    for (const Case& c : cases) {
        const Letterbox got = RenderDevice::ComputeLetterbox(c.dw, c.dh, c.ww, c.wh);
        EXPECT_EQ(got.x, c.expected.x) << c.ww << "x" << c.wh;
        EXPECT_EQ(got.y, c.expected.y) << c.ww << "x" << c.wh;
        EXPECT_EQ(got.width, c.expected.width) << c.ww << "x" << c.wh;
        EXPECT_EQ(got.height, c.expected.height) << c.ww << "x" << c.wh;
        EXPECT_FLOAT_EQ(got.scale, c.expected.scale) << c.ww << "x" << c.wh;
    }
}

TEST(HeadlessDevice, ClearsDrawsAndReadsBack) {
    RenderScene scene(32, 16);
    RenderDevice& d = *scene.device;
    EXPECT_TRUE(d.headless());
    EXPECT_EQ(RenderDevice::Current(), &d);
    d.BeginFrame(Color::FromBytes(10, 20, 30));
    d.FillRect({4, 2, 8, 4}, Color::FromBytes(200, 100, 0));
    // Half white over (200, 100, 0) gives about (227.5, 177.5, 127.5). The checks below allow 2
    // either way for rounding in the blend.
    d.FillRect({4, 2, 8, 4}, Color(1, 1, 1, 0.5f));
    Image frame;
    ASSERT_TRUE(d.ReadPixels(frame));
    EXPECT_EQ(frame.width(), 32);
    EXPECT_EQ(frame.GetPixel(0, 0), (Rgba8{10, 20, 30, 255}));
    const Rgba8 mixed = frame.GetPixel(5, 3);
    EXPECT_NEAR(mixed.r, 227, 2) << "half white over orange";
    EXPECT_NEAR(mixed.g, 177, 2);
    EXPECT_NEAR(mixed.b, 127, 2);
    EXPECT_EQ(frame.GetPixel(12, 3), (Rgba8{10, 20, 30, 255})) << "the rectangle ends at x 12";
    d.EndFrame();
    const auto path = std::filesystem::temp_directory_path() / "auraduel_render_device_shot.png";
    // Taken after EndFrame, so the picture has to outlive the end of its frame.
    ASSERT_TRUE(d.SaveScreenshot(path));
    auto loaded = Image::LoadPng(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, frame) << "the screenshot is the frame, byte for byte";
    std::filesystem::remove(path);
}

TEST(HeadlessDevice, UploadsTexturesOnceAndAgainWhenChanged) {
    RenderScene scene(16, 16);
    RenderDevice& d = *scene.device;
    auto tex = SolidTexture(kRed, 4, 4);
    const RenderVertex quad[4] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                                  {{16, 0}, {255, 255, 255, 255}, {1, 0}},
                                  {{16, 16}, {255, 255, 255, 255}, {1, 1}},
                                  {{0, 16}, {255, 255, 255, 255}, {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    Image frame;
    // The same texture is drawn in two frames. The first has to upload it, the second finds the
    // copy still there. A count of 0 in the second also shows that the statistics start again with
    // each frame.
    for (int i = 0; i < 2; ++i) {
        d.BeginFrame(Color::black());
        d.DrawGeometry(tex.get(), quad, 4, idx, 6, BlendMode::Alpha);
        EXPECT_EQ(d.stats().textureUploads, i == 0 ? 1 : 0) << "frame " << i;
    }
    d.ReadPixels(frame);
    EXPECT_EQ(frame.GetPixel(8, 8), kRed);
    // The texture object stays the same and just its pixels change, so the device cannot go by the
    // pointer alone to decide whether its copy is current.
    tex->SetImage(Image(4, 4, kBlue));
    d.BeginFrame(Color::black());
    d.DrawGeometry(tex.get(), quad, 4, idx, 6, BlendMode::Alpha);
    EXPECT_EQ(d.stats().textureUploads, 1) << "new pixels are uploaded again";
    d.ReadPixels(frame);
    EXPECT_EQ(frame.GetPixel(8, 8), kBlue);
    // The new upload replaced the old copy, so there is still one for this texture.
    EXPECT_EQ(d.residentTextureCount(), 1u);
    // This was the last owner: the device holds no share in the texture, and drops its copy when
    // the texture dies.
    tex.reset();
    EXPECT_EQ(d.residentTextureCount(), 0u) << "a destroyed texture's copy goes with it";
    // Bad calls draw nothing and do not crash.
    d.DrawGeometry(nullptr, nullptr, 0, nullptr, 0, BlendMode::Alpha);
    d.DrawGeometry(nullptr, quad, 4, idx, 0, BlendMode::Alpha);
    auto empty = Texture::Create(Image(), "empty");
    d.DrawGeometry(empty.get(), quad, 4, idx, 6, BlendMode::Alpha);
}

TEST(HeadlessDevice, AxisAlignedQuadsAreCopiesAndTheRestTriangles) {
    RenderScene scene(32, 32);
    RenderDevice& d = *scene.device;
    EXPECT_EQ(d.path(), RenderPath::Software);
    auto tex = QuadrantTexture();
    const Rgba8 w{255, 255, 255, 255};
    // The render system's index order (1, 2, 3, 1, 3, 0) and the UI's (0, 1, 2, 0, 2, 3).
    const RenderVertex upright[4] = {
        {{4, 4}, w, {0, 0}}, {{20, 4}, w, {1, 0}}, {{20, 20}, w, {1, 1}}, {{4, 20}, w, {0, 1}}};
    // The same quad as a diamond: its edges are not parallel to the axes, so it cannot be drawn as
    // a rectangle copy.
    const RenderVertex turned[4] = {
        {{16, 2}, w, {0, 0}}, {{30, 16}, w, {1, 0}}, {{16, 30}, w, {1, 1}}, {{2, 16}, w, {0, 1}}};
    const int systemOrder[6] = {1, 2, 3, 1, 3, 0}, uiOrder[6] = {0, 1, 2, 0, 2, 3};
    // The last index lies outside the four vertices. The second triangle is dropped and the first,
    // 0, 1, 2, is still drawn, hence no rectangle and one triangle.
    const int badIndex[6] = {0, 1, 2, 0, 2, 9};
    struct Case {
        const char* what;
        const RenderVertex* v;
        const int* idx;
        int rects, triangles;
    } cases[] = {
        {"upright, render system order", upright, systemOrder, 1, 0},
        {"upright, UI order", upright, uiOrder, 1, 0},
        {"turned", turned, systemOrder, 0, 2},
        {"an index out of range", upright, badIndex, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.BeginFrame(Color::black());
        d.DrawGeometry(tex.get(), c.v, 4, c.idx, 6, BlendMode::Alpha);
        EXPECT_EQ(d.stats().rects, c.rects);
        EXPECT_EQ(d.stats().triangles, c.triangles);
        // The counts above tell how the quad was taken apart; this one tells that something
        // reached the picture.
        EXPECT_GT(d.stats().pixels, 0);
    }
    // The copy shows the texture the right way up: red top-left, white bottom-right.
    d.BeginFrame(Color::black());
    d.DrawGeometry(tex.get(), upright, 4, systemOrder, 6, BlendMode::Alpha);
    Image frame;
    ASSERT_TRUE(d.ReadPixels(frame));
    // The quad covers pixels 4 to 19 both ways, so these two lie just inside opposite corners and
    // the one at 3, 3 just outside.
    EXPECT_EQ(frame.GetPixel(5, 5), kRed);
    EXPECT_EQ(frame.GetPixel(19, 19), kWhite);
    EXPECT_EQ(frame.GetPixel(3, 3), (Rgba8{0, 0, 0, 255}));
}

TEST(HeadlessDevice, ClipRectLimitsDrawing) {
    RenderScene scene(16, 16);
    RenderDevice& d = *scene.device;
    d.BeginFrame(Color::black());
    d.SetClipRect({0, 0, 8, 16});
    d.FillRect({0, 0, 16, 16}, Color::white());
    // An empty rectangle lifts the clip. The clip is device state, so it would otherwise hold for
    // later draws too.
    d.SetClipRect({});
    Image frame;
    d.ReadPixels(frame);
    // Pixels 7 and 8 lie on either side of the clip's right edge: it is 8 wide, so column 8 is the
    // first one cut off.
    EXPECT_EQ(frame.GetPixel(7, 5), kWhite);
    EXPECT_EQ(frame.GetPixel(8, 5), (Rgba8{0, 0, 0, 255}));
}

// The output pass draws for the window's own pixels; coordinates and clips stay design pixels,
// and the next frame is back on the design picture.
TEST(Device, TheOutputPassScalesDrawsAndClipsIntoTheWindowsPixels) {
    // The window is exactly twice the design size both ways, so there are no bars and the output
    // scale is 2.
    RenderDeviceSettings s;
    s.backend = RenderBackend::Headless;
    s.designWidth = 160;
    s.designHeight = 90;
    s.windowWidth = 320;
    s.windowHeight = 180;
    auto device = RenderDevice::Create(s);
    ASSERT_TRUE(device);
    const Rgba8 black{0, 0, 0, 255};
    device->BeginFrame(Color::black());
    device->FillRect({40, 40, 10, 10}, Color::FromBytes(0, 0, 255));  // before: design pixels
    device->BeginOutputPass();
    EXPECT_FLOAT_EQ(device->outputScale(), 2.0f);
    device->SetClipRect({0, 0, 8, 16});
    device->FillRect({0, 0, 16, 16}, Color::white());
    device->SetClipRect({});
    Image frame;
    // The read-back is in design size even during the output pass, so the checks go on using
    // design coordinates.
    ASSERT_TRUE(device->ReadPixels(frame));
    ASSERT_EQ(frame.width(), 160);
    EXPECT_EQ(frame.GetPixel(7, 5), kWhite);
    EXPECT_EQ(frame.GetPixel(8, 5), black);
    EXPECT_EQ(frame.GetPixel(45, 45), (Rgba8{0, 0, 255, 255})) << "the design picture kept";
    // Where a design rectangle lands, scaled once.
    device->FillRect({100, 60, 10, 10}, Color::white());
    // The rectangle covers window columns 200 to 219 and is read back as design columns 100 to
    // 109. Scaled twice it would start at 400, outside the 320 wide window; not scaled at all it
    // would show up at 50.
    ASSERT_TRUE(device->ReadPixels(frame));
    EXPECT_EQ(frame.GetPixel(100, 60), kWhite);
    EXPECT_EQ(frame.GetPixel(109, 69), kWhite);
    EXPECT_EQ(frame.GetPixel(110, 65), black);
    EXPECT_EQ(frame.GetPixel(99, 65), black);
    device->EndFrame();

    device->BeginFrame(Color::black());
    EXPECT_FLOAT_EQ(device->outputScale(), 1.0f);
    device->FillRect({0, 0, 4, 4}, Color::white());
    ASSERT_TRUE(device->ReadPixels(frame));
    EXPECT_EQ(frame.GetPixel(3, 3), kWhite);
    // Black for two reasons: the white from the last frame has been cleared, and the 4 x 4
    // rectangle was not doubled to 8 x 8, which would cover this pixel.
    EXPECT_EQ(frame.GetPixel(7, 5), black);
    device->EndFrame();

    // A frame whose clear nothing covered before the output pass still shows the clear, not
    // the last frame's picture.
    device->BeginFrame(Color::FromBytes(200, 0, 0));
    device->BeginOutputPass();
    ASSERT_TRUE(device->ReadPixels(frame));
    // The whole image is compared, so the white corner of the frame before would show up here.
    EXPECT_EQ(frame, Image(160, 90, Rgba8{200, 0, 0, 255}));
}

TEST(WindowDevice, LetterboxesIntoTheWindowOnTheDummyDriver) {
    RenderDeviceSettings s;
    s.backend = RenderBackend::Window;
    s.designWidth = 160;
    s.designHeight = 90;
    s.windowWidth = 400;
    s.windowHeight = 400;
    s.softwareRenderer = true;
    s.vsync = false;
    std::string why;
    auto device = RenderDevice::Create(s, &why);
    // A machine without a usable video driver cannot open the window at all, so the test is
    // skipped there and not failed.
    if (!device) GTEST_SKIP() << "no video driver here: " << why;
    EXPECT_FALSE(device->headless());
    EXPECT_EQ(device->path(), RenderPath::Software);
    EXPECT_NE(device->rendererName().find("software"), std::string::npos);
    int w = 0, h = 0;
    device->GetWindowSize(w, h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 400);
    const Letterbox box = device->letterbox();
    // The width decides: 400 / 160 = 2.5 against 400 / 90 = 4.4. The picture is 225 pixels high,
    // and the 175 left over give a bar of 87 above, cut to whole pixels.
    EXPECT_EQ(box.y, (400 - 225) / 2);
    EXPECT_FLOAT_EQ(box.scale, 2.5f);
    const Vector2 design = device->WindowToDesign({200, 200});
    EXPECT_NEAR(design.x, 80, 1e-3);
    // The bar is 87 and not 87.5, so the middle of the window is half a pixel below the middle of
    // the picture: 45 + 0.5 / 2.5 = 45.2 in design units.
    EXPECT_NEAR(design.y, 90 / 2.0f + (200 - box.y - 112.5f) / 2.5f, 1e-3);
    const Vector2 back = device->DesignToWindow(design);
    EXPECT_NEAR(back.x, 200, 1e-3);
    EXPECT_NEAR(back.y, 200, 1e-3);
    // Points outside the picture are not clamped: (10 - 87) / 2.5 is about -30.8, so a caller can
    // tell that the pointer is in the bar.
    EXPECT_LT(device->WindowToDesign({200, 10}).y, 0) << "a point in the bar is outside";
    // The frame is drawn at the design size and read back at it, window or not.
    device->BeginFrame(Color::FromBytes(1, 2, 3));
    device->FillRect({0, 0, 80, 90}, Color::white());
    Image frame;
    ASSERT_TRUE(device->ReadPixels(frame));
    EXPECT_EQ(frame.width(), 160);
    EXPECT_EQ(frame.GetPixel(10, 10), kWhite);
    EXPECT_EQ(frame.GetPixel(100, 10), (Rgba8{1, 2, 3, 255}));
    // The UI's pass: drawn at the letterbox's 400 x 225 pixels, still read back at design size.
    device->BeginOutputPass();
    EXPECT_FLOAT_EQ(device->outputScale(), 2.5f);
    device->FillRect({120, 60, 10, 10}, Color::FromBytes(0, 255, 0));
    ASSERT_TRUE(device->ReadPixels(frame));
    EXPECT_EQ(frame.width(), 160);
    EXPECT_EQ(frame.GetPixel(10, 10), kWhite) << "the picture under it kept";
    EXPECT_EQ(frame.GetPixel(125, 65), (Rgba8{0, 255, 0, 255}));
    // The green rectangle ends at design x 130, so this pixel still shows the colour of the clear.
    EXPECT_EQ(frame.GetPixel(131, 65), (Rgba8{1, 2, 3, 255}));
    device->EndFrame();
    device->BeginFrame(Color::black());
    EXPECT_FLOAT_EQ(device->outputScale(), 1.0f);
    device->EndFrame();
    device->ToggleFullscreen();  // the dummy driver may refuse; either way nothing breaks
    // This is called right after the fullscreen switch, whether or not the driver accepted it.
    device->SetVSync(false);
}

// The size asked for is far beyond any usual screen. Both sides have to shrink by the same factor,
// which the ratio at the end checks; its tolerance leaves room for sizes in whole pixels.
TEST(WindowDevice, AWindowLargerThanTheScreenOpensAsLargeAsFitsInItsAspect) {
    RenderDeviceSettings s;
    s.backend = RenderBackend::Window;
    s.windowWidth = 16000;
    s.windowHeight = 9000;
    s.softwareRenderer = true;
    s.vsync = false;
    std::string why;
    auto device = RenderDevice::Create(s, &why);
    if (!device) GTEST_SKIP() << "no video driver here: " << why;
    int w = 0, h = 0;
    device->GetWindowSize(w, h);
    EXPECT_LT(w, 16000);
    EXPECT_GT(w, 0);
    EXPECT_NEAR(static_cast<float>(w) / static_cast<float>(h), 16.0f / 9.0f, 0.01f);
}

TEST(RenderDeviceCreate, FallsBackToTheDesignDefaultsForNonsense) {
    RenderDeviceSettings s;
    s.backend = RenderBackend::Headless;
    // A negative width is replaced and not refused: the device is still made, with a full 1280 x
    // 720 design size.
    s.designWidth = -5;
    auto device = RenderDevice::Create(s);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->designWidth(), 1280);
    EXPECT_EQ(device->designHeight(), 720);
}

}  // namespace
}  // namespace engine
