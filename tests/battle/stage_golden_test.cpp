// Every shipped stage drawn on the software renderer with its own art, compared with a golden
// picture: the stage's scenery alone (no fighters, no HUD) as the battle camera frames the two
// spawn points two seconds into the match, with the drifters and scrolling layers on their way.
//
// Run with AURADUEL_UPDATE_GOLDENS=1 to rewrite tests/fixtures/battle/stages/*.png (look at them
// before committing); a mismatch writes what it got to <temp>/auraduel_stages_failures/.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "art/art_library.h"
#include "battle/battle_data_components.h"
#include "battle/camera_control.h"
#include "battle/map_info.h"
#include "battle/orthographic_camera_control.h"
#include "battle/perspective_camera_control.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/resources/resources.h"
#include "golden_check.h"
#include "services/config_data_manager.h"

namespace auraduel::testing {
namespace {

class StageGolden : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        engine::Resources::Instance().SetRoot(AURADUEL_ASSETS);
        RegisterBattleDataComponents();
        // Only the stage atlas of the shipped catalog: the fighters' art has no say here.
        auto shipped = engine::Resources::Instance().Load<ArtCatalog>("Art/Catalog");
        ASSERT_NE(shipped, nullptr);
        ArtCatalog stagesOnly;
        stagesOnly.placeholder = shipped->placeholder;
        for (const auto& atlas : shipped->atlases) {
            if (atlas.first == "stages") stagesOnly.atlases.push_back(atlas);
        }
        ASSERT_EQ(stagesOnly.atlases.size(), 1u);
        ArtLibrary::Instance().Clear();
        ArtLibrary::Instance().Build(stagesOnly);
        ASSERT_TRUE(ArtLibrary::Instance().failures().empty())
            << ArtLibrary::Instance().failures().front();
    }
    static void TearDownTestSuite() {
        engine::SpriteLibrary::Instance().RemoveAtlas("stages");
        ArtLibrary::Instance().Clear();
        engine::Resources::Instance().UnloadAll();
    }
};

TEST_F(StageGolden, EveryStageTwoSecondsIn) {
    auto maps = ConfigDataManager::LoadTable<ConfigBattleMap>();
    ASSERT_NE(maps, nullptr);
    engine::Runtime runtime;
    runtime.SetFixedStep(1.0 / 45);
    engine::RenderDeviceSettings settings;
    settings.backend = engine::RenderBackend::Headless;
    settings.designWidth = 640;  // half the game's picture: the same framing, a small file
    settings.designHeight = 360;
    std::unique_ptr<engine::RenderDevice> device = engine::RenderDevice::Create(settings);
    ASSERT_NE(device, nullptr);
    engine::RenderSystem render(runtime, *device);
    for (const ConfigBattleMapRecord& rec : maps->records) {
        SCOPED_TRACE(rec.template_);
        engine::LogCapture log;

        engine::GameObject* stage =
            engine::Resources::Instance().Instantiate("Map/" + rec.template_);
        ASSERT_NE(stage, nullptr);
        MapInfo* info = stage->GetComponent<MapInfo>();
        ASSERT_NE(info, nullptr);
        engine::GameObject* camRoot = engine::GameObject::Create("INGAME_CAM");
        camRoot->SetTag("INGAME_CAM");
        engine::Camera* cam = BuildBattleCameraRig(*camRoot);
        cam->SetPixelSize(640, 360);
        CameraControl* control =
            info->cameraType == CAMARE_TYPE::ORTHOGRAPHIC
                ? static_cast<CameraControl*>(camRoot->AddComponent<OrthographicCameraControl>())
                : camRoot->AddComponent<PerspectiveCameraControl>();
        // The fighters' nodes where they enter the stage.
        engine::GameObject* p1 = engine::GameObject::Create("P1");
        engine::GameObject* p2 = engine::GameObject::Create("P2");
        p1->transform().SetPosition(info->p1SpawmPoint->transform().position());
        p2->transform().SetPosition(info->p2SpawmPoint->transform().position());
        control->SetCameraTarget(&p1->transform(), &p2->transform());
        for (int frame = 0; frame < 90; ++frame) runtime.Step();

        engine::Image shot;
        render.RenderNow(false);
        ASSERT_TRUE(device->ReadPixels(shot));
        device->EndFrame();
        EXPECT_TRUE(MatchesGolden(shot, "stages", rec.template_));
        EXPECT_EQ(log.text(), "") << "the stage drew with a log line";
        engine::Destroy(camRoot);
        engine::Destroy(stage);
        engine::Destroy(p1);
        engine::Destroy(p2);
        runtime.Step();
    }
}

}  // namespace
}  // namespace auraduel::testing
