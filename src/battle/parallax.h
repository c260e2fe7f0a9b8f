#pragma once
// Stage scenery that moves with time or with the camera.
//
// Parallax scrolls the texture of the sprite on its object: the material's main texture offset
// is (time since the game started × speed, 0), so a sprite whose texture wraps (a sky band, a
// cloud strip, water) drifts endlessly. Template component "Parallax", fields: "speed"
// (texture widths per second, default 0.5), "offset" ([x, y], its y is kept).
//
// ParallaxLayer moves its node with the battle camera by a factor per axis, so a flat
// (orthographic) stage gets depth: 0 stays put like the ground the fighters stand on, 1 travels
// with the camera like the far sky, values between lag behind it. Its local position is the
// authored one plus (camera - the stage's cameraStartPoint) × factor (stage nodes are not scaled,
// so local and world offsets agree), once the camera controller has its targets; before that it
// stays where it was authored. On a perspective stage depth does this
// by itself and layers need none. Template component "ParallaxLayer", fields: "factor" ([x, y]),
// "zoom" (0..1, default 0).
//
// `zoom` is how much of the camera's closer framings a layer takes on an orthographic stage:
// when the orthographic size falls below the stage's zoomInOrthographicSize (the one-fighter
// framings for skills and the match end), the layer is scaled about the camera by
// (size / zoomInOrthographicSize) ^ zoom, so a far layer with zoom 0.8 grows much less than the
// fighters, as distant scenery does when a camera moves in, and is not magnified into blocks.
// 0 grows with the fighters (the ground); wider framings are never changed. Only for layers
// whose sprites stay put inside them: drifters and strips place their world x themselves.
//
// StageSpriteFit scales its node so that the sprite on it covers `size` world units, whatever
// resolution the picture was drawn at: the stage templates say how big each layer is and the
// art says what it looks like. It fits again whenever the sprite changes (a sprite named in a
// template may appear in the library later); a mirrored node stays mirrored. Template component
// "StageSpriteFit", field: "size" ([width, height]).
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class ComponentReader;
class SpriteRenderer;
}  // namespace engine

namespace auraduel {

class CameraControl;

class Parallax : public engine::Component {
  public:
    float speed = 0.5f;
    engine::Vector2 offset{0, 0};
    engine::SpriteRenderer* renderer = nullptr;

    void Deserialize(engine::ComponentReader& reader);

  protected:
    void Start() override;
    void Update() override;
};

class ParallaxLayer : public engine::Component {
  public:
    engine::Vector2 factor{0, 0};
    float zoom = 0;

    // The local position for a camera at `camera` when the stage's camera starts at `start`.
    engine::Vector3 PositionFor(engine::Vector3 camera, engine::Vector3 start) const;
    // The layer's scale for an orthographic size `size` on a stage whose close framing is
    // `zoomIn`: 1 unless `size` is closer.
    float ScaleFor(float size, float zoomIn) const;

    void Deserialize(engine::ComponentReader& reader);

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    engine::Vector3 authored_;
    engine::Ref<CameraControl> camera_;
    // The node's own scale (as StageSpriteFit left it) and the scale last set here, so a fit
    // after a zoom is picked up rather than multiplied again.
    engine::Vector3 baseScale_{1, 1, 1};
    engine::Vector3 setScale_{1, 1, 1};
    bool scaled_ = false;
};

class StageSpriteFit : public engine::Component {
  public:
    engine::Vector2 size{0, 0};

    void Deserialize(engine::ComponentReader& reader);

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    void Fit();
    const void* fitted_ = nullptr;  // the sprite last fitted to, compared only
};

}  // namespace auraduel
