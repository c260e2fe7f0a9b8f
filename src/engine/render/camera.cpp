/*
 * Converts points between world, screen and viewport space for a camera, and keeps the list of
 * live cameras that main() searches. The point conversions share one scale, PixelsPerUnitAt, which
 * divides half the picture height by HalfHeightAt. Constructor and destructor maintain the list,
 * so its raw pointers hold only while their cameras live. Picture size is looked up on each call,
 * so results follow the render device until SetPixelSize fixes a size.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/render_device.h"
#include "engine/render/render_fields.h"
#include "engine/resources/component_registry.h"

namespace engine {

namespace {
// Built on first use, so a camera constructed during static initialisation still finds a
// constructed list.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}
uint64_t NextCameraIndex() {
    static uint64_t next = 0;
    return ++next;
}
constexpr int kFallbackWidth = 1280;
constexpr int kFallbackHeight = 720;
}  // namespace

Camera::Camera() : creationIndex_(NextCameraIndex()) {
    Registry().push_back(this);
}

Camera::~Camera() {
    auto& all = Registry();
    // remove keeps the order of the remaining cameras, on which the creation order promised by
    // main() and All() depends.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Camera*>& Camera::All() {
    return Registry();
}

// A tagged camera ends the search at once, while an untagged one is only remembered. With untagged
// A created before tagged B, the result is B.
Camera* Camera::main() {
    Runtime* rt = Runtime::HasCurrent() ? &Runtime::Current() : nullptr;
    Camera* first = nullptr;
    for (Camera* c : Registry()) {
        // Cameras of all runtimes share the list; without a current runtime none is filtered out.
        if (rt && &c->runtime() != rt) continue;
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

int Camera::pixelWidth() const {
    if (pixelWidth_ > 0) return pixelWidth_;
    const RenderDevice* d = RenderDevice::Current();
    return d ? d->designWidth() : kFallbackWidth;
}

int Camera::pixelHeight() const {
    if (pixelHeight_ > 0) return pixelHeight_;
    const RenderDevice* d = RenderDevice::Current();
    return d ? d->designHeight() : kFallbackHeight;
}

void Camera::SetPixelSize(int width, int height) {
    // The override is all or nothing: (800, 0) clears both values, so width and height never come
    // from different sources.
    if (width > 0 && height > 0) {
        pixelWidth_ = width;
        pixelHeight_ = height;
    } else {
        pixelWidth_ = pixelHeight_ = 0;
    }
}

float Camera::HalfHeightAt(float distance) const {
    if (orthographic_) return orthographicSize_;
    // Half the vertical angle spans half the view: 60 degrees at distance 10 gives 10 × tan(30°),
    // about 5.77 units. A negative distance gives a negative half height.
    return distance * std::tan(fieldOfView_ * 0.5f * kDeg2Rad);
}

float Camera::PixelsPerUnitAt(float distance) const {
    const float half = HalfHeightAt(distance);
    // Written as a negated comparison so that NaN also ends here. The 0 tells callers that no
    // usable scale exists, as at distance 0 in perspective.
    if (!(std::fabs(half) > 1e-6f)) return 0.0f;
    return pixelHeight() * 0.5f / half;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Transform& t = transform();
    const Vector3 cam = t.position();
    // The negated angle undoes the camera's rotation, bringing the world offset into view axes.
    const float r = -t.rotation() * kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    const float dx = world.x - cam.x, dy = world.y - cam.y;
    const float vx = cs * dx - sn * dy;
    const float vy = sn * dx + cs * dy;
    const float distance = world.z - cam.z;
    const float k = PixelsPerUnitAt(distance);
    // Screen y runs down, hence the minus. In a 1280 × 720 picture at 72 pixels per unit, a view
    // offset of (1, 1) lands at (712, 288). With a scale of 0 the point falls on the picture
    // centre.
    return {pixelWidth() * 0.5f + vx * k, pixelHeight() * 0.5f - vy * k, distance};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Transform& t = transform();
    const Vector3 cam = t.position();
    const float k = PixelsPerUnitAt(screen.z);
    // Without a scale the division below is impossible, so x and y fall back to the camera's own
    // position.
    if (k == 0.0f) return {cam.x, cam.y, cam.z + screen.z};
    const float vx = (screen.x - pixelWidth() * 0.5f) / k;
    const float vy = (pixelHeight() * 0.5f - screen.y) / k;
    const float r = t.rotation() * kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cam.x + cs * vx - sn * vy, cam.y + sn * vx + cs * vy, cam.z + screen.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 s = WorldToScreenPoint(world);
    return {s.x / pixelWidth(), 1.0f - s.y / pixelHeight(), s.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return ScreenToWorldPoint(
        {viewport.x * pixelWidth(), (1.0f - viewport.y) * pixelHeight(), viewport.z});
}

Rect Camera::WorldViewAt(float distance) const {
    const Vector3 cam = transform().position();
    const float h = HalfHeightAt(distance);
    const float w = h * aspect();
    return {cam.x - w, cam.y - h, 2 * w, 2 * h};
}

void Camera::Deserialize(ComponentReader& r) {
    r.Read("orthographic", orthographic_);
    r.Read("orthographicSize", orthographicSize_);
    r.Read("fieldOfView", fieldOfView_);
    r.Read("nearClipPlane", nearClipPlane_);
    r.Read("farClipPlane", farClipPlane_);
    r.Read("depth", depth_);
    r.Read("backgroundColor", backgroundColor_);
    r.Read("cullingMask", cullingMask_);
    // Without a "clearFlags" value the current setting stays; an unknown one is reported and
    // changes nothing either.
    if (const nlohmann::json* j = r.Raw("clearFlags")) {
        if (*j == "SolidColor") {
            clearFlags_ = CameraClearFlags::SolidColor;
        } else if (*j == "Nothing") {
            clearFlags_ = CameraClearFlags::Nothing;
        } else {
            r.Fail("clearFlags", "must be \"SolidColor\" or \"Nothing\"");
        }
    }
}

}  // namespace engine
