// One rendered battle frame at 1280x720 on the software path (the headless device): the logic
// frame plus drawing the stage, both fighters, effects and the HUD, with the fight on; printed
// against a bare clear and present of the same device measured in the same run (x_clear).
//
// A main-menu frame benchmark belongs here too once the menus exist: build the menu scene on a
// runtime with a RenderSystem on HeadlessDevice(), step it past its opening, and time
// runtime.Step() against the clear exactly as BM_RenderedBattleFrame does.
#include <benchmark/benchmark.h>

#include <memory>

#include "art/art_library.h"
#include "battle/battle_runner.h"
#include "bench_clear.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"
#include "game/register_game.h"

namespace {

using auraduel::BattleRunner;

std::unique_ptr<engine::RenderDevice> HeadlessDevice() {
    engine::RenderDeviceSettings s;
    s.backend = engine::RenderBackend::Headless;
    return engine::RenderDevice::Create(s);
}

void Setup() {
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    engine::Resources::Instance().SetRoot(AURADUEL_ASSETS);
    auraduel::RegisterGame();
    static bool built = false;
    if (!built) built = auraduel::ArtLibrary::Instance().LoadCatalog("Art/Catalog");
}

void BM_RenderedBattleFrame(benchmark::State& state) {
    Setup();
    auto device = HeadlessDevice();
    engine::Runtime runtime;
    runtime.SetFixedStep(1.0 / 45.0);
    engine::RenderSystem render(runtime, *device);
    render.SetRenderEveryFrame(true);
    engine::UISystem ui(runtime, &render);
    runtime.AddSystem(&ui);
    engine::TweenSystem tweens(runtime.clock());
    runtime.AddSystem(&tweens);
    BattleRunner::Settings s;
    s.pilot = BattleRunner::Pilot::Demo;
    s.seed = 7;
    s.frameLimit = 1 << 30;
    auto runner = std::make_unique<BattleRunner>(runtime, s);
    runner->Begin();
    for (int i = 0; i < 45 * 5; ++i) runner->Step();  // past the opening: the fight is on
    bench::AgainstClear against(bench::ClearAndPresentSeconds(*device));
    against.Start();
    for (auto _ : state) {
        if (!runner->Step()) state.SkipWithError("the match ended during the benchmark");
    }
    against.Report(state);
    state.counters["sprites"] = render.lastDrawnRenderers();
    state.counters["drawCalls"] = device->stats().drawCalls;
    state.counters["rects"] = device->stats().rects;
    state.counters["triangles"] = device->stats().triangles;
    state.counters["Mpixels"] = static_cast<double>(device->stats().pixels) / 1e6;
    runtime.RemoveSystem(&ui);
    runtime.RemoveSystem(&tweens);
}
BENCHMARK(BM_RenderedBattleFrame)->Unit(benchmark::kMillisecond);

void BM_ClearAndPresent(benchmark::State& state) {
    auto device = HeadlessDevice();
    for (auto _ : state) {
        device->BeginFrame(engine::Color{0.1f, 0.1f, 0.2f, 1.0f});
        device->EndFrame();
    }
}
BENCHMARK(BM_ClearAndPresent)->Unit(benchmark::kMillisecond);

}  // namespace
