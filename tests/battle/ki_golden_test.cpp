// Ki moves on the software renderer, compared with golden pictures: a beam struggle with the
// power bar up, and a special's shots in flight. The battle runs on the shipped assets with the
// pictures the moves need painted (the fighters' puppets and the effect and skill atlases; the
// stages are left out, so the backdrop is the plain clear colour and the picture is about the
// moves).
//
// Run with AURADUEL_UPDATE_GOLDENS=1 to rewrite tests/fixtures/battle/ki/*.png (look at them
// before committing); a mismatch writes what it got to <temp>/auraduel_ki_failures/.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai/bot_control.h"
#include "art/art_library.h"
#include "battle_test_util.h"
#include "common/game_config.h"
#include "engine/input/virtual_pad.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_system.h"
#include "golden_check.h"
#include "skills/ki_blast.h"
#include "skills/power_bar.h"

namespace auraduel::testing {
namespace {

// The shipped catalog's puppets and effect and skill atlases, without portraits and stages.
void PaintMovePictures() {
    auto shipped = engine::Resources::Instance().LoadJson("Art/Catalog");
    ASSERT_NE(shipped, nullptr);
    nlohmann::json c = {{"$type", "ArtCatalog"},
                        {"placeholder", (*shipped)["placeholder"]},
                        {"puppets", {"Art/Fighters/ryvan", "Art/Fighters/mireth"}},
                        {"fighterAtlas", (*shipped)["fighterAtlas"]},
                        {"atlases",
                         {{"effects", (*shipped)["atlases"]["effects"]},
                          {"skills", (*shipped)["atlases"]["skills"]}}}};
    auto catalog = ArtCatalog::FromJson(c, "ki golden");
    ASSERT_NE(catalog, nullptr);
    ArtLibrary::Instance().Build(*catalog);
}

class KiGoldenTest : public KiFightTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        engine::RenderDeviceSettings settings;
        settings.backend = engine::RenderBackend::Headless;
        settings.designWidth = 640;  // half the 1280 x 720 canvas: a small picture, same layout
        settings.designHeight = 360;
        device = engine::RenderDevice::Create(settings);
        ASSERT_NE(device, nullptr);
        render = std::make_unique<engine::RenderSystem>(*runtime, *device);
        render->SetFallbackClearColor(engine::Color::FromBytes(40, 44, 70));
        ui = std::make_unique<engine::UISystem>(*runtime, render.get());
    }
    void TearDown() override {
        ui.reset();
        render.reset();
        device.reset();
        BattleTest::TearDown();
    }

    // A battle at its first fighting frame with the computer's AI quiet and both fighters up
    // in the air at one height.
    void Fight(int player, int npc) {
        StartQuietFight(player, npc, 5, {-200, 20, 0}, {200, 20, 0});
        if (::testing::Test::HasFatalFailure()) return;
        NearlyFullKi();
        for (int i = 0; i < 45; ++i) runner->Step();  // the camera settles on both
    }
    engine::Image Shot() {
        engine::Image shot;
        render->RenderNow(false);
        EXPECT_TRUE(device->ReadPixels(shot));
        device->EndFrame();
        return shot;
    }
    bool In(const BaseCharacter* f, StateID s) { return f->currentStateID() == s; }

    std::unique_ptr<engine::RenderDevice> device;
    std::unique_ptr<engine::RenderSystem> render;
    std::unique_ptr<engine::UISystem> ui;
};

TEST_F(KiGoldenTest, ABeamStruggleWithThePowerBarAndASpecialInFlight) {
    if (engine::FontLibrary::Instance().Find(engine::FontLibrary::kDefaultFont).empty()) {
        GTEST_SKIP() << "DejaVuSans.ttf is not installed (Debian package fonts-dejavu-core)";
    }
    PaintMovePictures();

    // Ryvan's gold beam against Mireth's lance, held still while the bar runs.
    Fight(10000000, 13000000);
    pad->Hold("CHARGE");
    runner->Step();
    pad->Tap("KI");
    for (int i = 0; i < 5 && !In(me, StateID::ULTIMATE_KI_SKILL_STATE); ++i) runner->Step();
    ASSERT_TRUE(In(me, StateID::ULTIMATE_KI_SKILL_STATE));
    pad->Release("CHARGE");
    op->ChangeState(StateID::ULTIMATE_KI_SKILL_STATE);
    PowerBar* bar = manager().StrugglePowerBar();
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < 200 && !bar->IsRunning(); ++i) runner->Step();
    ASSERT_TRUE(bar->IsRunning());
    for (int i = 0; i < 16; ++i) runner->Step();  // the bar on its way up
    EXPECT_TRUE(MatchesGolden(Shot(), "ki", "ki_struggle"));

    // Ryvan Ember's fan: five quick shots and a big blast on their way.
    runner.reset();
    Fight(20000000, 13000000);
    pad->Tap("SPECIAL");
    for (int i = 0; i < 38; ++i) runner->Step();
    EXPECT_TRUE(MatchesGolden(Shot(), "ki", "ki_special_in_flight"));
}

}  // namespace
}  // namespace auraduel::testing
