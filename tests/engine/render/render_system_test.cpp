// The render system: draw order, when headless runs draw, screenshots, which renderers count,
// texture wrapping, animated colour, and a frame that allocates nothing once warmed up.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/anim/anim_hash.h"
#include "engine/core/log.h"
#include "render_test_support.h"
#include "support/alloc_counter.h"

namespace engine {
namespace {

using namespace render_test;

std::vector<std::string> DrawOrder(RenderScene& s) {
    std::vector<const SpriteRenderer*> list;
    s.system->CollectDrawList(*s.camera, list);
    std::vector<std::string> names;
    for (const SpriteRenderer* r : list) names.push_back(r->gameObject().name());
    return names;
}

TEST(DrawOrder, LayerThenOrderThenFartherFirstThenCreation) {
    RenderScene s;
    auto tex = SolidTexture(kRed);
    struct Spec {
        const char* name;
        int layer, order;
        float z;
    } specs[] = {
        {"front_layer", 1, -10, 50},  // a higher sorting layer beats everything below
        {"order2", 0, 2, 0},         {"far", 0, 0, 5},
        {"near", 0, 0, -5},          {"tie_a", 0, 0, 0},  // same keys: creation order
        {"tie_b", 0, 0, 0},          {"back_layer", -1, 100, -50},
    };
    for (const Spec& sp : specs) {
        auto* r = s.AddSprite(tex, {0, 0, sp.z}, sp.name);
        r->SetSortingLayer(sp.layer);
        r->SetSortingOrder(sp.order);
    }
    const std::vector<std::string> expected = {"back_layer", "far",    "tie_a",      "tie_b",
                                               "near",       "order2", "front_layer"};
    EXPECT_EQ(DrawOrder(s), expected);
    EXPECT_EQ(DrawOrder(s), expected) << "the same every time";
}

TEST(DrawOrder, SkipsWhatIsNotDrawable) {
    RenderScene s;
    auto tex = SolidTexture(kRed);
    s.AddSprite(tex, {0, 0, 0}, "shown");
    s.AddSprite(tex, {0, 0, 0}, "disabled")->SetEnabled(false);
    s.AddSprite(tex, {0, 0, 0}, "inactive")->gameObject().SetActive(false);
    s.AddSprite(tex, {0, 0, 0}, "no_sprite")->SetSprite(std::shared_ptr<const Sprite>());
    s.AddSprite(tex, {0, 0, 0}, "hidden_layer")->gameObject().SetLayer(5);
    s.camera->SetCullingMask(~(1u << 5));
    auto* destroyed = s.AddSprite(tex, {0, 0, 0}, "destroyed");
    DestroyImmediate(&destroyed->gameObject());
    EXPECT_EQ(DrawOrder(s), std::vector<std::string>{"shown"});
    s.system->RenderNow(false);
    EXPECT_EQ(s.system->lastDrawnRenderers(), 1);
}

TEST(DrawOrder, CamerasDrawInDepthOrderAndOnlyTheirLayers) {
    RenderScene s(8, 8);
    // A second camera over the first, drawing only layer 3 and keeping what is there.
    GameObject* uiObj = GameObject::Create("UICam");
    uiObj->transform().SetPosition({0, 0, -10});
    auto* ui = uiObj->AddComponent<Camera>();
    ui->SetDepth(1);
    ui->SetClearFlags(CameraClearFlags::Nothing);
    ui->SetCullingMask(1u << 3);
    ui->SetOrthographicSize(0.4f);
    s.camera->SetCullingMask(~(1u << 3));
    s.camera->SetDepth(-1);
    s.camera->SetBackgroundColor(Color::black());
    auto* world = s.AddSprite(SolidTexture(kRed, 2, 2), {0, 0, 0});
    world->transform().SetLocalScale({10, 10, 1});
    auto* badge = s.AddSprite(SolidTexture(kBlue, 2, 2), {0, 0, 0});
    badge->gameObject().SetLayer(3);
    badge->SetSortingOrder(-100);  // order is per camera: it still comes after the world camera
    const Image frame = s.Render();
    EXPECT_EQ(frame.GetPixel(0, 0), kRed) << "the world camera filled the picture";
    EXPECT_EQ(frame.GetPixel(4, 4), kBlue) << "the depth-1 camera drew its layer over it";
}

TEST(RenderSystem, HeadlessDrawsOnlyWhenAskedOrTold) {
    RenderScene s(16, 16);
    s.AddSprite(SolidTexture(kRed), {0, 0, 0});
    EXPECT_FALSE(s.system->renderEveryFrame());
    s.runtime.RunFrames(3);
    EXPECT_EQ(s.system->framesRendered(), 0u);
    const auto path = std::filesystem::temp_directory_path() / "auraduel_render_request.png";
    std::filesystem::remove(path);
    s.system->RequestScreenshot(path);
    s.runtime.RunFrames(2);
    EXPECT_EQ(s.system->framesRendered(), 1u) << "one frame, for the screenshot";
    auto shot = Image::LoadPng(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->GetPixel(8, 8), kRed);
    std::filesystem::remove(path);
    s.system->SetRenderEveryFrame(true);
    s.runtime.RunFrames(2);
    EXPECT_EQ(s.system->framesRendered(), 3u);
}

TEST(RenderSystem, ScreenshotToABadPathIsLoggedAndTheFrameGoesOn) {
    RenderScene s(16, 16);
    LogCapture log;
    s.system->RequestScreenshot("/nonexistent-folder/for/sure/shot.png");
    s.runtime.Step();
    EXPECT_TRUE(log.Contains("screenshot")) << log.text();
    EXPECT_EQ(s.system->framesRendered(), 1u);
}

TEST(RenderSystem, OverlaysDrawAfterTheCamerasInOrder) {
    struct Box : RenderOverlay {
        Rect rect;
        Color color;
        Box(Rect r, Color c) : rect(r), color(c) {}
        void DrawOverlay(RenderDevice& d) override { d.FillRect(rect, color); }
    };
    RenderScene s(16, 16);
    auto* r = s.AddSprite(SolidTexture(kRed), {0, 0, 0});
    r->transform().SetLocalScale({10, 10, 1});
    Box top({0, 0, 8, 8}, Color(0, 0, 1)), under({0, 0, 16, 16}, Color(0, 1, 0));
    s.system->AddOverlay(&top, 5);
    s.system->AddOverlay(&under, 1);
    Image frame = s.Render();
    EXPECT_EQ(frame.GetPixel(2, 2), kBlue);
    EXPECT_EQ(frame.GetPixel(12, 12), kGreen);
    s.system->RemoveOverlay(&top);
    s.system->RemoveOverlay(&under);
    frame = s.Render();
    EXPECT_EQ(frame.GetPixel(2, 2), kRed);
}

// Texture offset and scale, read back pixel by pixel: a texture whose left half is red and right
// half blue, on a sprite 40 pixels wide.
TEST(TextureWrap, ScaleRepeatsAndOffsetScrolls) {
    Image img(4, 1);
    img.SetPixel(0, 0, kRed);
    img.SetPixel(1, 0, kRed);
    img.SetPixel(2, 0, kBlue);
    img.SetPixel(3, 0, kBlue);
    auto tex = Texture::Create(std::move(img), "halves");
    struct Case {
        Vector2 offset, scale;
        const char* expected;  // colour at each 5-pixel column: r(ed) or b(lue)
    } cases[] = {
        {{0, 0}, {1, 1}, "rrrrbbbb"},
        {{0, 0}, {2, 1}, "rrbbrrbb"},
        {{0.5f, 0}, {1, 1}, "bbbbrrrr"},
        {{0.25f, 0}, {1, 1}, "rrbbbbrr"},
        {{-0.25f, 0}, {2, 1}, "brrbbrrb"},
        {{3.5f, 0}, {1, 1}, "bbbbrrrr"},  // whole periods of offset change nothing
        {{0, 0}, {-1, 1}, "bbbbrrrr"},    // negative scale reads backwards
        {{0, 0.3f}, {1, 3}, "rrrrbbbb"},  // v wrapping leaves a one-row texture alone
    };
    for (const Case& c : cases) {
        RenderScene s(40, 10);
        s.camera->SetOrthographicSize(0.5f);  // 10 pixels per unit
        GameObject* obj = GameObject::Create("Strip");
        auto* r = obj->AddComponent<SpriteRenderer>();
        r->SetSprite(std::make_shared<Sprite>("strip", tex, RectInt{}, Vector2{0.5f, 0.5f}, 1.0f));
        r->material().SetMainTextureOffset(c.offset);
        r->material().SetMainTextureScale(c.scale);
        const Image frame = s.Render();
        std::string got;
        for (int col = 0; col < 8; ++col) {
            const Rgba8 p = frame.GetPixel(col * 5 + 2, 5);
            got += p == kRed ? 'r' : p == kBlue ? 'b' : '?';
        }
        EXPECT_EQ(got, c.expected) << "offset " << c.offset.x << "," << c.offset.y << " scale "
                                   << c.scale.x << "," << c.scale.y;
    }
}

TEST(TextureWrap, StaysInsideTheSpritesAtlasRectangle) {
    // Two sprites side by side in one texture: wrapping the right one never shows the left.
    Image img(4, 2);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) img.SetPixel(x, y, x < 2 ? kGreen : (x == 2 ? kRed : kBlue));
    auto tex = Texture::Create(std::move(img), "atlas");
    RenderScene s(40, 10);
    s.camera->SetOrthographicSize(0.5f);
    auto* r = GameObject::Create("Cell")->AddComponent<SpriteRenderer>();
    r->SetSprite(
        std::make_shared<Sprite>("right", tex, RectInt{2, 0, 2, 2}, Vector2{0.5f, 0.5f}, 0.5f));
    r->material().SetMainTextureScale({4, 1});
    r->material().SetMainTextureOffset({0.1f, 0});
    const Image frame = s.Render();
    for (int x = 0; x < 40; ++x) EXPECT_NE(frame.GetPixel(x, 5), kGreen) << "column " << x;
}

TEST(TextureWrap, RepeatedCellsMeetWithoutASeam) {
    // A stage's ground or a scrolling band: one wide sprite whose texture repeats, at sub-pixel
    // places and scroll offsets, small and large enough for the device to cut it again, and
    // reaching off the bottom of the picture as the ground does. No column of the background
    // may show between the cells.
    struct Case {
        float x, y, scale, offset, width, height;
    };
    const Case cases[] = {
        {0.0f, 0, 4, 0.0f, 1640, 40},           {0.37f, 0, 4, 0.0f, 1640, 40},
        {-0.61f, 0, 4, 0.13f, 1640, 40},        {0.25f, 0, 3, 0.71f, 900, 40},
        {0.5f, 0, 2, 0.42f, 300, 40},           {0.0f, -32.627f, 4, 0.0f, 2765.56f, 236.08f},
        {0.13f, 0, 3, 0.29f, 1400, 60},         {-0.2f, 0, 3, 0.77f, 1530, 60},
        {0.0f, 0, 3, 0.032267f, 2633.74f, 120},
    };
    // The picture sits in an atlas between transparent gutters, as the art atlases pack it, and
    // is half transparent: a gap shows the background, an overlap a line of double strength.
    // A wide atlas, where texel edges are not exact in float texture coordinates, with the
    // picture at its left edge.
    Image img(2012, 12);
    for (int y = 2; y < 10; ++y)
        for (int x = 2; x < 508; ++x) img.SetPixel(x, y, {0, 255, 0, 128});
    auto tex = Texture::Create(std::move(img), "atlas");
    for (const Case& c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.x) + " y " + std::to_string(c.y) + " scale " +
                     std::to_string(c.scale) + " offset " + std::to_string(c.offset));
        RenderScene s(1280, 720);
        s.camera->SetOrthographicSize(36);  // 10 pixels per unit
        auto* r = GameObject::Create("Ground")->AddComponent<SpriteRenderer>();
        r->SetSprite(std::make_shared<Sprite>("ground", tex, RectInt{2, 2, 506, 8},
                                              Vector2{0.5f, 0.5f}, 10.0f));
        r->transform().SetPosition({c.x, c.y, 0});
        r->transform().SetLocalScale({c.width / 506.0f, c.height / 8.0f, 1});
        r->material().SetMainTextureScale({c.scale, 1});
        r->material().SetMainTextureOffset({c.offset, 0});
        const Image frame = s.Render();
        const float centre = 640 + c.x * 10;
        const int left = std::max(0, static_cast<int>(centre - c.width / 2) + 2);
        const int right = std::min(1279, static_cast<int>(centre + c.width / 2) - 2);
        const int row = static_cast<int>(360 - c.y * 10);
        const Rgba8 expected = frame.GetPixel(left, row);
        EXPECT_GT(expected.g, 100);
        for (int x = left; x <= right; ++x) {
            // Blits of different sizes may round a step apart; a seam is tens of steps.
            const Rgba8 p = frame.GetPixel(x, row);
            ASSERT_LE(std::abs(p.r - expected.r) + std::abs(p.g - expected.g) +
                          std::abs(p.b - expected.b),
                      6)
                << "column " << x << ": " << int(p.r) << " " << int(p.g) << " " << int(p.b);
        }
    }
}

TEST(SpriteRendererColor, AnimatedChannelsReachTheTint) {
    RenderScene s(8, 8);
    auto* r = s.AddSprite(SolidTexture(kWhite), {0, 0, 0});
    r->transform().SetLocalScale({10, 10, 1});
    AnimatedPropertyReceiver& recv = *r;
    recv.SetAnimatedProperty(HashAnimationName("color.g"), 0.0f);
    recv.SetAnimatedProperty(HashAnimationName("color.b"), 0.0f);
    float v = -1;
    EXPECT_TRUE(recv.GetAnimatedProperty(HashAnimationName("color.r"), v));
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_FALSE(recv.GetAnimatedProperty(HashAnimationName("color.x"), v));
    recv.SetAnimatedProperty(HashAnimationName("position.x"), 3.0f);  // not ours: ignored
    EXPECT_EQ(s.Render().GetPixel(4, 4), kRed);
    recv.SetAnimatedProperty(HashAnimationName("color.a"), 0.0f);
    EXPECT_EQ(s.Render().GetPixel(4, 4), (Rgba8{20, 20, 30, 255})) << "faded out: background";
}

TEST(SteadyState, AFrameAllocatesNothingOnceWarm) {
    RenderScene s(320, 180);
    s.system->SetRenderEveryFrame(true);
    auto quads = QuadrantTexture();
    auto glow = GlowTexture();
    std::vector<SpriteRenderer*> renderers;
    for (int i = 0; i < 60; ++i) {
        auto* r = s.AddSprite(i % 3 ? quads : glow,
                              {static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 3,
                               static_cast<float>(i % 4)});
        r->SetSortingOrder(i % 5);
        if (i % 3 == 0) r->material().SetBlendMode(BlendMode::Additive);
        if (i % 7 == 0) r->material().SetMainTextureScale({3, 1});
        if (i % 11 == 0) r->material().SetInt("_ColorHSV_Hue_1", 90);
        if (i % 13 == 0) r->material().SetShader(MaterialShader::Outline);
        r->material().SetFloat("OffsetUV_X_1", 0);  // named once; later sets only overwrite
        renderers.push_back(r);
    }
    s.runtime.RunFrames(3);
    testsupport::AllocationCounter counter;
    for (int frame = 0; frame < 10; ++frame) {
        // Things a game changes every frame.
        for (SpriteRenderer* r : renderers) {
            r->transform().SetLocalRotation(static_cast<float>(frame * 7));
            r->material().SetMainTextureOffset({frame * 0.1f, 0});
            r->material().SetFloat("OffsetUV_X_1", frame * 0.05f);
            r->SetColor({1, 1, 1, 0.5f + frame * 0.05f});
        }
        s.camera->transform().SetPosition({frame * 0.1f, 0, -10});
        s.runtime.Step();
    }
    counter.Stop();
    EXPECT_EQ(counter.count(), 0);
    EXPECT_EQ(s.system->framesRendered(), 13u);
}

}  // namespace
}  // namespace engine
