#pragma once
// The whole game, headless, for the flow tests: a runtime at the fixed 1/45 s step over the
// shipped assets, a headless picture with the UI and tweens on it, a silent audio device, the
// menus' input with a pad, the battle's input (the demo autopilot when asked), a fresh data
// folder, every registration, the four scenes and the boot.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "art/art_library.h"
#include "art_painter_version.h"
#include "battle/battle_test_util.h"
#include "battle/demo_autopilot.h"
#include "battle/hud_input.h"
#include "common/application.h"
#include "common/game_config.h"
#include "common/game_controls.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_pump.h"
#include "engine/input/input_service.h"
#include "engine/input/virtual_pad.h"
#include "engine/io/prefs.h"
#include "engine/io/temp_folder.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"
#include "fighter/input_manager.h"
#include "game/register_game.h"
#include "services/config_data_manager.h"
#include "services/global_gui.h"
#include "ui/boot_game_manager.h"
#include "ui/game_scenes.h"
#include "ui/menu_controls.h"
#include "ui/ui_script.h"
#include "ui/view_manager.h"

namespace auraduel::testing {

struct GameRigOptions {
    int designWidth = 1280;
    int designHeight = 720;
    bool art = true;  // paint the art catalog (pictures); the flow works without it
};

class GameRig {
  public:
    static constexpr double kStep = 1.0 / 45.0;
    using Options = GameRigOptions;

    GameRig() : GameRig(Options{}) {}
    explicit GameRig(Options options) {
        engine::Resources::Instance().SetRoot(AURADUEL_ASSETS);
        engine::Prefs::Instance().Open(folder.path());
        Application::ResetQuit();
        RegisterGame();

        runtime = std::make_unique<engine::Runtime>();
        runtime->SetFixedStep(kStep);
        tweens = std::make_unique<engine::TweenSystem>(runtime->clock());
        runtime->AddSystem(tweens.get());
        engine::RenderDeviceSettings rs;
        rs.backend = engine::RenderBackend::Headless;
        rs.designWidth = options.designWidth;
        rs.designHeight = options.designHeight;
        device = engine::RenderDevice::Create(rs);
        render = std::make_unique<engine::RenderSystem>(*runtime, *device);
        ui = std::make_unique<engine::UISystem>(*runtime, render.get());
        runtime->AddSystem(ui.get());
        engine::AudioDevice::Options silent;
        silent.headless = true;
        audio = std::make_unique<engine::AudioDevice>(silent);
        if (options.art) PaintArt();

        menuInput = std::make_unique<MenuInput>(*runtime);
        menuPad = &menuInput->service().AddSource<engine::VirtualPad>();
        battleInput.RegisterNames(kDefaultTouchAxes, kDefaultTouchButtons);
        battleInput.RegisterButton(kPauseButton);
        battlePad = &battleInput.AddSource<engine::VirtualPad>();
        pump = std::make_unique<engine::InputPump>(battleInput);
        runtime->AddSystem(pump.get());
        InputManager::SetInputService(&battleInput);

        RegisterGameScenes(runtime->scenes());
        runtime->scenes().LoadScene(SceneIndex::BootScene);
        runtime->Step();
    }

    ~GameRig() {
        InputManager::SetInputService(nullptr);
        runtime->RemoveSystem(pump.get());
        if (autopilot) battleInput.RemoveSource(*autopilot);
        script.reset();
        menuInput.reset();
        // The systems go before the runtime they belong to, as in the program.
        ui.reset();
        render.reset();
        runtime->RemoveSystem(tweens.get());
        tweens.reset();
        runtime.reset();
        engine::Prefs::Instance().Close();
        ClearGameTables();
        ViewManager::stackView.clear();
    }

    // The art catalog is painted once per test program, and found in the tests' painting cache
    // (tests/CMakeLists.txt) while neither the painter nor the art changed.
    static void PaintArt() {
        static bool painted = false;
        if (painted) return;
        ArtLibrary::Instance().SetPaintingCache(AURADUEL_TEST_ART_CACHE,
                                                AURADUEL_ART_PAINTER_VERSION);
        painted = ArtLibrary::Instance().LoadCatalog("Art/Catalog");
        ArtLibrary::Instance().SetPaintingCache({}, {});
    }

    void Step() {
        if (script) script->Tick();
        runtime->Step();
        ++frames;
    }

    // Steps until `done` holds (checked before each frame); false when `limit` frames ran out.
    bool StepUntil(const std::function<bool()>& done, int limit = 45 * 60) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    bool Shown(ViewIndex v) const {
        return ViewManager::Existing() && ViewManager::I()->IsShown(v) &&
               !(GlobalGUI::Existing() && GlobalGUI::I()->IsAnyOverlayShown());
    }

    // Runs a UI script to its end (or failure); the script's own waits bound it.
    ::testing::AssertionResult RunScript(const std::string& text, int limit = 45 * 60 * 10) {
        UiScriptParseResult parsed = ParseUiScript(text);
        if (!parsed.Ok()) return ::testing::AssertionFailure() << parsed.errors.front();
        UiScriptRunner::Hooks hooks;
        hooks.menuInput = &menuInput->service();
        hooks.battleInput = &battleInput;
        hooks.autopilot = [this](bool on) { SetAutopilot(on); };
        hooks.screenshot = [this](const std::string& path) { render->RequestScreenshot(path); };
        script = std::make_unique<UiScriptRunner>(std::move(parsed.commands), std::move(hooks));
        for (int i = 0; i < limit && !script->finished(); ++i) Step();
        auto done = std::move(script);
        if (done->failed()) return ::testing::AssertionFailure() << done->error();
        if (!done->finished()) return ::testing::AssertionFailure() << "the script ran too long";
        return ::testing::AssertionSuccess();
    }

    void SetAutopilot(bool on) {
        if (on && !autopilot) autopilot = &battleInput.AddSource<DemoAutopilot>();
        if (!on && autopilot) {
            battleInput.RemoveSource(*autopilot);
            autopilot = nullptr;
        }
    }

    // This frame's picture.
    engine::Image Picture() {
        engine::Image shot;
        render->RenderNow(false);
        EXPECT_TRUE(device->ReadPixels(shot));
        device->EndFrame();
        return shot;
    }

    testutil::TempFolder folder;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::TweenSystem> tweens;
    std::unique_ptr<engine::RenderDevice> device;
    std::unique_ptr<engine::RenderSystem> render;
    std::unique_ptr<engine::UISystem> ui;
    std::unique_ptr<engine::AudioDevice> audio;
    std::unique_ptr<MenuInput> menuInput;
    engine::VirtualPad* menuPad = nullptr;
    engine::InputService battleInput;
    engine::VirtualPad* battlePad = nullptr;
    DemoAutopilot* autopilot = nullptr;
    std::unique_ptr<engine::InputPump> pump;
    std::unique_ptr<UiScriptRunner> script;
    int64_t frames = 0;
};

}  // namespace auraduel::testing
