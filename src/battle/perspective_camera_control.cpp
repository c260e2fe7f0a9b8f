/*
 * Frames the fight by easing the field of view and stepping the camera towards a target position.
 * The Show methods only choose what to frame and how fast; Update acts on that choice in the next
 * frames. SetCameraTarget has to find the rig first, since Update does nothing without the stage's
 * MapInfo and both fighters.
 */
#include "battle/perspective_camera_control.h"

#include <cmath>

#include "battle/camera_shake.h"
#include "battle/map_info.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"

namespace auraduel {

namespace {
// Shares of the remaining zoom covered per second: in a frame of 1/60 s, 50 closes about 83% of
// the gap and 7 about 12%.
constexpr float kFastFovSpd = 50;
constexpr float kFovSpd = 7;

// Half the visible height at distance 1; multiplied by a depth it gives the half height there.
float TanHalf(float fovDegrees) {
    return std::tan(fovDegrees * 0.5f * engine::kDeg2Rad);
}
}  // namespace

void PerspectiveCameraControl::SetCameraTarget(engine::Transform* p1, engine::Transform* p2) {
    if (!FindRig({0.4f, 0.3f, 1})) return;
    targetPosition = mapInfo->cameraStartPoint;
    targetFOV = mapInfo->zoomInFov;
    if (mainCamera) mainCamera->SetOrthographic(false);
    // Set at once, not eased, so the battle opens at the close framing.
    SetFov(targetFOV);
    UpdateOffset();
    CameraControl::SetCameraTarget(p1, p2);
}

void PerspectiveCameraControl::UpdateOffset() {
    CameraControl::UpdateOffset();
    if (mainCamera) camAspect = mainCamera->aspect();
    if (!mapInfo) return;
    // With depth 100 and a 90 degree view the height is 200, and at 16:9 the width is about 355.6.
    minCamHeight = mapInfo->cameraDepth * 2 * TanHalf(mapInfo->zoomInFov);
    minCamWidth = minCamHeight * camAspect;
}

void PerspectiveCameraControl::ShakeNormal() {
    CameraControl::ShakeNormal();
    if (shake) shake->Shake();
}

void PerspectiveCameraControl::ShakeShort() {
    CameraControl::ShakeShort();
    if (shake) shake->ShakeShort();
}

void PerspectiveCameraControl::ShowAll() {
    CameraControl::ShowAll();
    SetHighlight(false, 0);
    lerpFOVSpd = kFovSpd;
    lerpDistanceSpd = kDistanceSpd;
    showAllTarget = true;
    cacheTarget = nullptr;
}

// A null newTarget makes Update fall back to framing both fighters.
void PerspectiveCameraControl::ShowTarget(engine::Transform* newTarget, float rotation) {
    CameraControl::ShowTarget(newTarget, rotation);
    SetHighlight(true, rotation);
    lerpFOVSpd = kFastFovSpd;
    lerpDistanceSpd = kFastDistanceSpd;
    // The stage's close-up (a stage without one gets 50 degrees).
    oneFOV = mapInfo ? mapInfo->closeUpFov : MapInfo::kDefaultCloseUpFov;
    oneFighterDrop = 0.0f;
    showAllTarget = false;
    cacheTarget = newTarget;
}

void PerspectiveCameraControl::ShowEndGameP1() {
    CameraControl::ShowEndGameP1();
    lerpFOVSpd = kFastFovSpd;
    lerpDistanceSpd = kFastDistanceSpd;
    oneFOV = mapInfo ? mapInfo->endGameFov : MapInfo::kDefaultEndGameFov;
    // Lasts until ShowTarget sets it back to 0; ShowAll leaves it alone because only the
    // one-fighter framing is meant to use it.
    oneFighterDrop = kEndGameDrop;
    showAllTarget = false;
    cacheTarget = playerP1;
}

void PerspectiveCameraControl::ShowEndGameP2() {
    CameraControl::ShowEndGameP2();
    lerpFOVSpd = kFastFovSpd;
    lerpDistanceSpd = kFastDistanceSpd;
    oneFOV = mapInfo ? mapInfo->endGameFov : MapInfo::kDefaultEndGameFov;
    oneFighterDrop = kEndGameDrop;
    showAllTarget = false;
    cacheTarget = npcP2;
}

float PerspectiveCameraControl::currentFOV() const {
    return mainCamera ? mainCamera->fieldOfView() : fov_;
}

// Keeps a copy in fov_ so that easing still advances when there is no camera to read back from.
void PerspectiveCameraControl::SetFov(float fov) {
    fov_ = fov;
    if (mainCamera) mainCamera->SetFieldOfView(fov);
}

// Needs mapInfo, which Update checks first. Depth 100, 90 degrees and 16:9 give about {100, 167.8,
// 177.8}.
CameraControl::HalfView PerspectiveCameraControl::CurrentView() const {
    const float t = TanHalf(currentFOV());
    const float depth = mapInfo->cameraDepth;
    // The width keeps 10 units clear of each edge of the picture.
    return {depth * t, (depth * 2 * t * camAspect - 20) / 2, depth * t * camAspect};
}

void PerspectiveCameraControl::Update() {
    if (!isInitDone || !mapInfo || !playerP1 || !npcP2) return;
    // Taken before this frame's zoom, so the target position is worked out for the view as it
    // stands now.
    const HalfView view = CurrentView();
    if (showAllTarget || !cacheTarget) {
        bool zoomOut = false;
        targetPosition = BothFightersTarget(view, minCamWidth, minCamHeight, {true, 5},
                                            SIZE_PADDING, TOP_PADDING, BOTTOM_PADDING, zoomOut);
        targetFOV = zoomOut ? mapInfo->zoomOutFov : mapInfo->zoomInFov;
    } else {
        targetFOV = oneFOV;
        targetPosition = OneFighterTarget(view);
    }
    const float dt = runtime().clock().deltaTime;
    SetFov(engine::Lerp(currentFOV(), targetFOV, dt * lerpFOVSpd));
    StepTowards(targetPosition, lerpDistanceSpd);
}

}  // namespace auraduel
