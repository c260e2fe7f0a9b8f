#pragma once
// A camera: what part of the world the frame shows.
//
// World units, y up. The camera sits at its object's world position, turned by its world
// rotation about the view axis, and looks along +z: an object with a greater z than another is
// farther away.
//   Orthographic: `orthographicSize` is half the view's height in world units; the width follows
//                 from the aspect. Depth z changes only the draw order.
//   Perspective:  `fieldOfView` is the vertical angle in degrees. A point at distance
//                 d = z - camera z is seen at (x - cx) / (d × tan(fov / 2)) of the half height,
//                 so farther layers look smaller and move less as the camera moves (parallax).
//                 Points closer than `nearClipPlane` or beyond `farClipPlane` are not drawn.
// Screen points are design pixels: (0, 0) the top-left corner, y down; z of a screen point is
// the distance from the camera along the view axis.
//
// Template component "Camera", fields: "orthographic" (bool), "orthographicSize", "fieldOfView",
// "nearClipPlane", "farClipPlane", "depth" (cameras draw in ascending depth), "backgroundColor",
// "clearFlags" ("SolidColor" or "Nothing"), "cullingMask" (bits of GameObject layers drawn).
#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {

class ComponentReader;

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
  public:
    Camera();
    ~Camera() override;

    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float d) { nearClipPlane_ = d; }
    float farClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float d) { farClipPlane_ = d; }
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color c) { backgroundColor_ = c; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    bool Sees(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask_ >> static_cast<unsigned>(layer)) & 1u;
    }

    // The picture this camera draws into, in pixels: the current render device's design size,
    // or 1280 × 720 when there is none, unless set here.
    int pixelWidth() const;
    int pixelHeight() const;
    void SetPixelSize(int width, int height);  // 0, 0: follow the device again
    float aspect() const { return static_cast<float>(pixelWidth()) / pixelHeight(); }

    // Screen pixels per world unit at distance `distance` (orthographic: any distance).
    float PixelsPerUnitAt(float distance) const;
    // Half height of the view in world units at `distance` from the camera.
    float HalfHeightAt(float distance) const;

    // World point to screen point (x, y in pixels, z = distance from the camera).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Screen point (z = distance from the camera) to world point; for an orthographic camera z
    // only sets the returned depth.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Viewport: 0..1 over the picture, (0, 0) bottom-left, z = distance.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // World rectangle seen at `distance` (camera rotation ignored).
    Rect WorldViewAt(float distance) const;

    // The main camera: the first active, enabled camera tagged "MainCamera", else the first
    // active, enabled camera at all (creation order); null when there is none.
    static Camera* main();
    // Every camera alive (creation order).
    static const std::vector<Camera*>& All();
    uint64_t creationIndex() const { return creationIndex_; }

    void Deserialize(ComponentReader& reader);

  private:
    bool orthographic_ = true;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    float depth_ = 0.0f;
    Color backgroundColor_ = Color::FromBytes(49, 77, 121);
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    uint32_t cullingMask_ = 0xFFFFFFFFu;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    uint64_t creationIndex_;
};

}  // namespace engine
