// Rendered frames at 1280x720 on the software path (the headless device), each the logic frame
// plus its drawing, printed against a bare clear and present of the same device measured in the
// same run (x_clear): a battle with the fight on (stage, both fighters, effects, HUD) and the
// main menu after its opening, reached from the boot as the program reaches it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "art/art_library.h"
#include "battle/battle_runner.h"
#include "bench_clear.h"
#include "common/application.h"
#include "common/game_config.h"
#include "common/game_enums.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/io/prefs.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"
#include "game/register_game.h"
#include "services/global_gui.h"
#include "ui/game_scenes.h"
#include "ui/menu_controls.h"
#include "ui/view_manager.h"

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

// What the last frame drew, beside its time.
void ReportFrame(benchmark::State& state, const engine::RenderSystem& render,
                 const engine::RenderDevice& device) {
    state.counters["sprites"] = render.lastDrawnRenderers();
    state.counters["drawCalls"] = device.stats().drawCalls;
    state.counters["rects"] = device.stats().rects;
    state.counters["triangles"] = device.stats().triangles;
    state.counters["Mpixels"] = static_cast<double>(device.stats().pixels) / 1e6;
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
    ReportFrame(state, render, *device);
    runtime.RemoveSystem(&ui);
    runtime.RemoveSystem(&tweens);
}
// A fixed number of frames: the fight changes from frame to frame (close ups, camera shakes,
// supers), so every run, before a change and after, measures the same stretch of it.
BENCHMARK(BM_RenderedBattleFrame)->Unit(benchmark::kMillisecond)->Iterations(450);

// The game's own data folder for the menu benchmark: made fresh, removed after.
class ScratchFolder {
  public:
    ScratchFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("auraduel_menu_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

void BM_MainMenuFrame(benchmark::State& state) {
    Setup();
    ScratchFolder data;
    engine::Prefs::Instance().Open(data.path());
    auraduel::Application::ResetQuit();
    auto device = HeadlessDevice();
    {
        engine::Runtime runtime;
        runtime.SetFixedStep(1.0 / 45.0);
        engine::TweenSystem tweens(runtime.clock());
        runtime.AddSystem(&tweens);
        engine::RenderSystem render(runtime, *device);
        render.SetRenderEveryFrame(true);
        engine::UISystem ui(runtime, &render);
        runtime.AddSystem(&ui);
        auraduel::MenuInput menuInput(runtime);
        auraduel::RegisterGameScenes(runtime.scenes());
        runtime.scenes().LoadScene(auraduel::SceneIndex::BootScene);
        auto menuShown = [] {
            const auto* views = auraduel::ViewManager::Existing();
            const auto* gui = auraduel::GlobalGUI::Existing();
            return views && views->IsShown(auraduel::ViewIndex::MenuView) &&
                   !(gui && gui->IsAnyOverlayShown());
        };
        int frames = 0;
        for (; frames < 45 * 60 && !menuShown(); ++frames) runtime.Step();
        if (!menuShown()) {
            state.SkipWithError("the main menu did not show within a minute of the boot");
        } else {
            for (int i = 0; i < 45 * 3; ++i) runtime.Step();  // past the menu's opening
            bench::AgainstClear against(bench::ClearAndPresentSeconds(*device));
            against.Start();
            for (auto _ : state) runtime.Step();
            against.Report(state);
            ReportFrame(state, render, *device);
        }
        runtime.RemoveSystem(&ui);
        runtime.RemoveSystem(&tweens);
    }
    auraduel::ViewManager::stackView.clear();
    engine::Prefs::Instance().Close();
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);

void BM_ClearAndPresent(benchmark::State& state) {
    auto device = HeadlessDevice();
    for (auto _ : state) {
        device->BeginFrame(engine::Color{0.1f, 0.1f, 0.2f, 1.0f});
        device->EndFrame();
    }
}
BENCHMARK(BM_ClearAndPresent)->Unit(benchmark::kMillisecond);

}  // namespace
