#pragma once
// Drifts an effect: every frame its node moves by moveDirection × speed × frame time, in world
// units (smoke rising, a streak trailing off).
//
// Template component "AutoMoveFX": "moveDirection" ([x, y] or [x, y, z]), "speed".
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class ComponentReader;
class Transform;
}  // namespace engine

namespace auraduel {

class AutoMoveFX : public engine::Component {
  public:
    engine::Vector3 moveDirection{0, 1, 0};
    float speed = 0.0f;
    engine::Transform* m_trans = nullptr;

    void Deserialize(engine::ComponentReader& reader);

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace auraduel
