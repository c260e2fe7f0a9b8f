// The battle HUD drawn on the software renderer, compared with a golden picture: both panels
// mid-fight (a fresh blow on the player's bar, full KI on the computer fighter's), the fight
// banner, the pause button and the on-screen controls with one button held.
//
// Run with AURADUEL_UPDATE_GOLDENS=1 to rewrite tests/fixtures/battle/hud/*.png (look at them
// before committing); a mismatch writes what it got to <temp>/auraduel_hud_failures/.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/game_controls.h"
#include "engine/input/device_events.h"
#include "engine/input/input_service.h"
#include "engine/input/touch_controls_source.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_system.h"
#include "golden_check.h"
#include "hud_test_support.h"

namespace auraduel::testing {
namespace {

TEST(HudGolden, MidFight) {
    if (engine::FontLibrary::Instance().Find(engine::FontLibrary::kDefaultFont).empty()) {
        GTEST_SKIP() << "DejaVuSans.ttf is not installed (Debian package fonts-dejavu-core)";
    }
    HudScene hud;
    engine::RenderDeviceSettings settings;
    settings.backend = engine::RenderBackend::Headless;
    settings.designWidth = 640;  // half the canvas's 1280 x 720: a small picture, same layout
    settings.designHeight = 360;
    std::unique_ptr<engine::RenderDevice> device = engine::RenderDevice::Create(settings);
    ASSERT_NE(device, nullptr);
    engine::RenderSystem render(hud.runtime, *device);
    render.SetFallbackClearColor(engine::Color::FromBytes(58, 74, 104));
    engine::UISystem ui(hud.runtime, &render);

    engine::InputService input;
    input.RegisterNames(auraduel::kDefaultTouchAxes, auraduel::kDefaultTouchButtons);
    auto& touch =
        input.AddSource<engine::TouchControlsSource>(auraduel::DefaultTouchControlsLayout());
    hud.handle->SetTouchControls(&touch);
    hud.handle->EnableTransform(true);
    touch.OnInputEvent(engine::InputEvent::PointerDown(1, {1150, 600}));  // ATK held
    touch.OnInputEvent(engine::InputEvent::PointerDown(2, {260, 500}));   // the stick up-right

    InGameGUI& gui = *hud.gui;
    Hub& p1 = *gui.p1Hub;
    Hub& p2 = *gui.p2Hub;
    p1.SetFighterLook("Ryvan", engine::Color::FromBytes(255, 150, 40), 100);
    p2.SetFighterLook("Mireth", engine::Color::FromBytes(80, 190, 255), 100);
    p1.SetAvatar("ryvan_10000000");
    p2.SetAvatar("mireth_13000000");
    p1.SetHp(1000, 1000);
    p2.SetHp(1320, 1320);
    p2.SetHp(990, 1320);
    hud.StepSeconds(3.0);  // p2's damage bar has caught up
    p1.SetHp(640, 1000);   // p1's still shows the blow
    p1.SetKi(72.6f);
    p2.SetKi(100);
    gui.pauseBtn->SetActive(true);
    gui.fightImg->transform().SetLocalScale({1, 1, 1});
    hud.Step();

    engine::Image shot;
    render.RenderNow(false);
    ASSERT_TRUE(device->ReadPixels(shot));
    device->EndFrame();
    EXPECT_TRUE(MatchesGolden(shot, "hud", "hud_mid_fight"));
    hud.handle->SetTouchControls(nullptr);
}

}  // namespace
}  // namespace auraduel::testing
