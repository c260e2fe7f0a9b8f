#pragma once
// The battle camera for stages whose MapInfo.cameraType is PERSPECTIVE (or anything other than
// ORTHOGRAPHIC): the zoom is the vertical field of view, the fighters' plane lies cameraDepth in
// front of the camera, and the stage's deeper layers move less than the fighters (parallax).
#include "battle/camera_control.h"

namespace auraduel {

class PerspectiveCameraControl : public CameraControl {
  public:
    float targetFOV = 0;  // degrees
    // The field of view while framing one fighter (ShowTarget, ShowEndGame*).
    float oneFOV = 0;
    engine::Vector3 targetPosition;
    float lerpFOVSpd = 7;        // zoom easing factor per second
    float lerpDistanceSpd = 10;  // world units per frame at most, not scaled by frame time
    // The close framing's size on the fighters' plane, from the stage's zoomed-in field of view.
    float minCamHeight = 0;
    float minCamWidth = 0;
    float camAspect = 16.0f / 9.0f;
    float SIZE_PADDING = 50;
    float TOP_PADDING = 50;
    float BOTTOM_PADDING = 50;

    void SetCameraTarget(engine::Transform* p1, engine::Transform* p2) override;
    // Takes the camera's aspect again (after the window changed shape).
    void UpdateOffset() override;
    void ShakeNormal() override;
    void ShakeShort() override;
    void ShowAll() override;
    void ShowTarget(engine::Transform* newTarget, float rotation) override;
    void ShowEndGameP1() override;
    void ShowEndGameP2() override;

    // The field of view the camera has now (the last one set when there is no camera).
    float currentFOV() const;

  protected:
    void Update() override;

  private:
    HalfView CurrentView() const;
    void SetFov(float fov);

    float fov_ = 0;
};

}  // namespace auraduel
