// World ↔ screen conversion for both projections, main-camera choice, and the parallax that the
// perspective projection gives depth layers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

// One absolute tolerance serves for pixels and for world units.
constexpr float kEps = 1e-3f;

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, kEps) << what;
    EXPECT_NEAR(a.y, b.y, kEps) << what;
    EXPECT_NEAR(a.z, b.z, kEps) << what;
}

class CameraTest : public ::testing::Test {
  protected:
    // The number means two things: for an orthographic camera it is half the visible height in
    // world units, for a perspective one the full vertical angle in degrees. The pixel size is
    // fixed here so that the expected numbers do not depend on a device.
    Camera* MakeCamera(Vector3 at, bool ortho, float sizeOrFov, float rotation = 0) {
        GameObject* obj = GameObject::Create("Cam");
        obj->transform().SetPosition(at);
        obj->transform().SetLocalRotation(rotation);
        auto* cam = obj->AddComponent<Camera>();
        cam->SetPixelSize(1280, 720);
        cam->SetOrthographic(ortho);
        if (ortho)
            cam->SetOrthographicSize(sizeOrFov);
        else
            cam->SetFieldOfView(sizeOrFov);
        return cam;
    }
    Runtime runtime;
};

TEST_F(CameraTest, OrthographicWorldToScreen) {
    // Size 5: 720 pixels show 10 units, 72 pixels per unit; y up in the world, down on screen.
    Camera* cam = MakeCamera({2, 1, -10}, true, 5);
    // The third screen value is the distance from the camera along z, so z 0 seen from -10 gives
    // 10. One unit right is 640 + 72 = 712. Half the width is 5 * 16 / 9 = 8.89 units, or 640
    // pixels, which puts the last case in the corner.
    struct Case {
        Vector3 world, screen;
    } cases[] = {
        {{2, 1, 0}, {640, 360, 10}},              // the camera's own x, y: centre
        {{3, 1, 0}, {712, 360, 10}},              // one unit right
        {{2, 2, 5}, {640, 288, 15}},              // one unit up, farther: same place
        {{2 - 5 * 16.0f / 9, 6, 0}, {0, 0, 10}},  // top-left corner
    };
    for (const Case& c : cases) {
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, "world to screen");
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, "screen to world");
    }
    EXPECT_FLOAT_EQ(cam->aspect(), 1280.0f / 720.0f);
    const Rect view = cam->WorldViewAt(10);
    EXPECT_NEAR(view.height, 10, kEps);
    EXPECT_NEAR(view.width, 10 * 16.0f / 9, kEps);
    // Viewport y runs upwards: the top edge is 1 here, while it is 0 in screen pixels.
    ExpectNear(cam->WorldToViewportPoint({2, 6, 0}), {0.5f, 1.0f, 10}, "viewport top centre");
}

TEST_F(CameraTest, PerspectiveScalesWithDistance) {
    Camera* cam = MakeCamera({0, 0, -10}, false, 60);
    // The angle of 60 is split by the view axis, so half the height is 10 * tan(30) = 5.77 units.
    // It fills 360 pixels, about 62.4 per unit.
    const float half10 = 10 * std::tan(30 * kDeg2Rad);  // half height seen at distance 10
    EXPECT_NEAR(cam->HalfHeightAt(10), half10, kEps);
    EXPECT_NEAR(cam->PixelsPerUnitAt(10), 360 / half10, kEps);
    EXPECT_NEAR(cam->PixelsPerUnitAt(20), cam->PixelsPerUnitAt(10) / 2, kEps)
        << "twice as far, half the size";
    ExpectNear(cam->WorldToScreenPoint({0, half10, 0}), {640, 0, 10}, "top edge at distance 10");
    // At distance 20 half the height is 11.55 units, so 5.77 reaches half of the 360 pixels above
    // the centre: 360 - 180 = 180.
    ExpectNear(cam->WorldToScreenPoint({0, half10, 10}), {640, 180, 20},
               "the same height twice as far is half way to the centre");
    for (Vector3 p : {Vector3{1.5f, -2, 0}, Vector3{-7, 3, 25}, Vector3{0.25f, 0.5f, 90}}) {
        // The way back needs the distance in z, because under perspective a pixel alone stands for
        // a whole line of world points.
        ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p, "round trip");
    }
}

TEST_F(CameraTest, PerspectiveParallaxFarLayersMoveLess) {
    Camera* cam = MakeCamera({0, 0, -10}, false, 60);
    const Vector3 nearPoint{0, 0, 0}, farPoint{0, 0, 30};
    const float nearBefore = cam->WorldToScreenPoint(nearPoint).x;
    const float farBefore = cam->WorldToScreenPoint(farPoint).x;
    // The points are 10 and 40 away from the camera, so the same move of 4 units shifts the near
    // one about 249 pixels and the far one a quarter of that, about 62.
    cam->transform().SetPosition({4, 0, -10});
    const float nearShift = cam->WorldToScreenPoint(nearPoint).x - nearBefore;
    const float farShift = cam->WorldToScreenPoint(farPoint).x - farBefore;
    EXPECT_LT(nearShift, 0) << "the camera moved right: the world slides left";
    EXPECT_NEAR(farShift, nearShift * 10 / 40, kEps) << "shift is inversely proportional to depth";
}

TEST_F(CameraTest, RotatedCameraTurnsTheView) {
    // Turned 90 degrees counter-clockwise: the view turns with the camera, so the world's +x
    // points down the screen.
    Camera* cam = MakeCamera({0, 0, -10}, true, 5, 90);
    // One unit is 72 pixels, so the point lands at 360 + 72 = 432, straight below the centre.
    ExpectNear(cam->WorldToScreenPoint({1, 0, 0}), {640, 432, 10}, "world right is screen down");
    ExpectNear(cam->ScreenToWorldPoint({640, 432, 10}), {1, 0, 0}, "and back");
}

TEST_F(CameraTest, MainCameraPrefersTheTagThenCreationOrder) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera({0, 0, -10}, true, 5);
    Camera* second = MakeCamera({0, 0, -10}, true, 5);
    EXPECT_EQ(Camera::main(), first);
    second->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first) << "a disabled camera is not the main one";
    first->gameObject().SetActive(false);
    // The second camera is still disabled and the first one's object is now inactive, so neither
    // qualifies, tag or not.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, PixelSizeFollowsTheFallbackWithoutADevice) {
    GameObject* obj = GameObject::Create("Cam");
    auto* cam = obj->AddComponent<Camera>();
    EXPECT_EQ(cam->pixelWidth(), 1280);
    EXPECT_EQ(cam->pixelHeight(), 720);
    // A size set by hand replaces the fallback, and the aspect follows it.
    cam->SetPixelSize(320, 240);
    EXPECT_FLOAT_EQ(cam->aspect(), 4.0f / 3.0f);
}

}  // namespace
}  // namespace engine
