#pragma once
// The battle camera controller's interface, as the fighters, skills and the end-of-match sequence
// call it. The orthographic and perspective controllers derive from it.
//
// Stand-in: records the calls; the battle build replaces the bodies (framing, zoom, shake).
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace auraduel {

class CameraControl : public engine::Component {
  public:
    engine::Transform* playerP1 = nullptr;
    engine::Transform* npcP2 = nullptr;
    engine::Transform* cacheTarget = nullptr;
    bool isInitDone = false;
    bool showAllTarget = true;

    // Virtual operations in slot order.
    virtual void SetCameraTarget(engine::Transform* p1, engine::Transform* p2);
    virtual void UpdateOffset();
    virtual void ShakeNormal();
    virtual void ShakeShort();
    virtual void ShowAll();
    virtual void ShowTarget(engine::Transform* newTarget, float rotation);
    virtual void ShowEndGameP1();
    virtual void ShowEndGameP2();

    // What was asked, for tests.
    int shakeNormalCalls = 0;
    int shakeShortCalls = 0;
    int showAllCalls = 0;
    int showTargetCalls = 0;
    float lastShowTargetRotation = 0.0f;
    int showEndGameP1Calls = 0;
    int showEndGameP2Calls = 0;
};

// The two controllers battle setup chooses between by the stage's camera type. Stand-ins: they
// behave as the base until the camera work lands.
class PerspectiveCameraControl : public CameraControl {};
class OrthographicCameraControl : public CameraControl {};

}  // namespace auraduel
