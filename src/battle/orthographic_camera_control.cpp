/*
 * Frames both fighters or a single one with an orthographic camera, easing its size and moving it
 * on each update. The Show methods choose what to frame, how close and how fast; Update turns that
 * choice into a target size and position and steps towards them. SetCameraTarget has to prepare
 * the rig first, since Update does nothing until initialisation is done and the stage data and
 * both fighters are known.
 */
#include "battle/orthographic_camera_control.h"

#include "battle/camera_shake.h"
#include "battle/map_info.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"

namespace auraduel {

namespace {
// Both are shares of the remaining gap per second. At 60 frames per second the fast one closes
// about 83% of the gap in a frame, the normal one about 12%.
constexpr float kFastSizeSpd = 50;
constexpr float kSizeSpd = 7;
}  // namespace

void OrthographicCameraControl::SetCameraTarget(engine::Transform* p1, engine::Transform* p2) {
    if (!FindRig({0.7f, 0.6f, 1})) return;
    targetPosition = mapInfo->cameraStartPoint;
    targetOrthographicSize = mapInfo->zoomInOrthographicSize;
    if (mainCamera) mainCamera->SetOrthographic(true);
    // Sets the opening size outright, so the battle does not begin with a zoom.
    SetSize(targetOrthographicSize);
    UpdateOffset();
    CameraControl::SetCameraTarget(p1, p2);
}

void OrthographicCameraControl::UpdateOffset() {
    CameraControl::UpdateOffset();
    if (mainCamera) screenRaito = mainCamera->aspect();
    if (!mapInfo) return;
    // The orthographic size is half a height, hence the doubling. A size of 90 at 16:9 gives a
    // framing 180 high and 320 wide.
    minCamHeight = mapInfo->zoomInOrthographicSize * 2;
    minCamWidth = screenRaito * minCamHeight;
}

void OrthographicCameraControl::ShakeNormal() {
    CameraControl::ShakeNormal();
    if (shake) shake->Shake();
}

void OrthographicCameraControl::ShakeShort() {
    CameraControl::ShakeShort();
    if (shake) shake->ShakeShort();
}

void OrthographicCameraControl::ShowAll() {
    CameraControl::ShowAll();
    SetHighlight(false, 0);
    lerpSizeSpd = kSizeSpd;
    lerpDistanceSpd = kDistanceSpd;
    showAllTarget = true;
    cacheTarget = nullptr;
}

void OrthographicCameraControl::ShowTarget(engine::Transform* newTarget, float rotation) {
    CameraControl::ShowTarget(newTarget, rotation);
    SetHighlight(true, rotation);
    lerpSizeSpd = kFastSizeSpd;
    lerpDistanceSpd = kFastDistanceSpd;
    // The stage's close-up (a stage without one gets 60).
    oneOrthographicSize = mapInfo ? mapInfo->closeUpOrthographicSize : MapInfo::kDefaultCloseUpSize;
    // Cleared because an earlier end-of-match framing may have left its own drop here.
    oneFighterDrop = 0.0f;
    showAllTarget = false;
    cacheTarget = newTarget;
}

void OrthographicCameraControl::ShowEndGameP1() {
    CameraControl::ShowEndGameP1();
    lerpSizeSpd = kFastSizeSpd;
    lerpDistanceSpd = kFastDistanceSpd;
    oneOrthographicSize = mapInfo ? mapInfo->endGameOrthographicSize : MapInfo::kDefaultEndGameSize;
    oneFighterDrop = kEndGameDrop;
    showAllTarget = false;
    cacheTarget = playerP1;
}

void OrthographicCameraControl::ShowEndGameP2() {
    CameraControl::ShowEndGameP2();
    lerpSizeSpd = kFastSizeSpd;
    lerpDistanceSpd = kFastDistanceSpd;
    oneOrthographicSize = mapInfo ? mapInfo->endGameOrthographicSize : MapInfo::kDefaultEndGameSize;
    oneFighterDrop = kEndGameDrop;
    showAllTarget = false;
    cacheTarget = npcP2;
}

float OrthographicCameraControl::currentOrthographicSize() const {
    return mainCamera ? mainCamera->orthographicSize() : size_;
}

// Also keeps the value in size_, so the easing in Update still has a current size to start from
// when there is no camera.
void OrthographicCameraControl::SetSize(float size) {
    size_ = size;
    if (mainCamera) mainCamera->SetOrthographicSize(size);
}

CameraControl::HalfView OrthographicCameraControl::CurrentView() const {
    const float h = currentOrthographicSize();
    return {h, h * screenRaito, h * screenRaito};
}

void OrthographicCameraControl::Update() {
    if (!isInitDone || !mapInfo || !playerP1 || !npcP2) return;
    // Taken before the size changes, so the target position suits the zoom now on screen and not
    // the one being approached.
    const HalfView view = CurrentView();
    if (showAllTarget || !cacheTarget) {
        // Filled in by BothFightersTarget; it picks one of two fixed sizes, and the easing below
        // supplies the steps between.
        bool zoomOut = false;
        targetPosition = BothFightersTarget(view, minCamWidth, minCamHeight, {false, 1},
                                            SIZE_PADDING, TOP_PADDING, BOTTOM_PADDING, zoomOut);
        targetOrthographicSize =
            zoomOut ? mapInfo->zoomOutOrthographicSize : mapInfo->zoomInOrthographicSize;
    } else {
        targetOrthographicSize = oneOrthographicSize;
        targetPosition = OneFighterTarget(view);
    }
    const float dt = runtime().clock().deltaTime;
    // Moves a share of the gap, so the zoom slows as it arrives. From 100 towards 60 with a frame
    // time of 0.02 and speed 7, the share is 0.14 and the new size 94.4.
    SetSize(engine::Lerp(currentOrthographicSize(), targetOrthographicSize, dt * lerpSizeSpd));
    StepTowards(targetPosition, lerpDistanceSpd);
}

}  // namespace auraduel
