// The battle camera around the on-screen controls and the stages' camera data: in a real battle
// on every shipped stage the fighters stand in the band the stick and buttons leave free, the
// close-ups are closer than the fight view, and a fighter stays tall enough at both fight zooms.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/camera_control.h"
#include "battle/input_gui_handle.h"
#include "battle/map_info.h"
#include "battle_test_util.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/render/camera.h"
#include "fighter/fighter_move_controller_2d.h"

using namespace auraduel;
using auraduel::testing::BattleTest;
using auraduel::testing::kOpeningFrames;

namespace {

// The smallest shipped fighter (Quillon) stands about 95 units from sole to crown (160 pixels
// in the 1280 x 720 picture at the 38 degree view; the others 105 to 110 and more).
constexpr float kFighterHeight = 95.0f;
constexpr float kPictureHeight = 720.0f;
constexpr float kMinFighterPixels = 150.0f;

// Half the view's height on the fighters' plane at a zoom of this stage.
float HalfHeight(const MapInfo& m, float zoom) {
    return m.cameraType == CAMARE_TYPE::ORTHOGRAPHIC
               ? zoom
               : m.cameraDepth * std::tan(zoom * 0.5f * engine::kDeg2Rad);
}

class CameraAroundControls : public BattleTest {};

TEST_F(CameraAroundControls, OnEveryStageTheFightersStartInTheMiddleTheControlsLeaveFree) {
    for (int mapId = 1; mapId <= 6; ++mapId) {
        SCOPED_TRACE("stage " + std::to_string(mapId));
        TearDown();
        SetUp();
        BattleRunner::Settings s;
        s.mapId = mapId;
        Start(s);
        for (int i = 0; i < kOpeningFrames + 10; ++i) ASSERT_TRUE(runner->Step());
        const InGameManager& m = manager();
        ASSERT_NE(m.controls, nullptr);
        ASSERT_TRUE(m.controls->ControlsShown());
        const FreeBand band = m.controls->FreeMiddle();
        EXPECT_GT(band.left, 0.15f) << "right of the stick";
        EXPECT_LT(band.right, 0.8f) << "left of the buttons";
        const engine::Camera& cam = *m.camControl->mainCamera;
        const float width = static_cast<float>(cam.pixelWidth());
        for (const BaseCharacter* f : {m.playerP1, m.npcP2}) {
            const float half = f->moveHandler->bodyBoxCollider->size.x * 0.5f;
            const engine::Vector3 p = f->Position();
            const float left = cam.WorldToScreenPoint(p - engine::Vector3{half, 0, 0}).x;
            const float right = cam.WorldToScreenPoint(p + engine::Vector3{half, 0, 0}).x;
            EXPECT_GE(left, band.left * width) << f->gameObject().name();
            EXPECT_LE(right, band.right * width) << f->gameObject().name();
        }
        // The closing close-up frames the winner in the band's middle too.
        m.camControl->ShowEndGameP1();
        for (int i = 0; i < 90; ++i) runner->Step();
        const float x = cam.WorldToScreenPoint(m.playerP1->Position()).x;
        const float middle = (band.left + band.right) * 0.5f * width;
        const bool atLimit = std::fabs(x - middle) > 1.0f;  // only a stage edge may stop it
        if (atLimit) {
            const float viewLeft = cam.WorldToScreenPoint({m.currentMap->cameraLimitLeft, 0, 0}).x;
            EXPECT_NEAR(viewLeft, 0.0f, 12.0f) << "held off the middle only by the stage's edge";
        } else {
            EXPECT_NEAR(x, middle, 1.0f);
        }
    }
}

TEST_F(CameraAroundControls, CloseUpsAreCloserThanTheFightAndFightersStayTall) {
    const auto maps = ConfigDataManager::LoadTable<ConfigBattleMap>();
    ASSERT_NE(maps, nullptr);
    ASSERT_FALSE(maps->records.empty());
    for (const ConfigBattleMapRecord& record : maps->records) {
        SCOPED_TRACE(record.template_);
        engine::GameObject* stage =
            engine::Resources::Instance().Instantiate("Map/" + record.template_);
        ASSERT_NE(stage, nullptr);
        ASSERT_NE(stage->GetComponent<MapInfo>(), nullptr);
        const MapInfo& m = *stage->GetComponent<MapInfo>();
        const bool ortho = m.cameraType == CAMARE_TYPE::ORTHOGRAPHIC;
        const float in = HalfHeight(m, ortho ? m.zoomInOrthographicSize : m.zoomInFov);
        const float out = HalfHeight(m, ortho ? m.zoomOutOrthographicSize : m.zoomOutFov);
        const float closeUp = HalfHeight(m, ortho ? m.closeUpOrthographicSize : m.closeUpFov);
        const float endGame = HalfHeight(m, ortho ? m.endGameOrthographicSize : m.endGameFov);
        EXPECT_LT(closeUp, in * 0.75f) << "a skill's close-up reads as one";
        EXPECT_LT(endGame, in * 0.75f) << "so does the end of the match";
        // Fighters and their feet stay in the close-up: the fighter fits with room around.
        EXPECT_GT(closeUp * 2, kFighterHeight * 1.5f);
        for (float h : {in, out}) {
            EXPECT_GE(kFighterHeight * kPictureHeight / (2 * h), kMinFighterPixels);
        }
        engine::Destroy(stage);
    }
}

}  // namespace
