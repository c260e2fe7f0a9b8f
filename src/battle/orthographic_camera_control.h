#pragma once
// The battle camera for stages whose MapInfo.cameraType is ORTHOGRAPHIC: the zoom is the
// camera's orthographic size (half the view's height in world units).
#include "battle/camera_control.h"

namespace auraduel {

class OrthographicCameraControl : public CameraControl {
  public:
    float targetOrthographicSize = 0;
    // The zoom while framing one fighter (ShowTarget, ShowEndGame*).
    float oneOrthographicSize = 0;
    engine::Vector3 targetPosition;
    float lerpSizeSpd = 7;       // zoom easing factor per second
    float lerpDistanceSpd = 10;  // world units per frame at most, not scaled by frame time
    // The close framing's size, from the stage's zoomed-in size.
    float minCamHeight = 0;
    float minCamWidth = 0;
    float screenRaito = 16.0f / 9.0f;  // screen width / height
    float SIZE_PADDING = 50;
    float TOP_PADDING = 50;
    float BOTTOM_PADDING = 50;

    void SetCameraTarget(engine::Transform* p1, engine::Transform* p2) override;
    // Takes the screen ratio again (after the window changed shape).
    void UpdateOffset() override;
    void ShakeNormal() override;
    void ShakeShort() override;
    void ShowAll() override;
    void ShowTarget(engine::Transform* newTarget, float rotation) override;
    void ShowEndGameP1() override;
    void ShowEndGameP2() override;

    // The zoom the view shows now (the camera's size; the last size set when it has none).
    float currentOrthographicSize() const;

  protected:
    void Update() override;

  private:
    HalfView CurrentView() const;
    void SetSize(float size);

    float size_ = 0;  // the zoom when there is no camera to hold it
};

}  // namespace auraduel
