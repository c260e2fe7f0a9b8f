#include "battle/camera_control.h"

namespace auraduel {

void CameraControl::SetCameraTarget(engine::Transform* p1, engine::Transform* p2) {
    playerP1 = p1;
    npcP2 = p2;
    showAllTarget = true;
    isInitDone = true;
}

void CameraControl::UpdateOffset() {}

void CameraControl::ShakeNormal() {
    ++shakeNormalCalls;
}

void CameraControl::ShakeShort() {
    ++shakeShortCalls;
}

void CameraControl::ShowAll() {
    ++showAllCalls;
    showAllTarget = true;
    cacheTarget = nullptr;
}

void CameraControl::ShowTarget(engine::Transform* newTarget, float rotation) {
    ++showTargetCalls;
    lastShowTargetRotation = rotation;
    showAllTarget = false;
    cacheTarget = newTarget;
}

void CameraControl::ShowEndGameP1() {
    ++showEndGameP1Calls;
    showAllTarget = false;
    cacheTarget = playerP1;
}

void CameraControl::ShowEndGameP2() {
    ++showEndGameP2Calls;
    showAllTarget = false;
    cacheTarget = npcP2;
}

}  // namespace auraduel
