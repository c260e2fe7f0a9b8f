// Small scenes drawn by the software renderer and compared with the golden pictures in
// tests/fixtures/render/ (see render_test_support.h for how to regenerate them).
#include <gtest/gtest.h>

#include <functional>

#include "render_test_support.h"

namespace engine {
namespace {

using namespace render_test;

struct GoldenCase {
    const char* name;
    std::function<void(RenderScene&)> build;
};

void Tinted(RenderScene& s) {
    auto tex = QuadrantTexture();
    s.AddSprite(tex, {-4, 0, 0});
    s.AddSprite(tex, {0, 0, 0})->SetColor({1, 0.5f, 0.5f, 1});
    s.AddSprite(tex, {4, 0, 0})->SetColor({1, 1, 1, 0.5f});
    // The material's main colour multiplies the tint.
    auto* r = s.AddSprite(tex, {0, 2.5f, 0});
    r->SetColor({1, 1, 0, 1});
    r->material().SetColor(Color(0.5f, 0.5f, 1, 1));
}

void Rotated(RenderScene& s) {
    auto tex = QuadrantTexture();
    s.AddSprite(tex, {-4, 0, 0})->transform().SetLocalRotation(30);
    auto* big = s.AddSprite(tex, {1, 0, 0});
    big->transform().SetLocalRotation(-45);
    big->transform().SetLocalScale({2, 1, 1});
    // A child turns with its parent; pivot at the bottom-left corner.
    auto* child = s.AddSprite(tex, {0, 0, 0}, "Child", {0, 0});
    child->transform().SetParent(&big->transform(), false);
    child->transform().SetLocalPosition({1.5f, 0, 0});
    child->transform().SetLocalRotation(90);
}

void Mirrored(RenderScene& s) {
    auto tex = QuadrantTexture();
    s.AddSprite(tex, {-5, 0, 0});
    s.AddSprite(tex, {-2, 0, 0})->transform().SetLocalScale({-1, 1, 1});
    s.AddSprite(tex, {1, 0, 0})->SetFlipX(true);
    s.AddSprite(tex, {4, 0, 0})->SetFlipY(true);
    // Pivot off centre: the flip mirrors about the pivot.
    s.AddSprite(tex, {5, 2, 0}, "Corner", {0, 0})->SetFlipX(true);
}

void Additive(RenderScene& s) {
    s.camera->SetBackgroundColor(Color::FromBytes(10, 10, 40));
    auto glow = GlowTexture();
    const Color colors[3] = {{1, 0.2f, 0.2f}, {0.2f, 1, 0.2f}, {0.2f, 0.2f, 1}};
    const Vector3 at[3] = {{-1, 0.6f, 0}, {1, 0.6f, 0}, {0, -1, 0}};
    for (int i = 0; i < 3; ++i) {
        auto* r = s.AddSprite(glow, at[i]);
        r->SetColor(colors[i]);
        r->material().SetBlendMode(BlendMode::Additive);
    }
    // The same glow alpha-blended, for contrast.
    auto* plain = s.AddSprite(glow, {-5, 0, 0});
    plain->SetColor(colors[0]);
}

void Sorted(RenderScene& s) {
    auto red = SolidTexture(kRed, 20, 20);
    auto green = SolidTexture(kGreen, 20, 20);
    auto blue = SolidTexture(kBlue, 20, 20);
    // Left group: sorting order beats creation order.
    s.AddSprite(red, {-5, 0, 0})->SetSortingOrder(2);
    s.AddSprite(green, {-4, -0.5f, 0})->SetSortingOrder(1);
    s.AddSprite(blue, {-3, -1, 0})->SetSortingOrder(0);
    // Middle: same order, the nearer z drawn last.
    s.AddSprite(red, {0, 0, 1});
    s.AddSprite(green, {1, -0.5f, -1});
    s.AddSprite(blue, {2, -1, 0});
    // Right: the sorting layer beats the order.
    auto* top = s.AddSprite(red, {5, 0, 0});
    top->SetSortingLayer(1);
    top->SetSortingOrder(-5);
    s.AddSprite(blue, {6, -1, 0})->SetSortingOrder(100);
}

void PerspectiveParallax(RenderScene& s) {
    s.camera->SetOrthographic(false);
    s.camera->SetFieldOfView(60);
    s.camera->transform().SetPosition({3, 0, -10});
    auto far = SolidTexture({80, 80, 160, 255}, 40, 40);
    auto mid = SolidTexture({60, 160, 60, 255}, 20, 20);
    auto near = QuadrantTexture();
    // Same world x; the camera moved right by 3, so the far square has moved less on screen.
    s.AddSprite(far, {0, 1, 30});
    s.AddSprite(mid, {0, 0, 10});
    s.AddSprite(near, {0, -1, 0});
    // Behind the camera: not drawn.
    s.AddSprite(near, {3, 0, -20});
}

void ScrollingBody(RenderScene& s) {
    // A beam body: stretched by its transform, texture repeated by the scale and scrolled by the
    // offset, as the beam components drive it.
    Image img(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            img.SetPixel(
                x, y, {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(255 - y * 30), 255, 255});
    auto tex = Texture::Create(std::move(img), "beam");
    auto* body = s.AddSprite(tex, {0, 1.5f, 0});
    body->transform().SetLocalScale({8, 1, 1});
    body->material().SetMainTextureScale({8, 1});
    body->material().SetMainTextureOffset({0.25f, 0});
    body->material().SetBlendMode(BlendMode::Additive);
    // The hue-shifted body reads its scroll from the named parameters.
    auto* hsv = s.AddSprite(tex, {0, -1.5f, 0});
    hsv->transform().SetLocalScale({8, 1, 1});
    hsv->material().SetFloat("OffsetUV_ZoomX_1", 4);
    hsv->material().SetFloat("OffsetUV_X_1", -0.5f);
    hsv->material().SetInt("_ColorHSV_Hue_1", 120);
    hsv->transform().SetLocalRotation(10);
}

void Outline(RenderScene& s) {
    auto tex = GlowTexture();
    auto* r = s.AddSprite(tex, {-2, 0, 0});
    r->material().SetShader(MaterialShader::Outline);
    r->material().SetColor(Color(1, 0.9f, 0, 1));
    r->material().SetFloat("_OutlineSize", 2);
    r->SetColor({0.4f, 0.4f, 1, 1});
    s.AddSprite(tex, {2, 0, 0})->SetColor({0.4f, 0.4f, 1, 1});
}

void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

class GoldenScenes : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenScenes, MatchesGolden) {
    RenderScene scene;
    GetParam().build(scene);
    const Image frame = scene.Render();
    EXPECT_TRUE(MatchesGolden(frame, GetParam().name));
    // Same scene, same bytes: the software renderer is deterministic.
    EXPECT_EQ(scene.Render(), frame);
}

INSTANTIATE_TEST_SUITE_P(
    Render, GoldenScenes,
    ::testing::Values(GoldenCase{"tinted", Tinted}, GoldenCase{"rotated", Rotated},
                      GoldenCase{"mirrored", Mirrored}, GoldenCase{"additive", Additive},
                      GoldenCase{"sorted", Sorted},
                      GoldenCase{"perspective_parallax", PerspectiveParallax},
                      GoldenCase{"scrolling_body", ScrollingBody}, GoldenCase{"outline", Outline}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
