#pragma once
// A small headless scene for render tests: a runtime, a software-rendered offscreen device, the
// render system, test textures, and comparison with the golden pictures in
// tests/fixtures/render/.
//
// Golden pictures: run the test program with AURADUEL_UPDATE_GOLDENS=1 in the environment to
// (re)write every golden the run compares against; look at the new PNGs before committing them.
// A mismatch writes the picture it got next to the system's temporary folder
// (auraduel_render_failures/<name>.png) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "support/golden_image.h"

namespace render_test {

using namespace engine;

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};
constexpr Rgba8 kClear{0, 0, 0, 0};

// 16 × 16 pixels in four quadrants, so orientation and mirroring show: top-left red, top-right
// green, bottom-left blue, bottom-right white.
inline std::shared_ptr<Texture> QuadrantTexture() {
    Image img(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            img.SetPixel(x, y, y < 8 ? (x < 8 ? kRed : kGreen) : (x < 8 ? kBlue : kWhite));
    return Texture::Create(std::move(img), "quadrants");
}

inline std::shared_ptr<Texture> SolidTexture(Rgba8 c, int w = 8, int h = 8) {
    return Texture::Create(Image(w, h, c), "solid");
}

// A soft round blob (alpha falls off from the centre), for additive glows.
inline std::shared_ptr<Texture> GlowTexture() {
    Image img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float dx = (x + 0.5f - 16) / 16, dy = (y + 0.5f - 16) / 16;
            const float a = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            img.SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(a * 255)});
        }
    return Texture::Create(std::move(img), "glow");
}

class RenderScene {
  public:
    explicit RenderScene(int width = 160, int height = 90) {
        RenderDeviceSettings s;
        s.backend = RenderBackend::Headless;
        s.designWidth = width;
        s.designHeight = height;
        device = RenderDevice::Create(s);
        if (!device) ADD_FAILURE() << "no headless render device";
        system = std::make_unique<RenderSystem>(runtime, *device);
        GameObject* camObj = GameObject::Create("Main Camera");
        camObj->SetTag("MainCamera");
        camObj->transform().SetPosition({0, 0, -10});
        camera = camObj->AddComponent<Camera>();
        camera->SetOrthographicSize(height / 2.0f / 10.0f);  // 10 pixels per unit
        camera->SetBackgroundColor(Color::FromBytes(20, 20, 30));
    }

    // A sprite of `texture` at 10 pixels per unit (1.6 units for the quadrant texture).
    SpriteRenderer* AddSprite(const std::shared_ptr<Texture>& texture, Vector3 position,
                              std::string name = "Sprite", Vector2 pivot = {0.5f, 0.5f}) {
        GameObject* obj = GameObject::Create(std::move(name));
        obj->transform().SetPosition(position);
        auto* r = obj->AddComponent<SpriteRenderer>();
        r->SetSprite(std::make_shared<Sprite>("s", texture, RectInt{}, pivot, 10.0f));
        return r;
    }

    Image Render() {
        Image out;
        system->RenderNow(false);
        device->ReadPixels(out);
        device->EndFrame();
        return out;
    }

    Runtime runtime;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<RenderSystem> system;
    Camera* camera = nullptr;
};

inline std::filesystem::path GoldenPath(const std::string& name) {
    return std::filesystem::path(AURADUEL_TEST_FIXTURES) / "render" / (name + ".png");
}

// Per channel, a difference up to kChannelTolerance is noise (rounding in another SDL build);
// up to kPixelShare of the pixels may differ by more (edge pixels of rotated quads).
constexpr int kChannelTolerance = 3;
constexpr double kPixelShare = 0.005;

inline ::testing::AssertionResult MatchesGolden(const Image& actual, const std::string& name) {
    return testutil::MatchesGoldenFile(
        actual, {GoldenPath(name), "auraduel_render_failures", kChannelTolerance, kPixelShare});
}

}  // namespace render_test
