/*
 * Moves one object along x and wraps it round. Start caches the transform that Update needs, and
 * the fields come from Deserialize.
 */
#include "battle/stage_object_move.h"

#include "battle/parallax_spr.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/resources/component_registry.h"

namespace auraduel {

void StageObjectMove::Start() {
    _trans = &transform();
}

void StageObjectMove::Update() {
    if (!_trans) return;
    engine::Vector3 p = _trans->position();
    const float step = runtime().clock().deltaTime * moveSpeed;
    if (moveDirection == Direction::RIGHT) {
        // The test comes before the step, so x may pass the end for one frame: with endPosition 10
        // and step 0.2, 9.9 becomes 10.1, and the next frame jumps to startPosition.
        p.x = p.x < endPosition ? p.x + step : startPosition;
    } else if (moveDirection == Direction::LEFT) {
        p.x = p.x > endPosition ? p.x - step : startPosition;
    } else {
        return;
    }
    _trans->SetPosition(p);
}

void StageObjectMove::Deserialize(engine::ComponentReader& reader) {
    ReadDirectionField(reader, "moveDirection", moveDirection);
    reader.Read("moveSpeed", moveSpeed);
    reader.Read("startPosition", startPosition);
    reader.Read("endPosition", endPosition);
}

}  // namespace auraduel
