// One 1280 × 720 frame on the software path: 200 sprites (tinted, rotated, some additive, some
// with wrapped textures) against a bare clear and present (x_clear), headless and in a window
// (the dummy video driver unless SDL_VIDEODRIVER says otherwise; AURADUEL_RENDERER set lets the
// window take the path the game would, which the window benchmark script uses).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench_clear.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace {

using namespace engine;

// May return null, so callers test the result before use.
std::unique_ptr<RenderDevice> MakeDevice(RenderBackend backend) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);  // keep a developer's display out of the numbers
    RenderDeviceSettings s;
    s.backend = backend;
    // With vsync on, presenting could wait for the display and the wait would be measured.
    s.vsync = false;
    // Only the variable's presence counts: set to an empty text, it still lifts the forced
    // software path.
    s.softwareRenderer = std::getenv("AURADUEL_RENDERER") == nullptr;
    return RenderDevice::Create(s);
}

std::shared_ptr<Texture> BenchTexture() {
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int dx = x - 32, dy = y - 32;
            // An opaque disc in a transparent square: 29 pixels from the centre gives 841, below
            // 900, and is drawn; 30 gives 900 and is not.
            const uint8_t a = dx * dx + dy * dy < 30 * 30 ? 255 : 0;
            // x and y stop at 63, so the colours stop at 252 and fit a byte.
            img.SetPixel(x, y, {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 200, a});
        }
    return Texture::Create(std::move(img), "bench");
}

// Fills the current runtime with a camera and 200 sprites that share one texture. Everything
// derives from the index, so each run draws the same picture.
void BuildScene(std::shared_ptr<Texture> tex, bool rotated) {
    GameObject* camObj = GameObject::Create("Camera");
    camObj->transform().SetPosition({0, 0, -10});
    // The size is half the view's height: 7.2 units over 720 pixels. The 64 pixel ball at 64
    // pixels per unit is one unit wide, so it is drawn scaled up to about 100 pixels.
    camObj->AddComponent<Camera>()->SetOrthographicSize(3.6f);  // 100 pixels per unit
    auto sprite = std::make_shared<Sprite>("ball", tex, RectInt{}, Vector2{0.5f, 0.5f}, 64.0f);
    for (int i = 0; i < 200; ++i) {
        GameObject* obj = GameObject::Create("S");
        // Centres run from -6.0 to 5.9 across and -3.3 to 3.2 up, inside the view. Sprite 10 lands
        // at x = 10 / 10 - 6 = -5.0 and y = 2 / 10 - 3.3 = -3.1.
        obj->transform().SetPosition({static_cast<float>((i * 37) % 120) / 10.0f - 6.0f,
                                      static_cast<float>((i * 53) % 66) / 10.0f - 3.3f,
                                      static_cast<float>(i % 5)});
        if (rotated) obj->transform().SetLocalRotation(static_cast<float>(i * 13));
        auto* r = obj->AddComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        // Alpha 0.9 means that even the disc's opaque pixels must be blended.
        r->SetColor({1.0f, 0.5f + (i % 5) * 0.1f, 1.0f, 0.9f});
        r->SetSortingOrder(i % 3);
        if (i % 4 == 0) r->material().SetBlendMode(BlendMode::Additive);
        // Twenty sprites repeat the texture across their width; the ten whose index divides by 20
        // are additive as well.
        if (i % 10 == 0) r->material().SetMainTextureScale({2, 1});
    }
}

void ClearAndPresent(benchmark::State& state, RenderBackend backend) {
    auto device = MakeDevice(backend);
    if (!device) {
        state.SkipWithError("no render device");
        return;
    }
    for (auto _ : state) {
        device->BeginFrame(Color::black());
        device->EndFrame();
    }
    state.SetLabel(device->rendererName());
}

// The device is declared before the runtime and the render system, so it is destroyed last, after
// the render system that refers to it.
void SpritesFrame(benchmark::State& state, RenderBackend backend, bool rotated) {
    auto device = MakeDevice(backend);
    if (!device) {
        state.SkipWithError("no render device");
        return;
    }
    Runtime runtime;
    RenderSystem render(runtime, *device);
    BuildScene(BenchTexture(), rotated);
    render.RenderNow();  // uploads the texture, grows the buffers
    bench::AgainstClear against(bench::ClearAndPresentSeconds(*device));
    against.Start();
    for (auto _ : state) render.RenderNow();
    against.Report(state);
    // Read after the loop, so the counts belong to a sprite frame and not to the bare clears
    // measured before it.
    state.counters["sprites"] = render.lastDrawnRenderers();
    state.counters["drawCalls"] = device->stats().drawCalls;
}

void BM_ClearPresentHeadless(benchmark::State& s) {
    ClearAndPresent(s, RenderBackend::Headless);
}
void BM_Sprites200Headless(benchmark::State& s) {
    SpritesFrame(s, RenderBackend::Headless, true);
}
// Unrotated quads take SDL's rectangle-copy path.
void BM_Sprites200UprightHeadless(benchmark::State& s) {
    SpritesFrame(s, RenderBackend::Headless, false);
}
void BM_ClearPresentWindow(benchmark::State& s) {
    ClearAndPresent(s, RenderBackend::Window);
}
void BM_Sprites200Window(benchmark::State& s) {
    SpritesFrame(s, RenderBackend::Window, true);
}

BENCHMARK(BM_ClearPresentHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites200Headless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites200UprightHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearPresentWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites200Window)->Unit(benchmark::kMillisecond);

}  // namespace
