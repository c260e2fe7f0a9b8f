/*
 * Animates and sizes stage scenery: a texture scroll driven by time, a node offset driven by the
 * battle camera, and a scale that fits a node to its sprite. ParallaxLayer and StageSpriteFit may
 * share a node and both write its local scale, so the layer remembers the scale it last set to
 * recognise a new fit.
 */
#include "battle/parallax.h"

#include <cmath>

#include "battle/camera_control.h"
#include "battle/map_info.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/component_registry.h"

namespace auraduel {

void Parallax::Start() {
    renderer = GetComponent<engine::SpriteRenderer>();
}

void Parallax::Update() {
    // Computed from the total time instead of added up per frame, so rounding errors do not build
    // up.
    offset.x = static_cast<float>(runtime().clock().time) * speed;
    if (renderer) renderer->material().SetMainTextureOffset(offset);
}

void Parallax::Deserialize(engine::ComponentReader& reader) {
    reader.Read("speed", speed);
    reader.Read("offset", offset);
}

void ParallaxLayer::Awake() {
    // Taken before LateUpdate first moves the node; later positions start from it, so offsets do
    // not accumulate.
    authored_ = transform().localPosition();
}

// An authored x of 10 with the camera 30 past its start and a factor of 0.5 gives 25.
engine::Vector3 ParallaxLayer::PositionFor(engine::Vector3 camera, engine::Vector3 start) const {
    return {authored_.x + (camera.x - start.x) * factor.x,
            authored_.y + (camera.y - start.y) * factor.y, authored_.z};
}

float ParallaxLayer::ScaleFor(float size, float zoomIn) const {
    // Also keeps zero and negative sizes away from the division and the power below.
    if (zoom <= 0 || zoomIn <= 0 || size <= 0 || size >= zoomIn) return 1.0f;
    // With a close framing of 100, a size of 50 and zoom 0.8, this is 0.5 ^ 0.8, about 0.57.
    return std::pow(size / zoomIn, zoom);
}

void ParallaxLayer::LateUpdate() {
    // The controller is added after the stage is built, so it is looked for until it appears.
    if (!camera_) {
        engine::GameObject* cam = runtime().FindWithTag("INGAME_CAM");
        camera_ = cam ? cam->GetComponent<CameraControl>() : nullptr;
        if (!camera_) return;
    }
    const CameraControl& c = *camera_;
    if (!c.isInitDone || !c.mapInfo) return;
    const engine::Vector3 cam = c.transform().position();
    engine::Vector3 p = PositionFor(cam, c.mapInfo->cameraStartPoint);
    const float m =
        c.mainCamera && c.mainCamera->orthographic()
            ? ScaleFor(c.mainCamera->orthographicSize(), c.mapInfo->zoomInOrthographicSize)
            : 1.0f;
    // Once a layer has been scaled, this block keeps running at m = 1 so that its own scale is
    // restored. A layer that was never zoomed keeps its scale untouched.
    if (m != 1.0f || scaled_) {
        const engine::Vector3 now = transform().localScale();
        if (!scaled_ || now.x != setScale_.x || now.y != setScale_.y) baseScale_ = now;
        // Pulls the position towards the camera by the same share as the scale: camera 40, layer
        // 60 and m = 0.5 give 50.
        p.x = cam.x + (p.x - cam.x) * m;
        p.y = cam.y + (p.y - cam.y) * m;
        setScale_ = {baseScale_.x * m, baseScale_.y * m, baseScale_.z};
        transform().SetLocalScale(setScale_);
        scaled_ = true;
    }
    transform().SetLocalPosition(p);
}

void ParallaxLayer::Deserialize(engine::ComponentReader& reader) {
    reader.Read("factor", factor);
    reader.Read("zoom", zoom);
}

void StageSpriteFit::Start() {
    Fit();
}

void StageSpriteFit::LateUpdate() {
    Fit();
}

void StageSpriteFit::Fit() {
    const engine::SpriteRenderer* r = GetComponent<engine::SpriteRenderer>();
    const auto& sprite = r ? r->sprite() : nullptr;
    if (!sprite || sprite.get() == fitted_) return;
    // Recorded before the size checks, so a sprite without a usable size is not tried again every
    // frame.
    fitted_ = sprite.get();
    const engine::Vector2 s = sprite->size();
    if (s.x <= 0 || s.y <= 0 || size.x <= 0 || size.y <= 0) return;
    const engine::Vector3 old = transform().localScale();
    // A width of 200 over a sprite 100 wide gives 2, or -2 if the old x scale was negative.
    transform().SetLocalScale(
        {std::copysign(size.x / s.x, old.x), std::copysign(size.y / s.y, old.y), old.z});
}

void StageSpriteFit::Deserialize(engine::ComponentReader& reader) {
    reader.Read("size", size);
}

}  // namespace auraduel
