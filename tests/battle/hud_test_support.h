#pragma once
// A battle HUD on its own for the HUD tests: a runtime at the fixed 1/45 s step with a tween
// service, the shipped template "UI/IngameHUD" built as the battle scene builds it, and small
// helpers to step by seconds and to read a banner's label.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/hub.h"
#include "battle/hud_components.h"
#include "battle/in_game_gui.h"
#include "battle/input_gui_handle.h"
#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/text.h"
#include "game/register_game.h"

namespace auraduel::testing {

class HudScene {
  public:
    static constexpr double kStep = 1.0 / 45.0;

    HudScene() : tweens(runtime.clock()) {
        runtime.SetFixedStep(kStep);
        runtime.AddSystem(&tweens);
        engine::Resources::Instance().SetRoot(AURADUEL_ASSETS);
        RegisterGame();
        gui = BuildBattleHud();
        handle = InputGUIHandle::I();
        runtime.Step();  // Awake and Start of the HUD
    }
    ~HudScene() {
        runtime.RemoveSystem(&tweens);
        engine::Resources::Instance().UnloadAll();
    }
    HudScene(const HudScene&) = delete;
    HudScene& operator=(const HudScene&) = delete;

    void Step(int frames = 1) { runtime.RunFrames(frames); }
    // Frames until at least `seconds` more have passed on the clock.
    void StepSeconds(double seconds) {
        const double until = runtime.clock().time + seconds - 1e-9;
        while (runtime.clock().time < until) runtime.Step();
    }
    double Now() const { return runtime.clock().time; }

    static std::string LabelOf(engine::GameObject* banner) {
        if (!banner) return "<no banner>";
        auto* text = banner->GetComponentInChildren<engine::Text>(true);
        return text ? text->text() : "<no text>";
    }
    static float ScaleOf(engine::GameObject* node) { return node->transform().localScale().x; }

    engine::Runtime runtime;
    engine::TweenSystem tweens;
    InGameGUI* gui = nullptr;
    InputGUIHandle* handle = nullptr;
};

}  // namespace auraduel::testing
