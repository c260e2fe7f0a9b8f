#pragma once
// A small battle camera scene for the camera and stage tests: a runtime at the fixed 1/45 s
// step, a stage object tagged "MAP" with known limits, the battle camera rig on "INGAME_CAM",
// and two bare fighter nodes.
//
// The stage: movement box ±640 × -220..340, camera area -800..800 × -300..450, camera start
// (0, 40, -620), orthographic sizes 200 (in) / 340 (out), fields of view 38 / 60 at depth 620,
// a 1280 × 720 picture (16:9).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/camera_control.h"
#include "battle/camera_shake.h"
#include "battle/map_info.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"

namespace auraduel::testing {

inline constexpr double kCamStep = 1.0 / 45.0;

class CameraRig {
  public:
    explicit CameraRig(CAMARE_TYPE type, uint64_t seed = 7) {
        runtime.SetFixedStep(kCamStep);
        engine::Random::Global().Seed(seed);
        engine::GameObject* stage = engine::GameObject::Create("Stage");
        stage->SetTag("MAP");
        map = stage->AddComponent<MapInfo>();
        map->limitMoveleft = -640;
        map->limitMoveRight = 640;
        map->limitMoveBottom = -220;
        map->limitMoveTop = 340;
        map->cameraType = type;
        map->cameraStartPoint = {0, 40, -620};
        map->zoomInOrthographicSize = 200;
        map->zoomOutOrthographicSize = 340;
        map->zoomInFov = 38;
        map->zoomOutFov = 60;
        map->cameraDepth = 620;
        map->cameraLimitLeft = -800;
        map->cameraLimitRight = 800;
        map->cameraLimitBottom = -300;
        map->cameraLimitTop = 450;

        root = engine::GameObject::Create("INGAME_CAM");
        root->SetTag("INGAME_CAM");
        camera = BuildBattleCameraRig(*root);
        camera->SetPixelSize(1280, 720);
        shake = camera->GetComponent<CameraShake>();
        if (type == CAMARE_TYPE::ORTHOGRAPHIC) {
            ortho = root->AddComponent<OrthographicCameraControl>();
            control = ortho;
        } else {
            persp = root->AddComponent<PerspectiveCameraControl>();
            control = persp;
        }
        p1 = &engine::GameObject::Create("P1")->transform();
        p2 = &engine::GameObject::Create("P2")->transform();
    }

    // Places both fighters and links the camera to them, as battle setup does.
    void Begin(engine::Vector3 a, engine::Vector3 b) {
        Place(a, b);
        control->SetCameraTarget(p1, p2);
    }
    void Place(engine::Vector3 a, engine::Vector3 b) {
        p1->SetPosition(a);
        p2->SetPosition(b);
    }
    void Step(int frames = 1) { runtime.RunFrames(frames); }

    engine::Vector3 position() const { return root->transform().position(); }
    // The zoom now: orthographic size or field of view.
    float zoom() const { return ortho ? camera->orthographicSize() : camera->fieldOfView(); }
    // The view's half sizes on the fighters' plane as the controller reckons them.
    float halfHeight() const {
        return ortho ? zoom() : map->cameraDepth * std::tan(zoom() * 0.5f * engine::kDeg2Rad);
    }
    float halfWidth() const {
        const float aspect = 16.0f / 9.0f;
        return ortho ? zoom() * aspect : (halfHeight() * 2 * aspect - 20) / 2;
    }

    engine::Runtime runtime;
    MapInfo* map = nullptr;
    engine::GameObject* root = nullptr;
    engine::Camera* camera = nullptr;
    CameraShake* shake = nullptr;
    CameraControl* control = nullptr;
    OrthographicCameraControl* ortho = nullptr;
    PerspectiveCameraControl* persp = nullptr;
    engine::Transform* p1 = nullptr;
    engine::Transform* p2 = nullptr;
};

}  // namespace auraduel::testing
