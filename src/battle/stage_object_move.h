#pragma once
// One piece of scenery drifting across the stage (a cloud, a bird, a boat): it moves
// moveSpeed world units per second towards endPosition and, once there, jumps back to
// startPosition and goes again. Only LEFT and RIGHT move it; only the world x changes.
//
// Template component "StageObjectMove", fields: "moveDirection" ("LEFT", "RIGHT" or the number),
// "moveSpeed" (default 0.5), "startPosition", "endPosition" (world x).
#include "engine/core/component.h"
#include "fighter/fighter_enums.h"

namespace engine {
class ComponentReader;
}

namespace auraduel {

class StageObjectMove : public engine::Component {
  public:
    Direction moveDirection = Direction::RIGHT;
    float moveSpeed = 0.5f;
    float startPosition = 0;
    float endPosition = 0;
    engine::Transform* _trans = nullptr;

    void Deserialize(engine::ComponentReader& reader);

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace auraduel
