/*
 * Moves the node by a displacement scaled with the frame's delta time; the direction is not
 * normalised, so its length multiplies the speed.
 */
#include "battle/auto_move_fx.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/resources/component_registry.h"

namespace auraduel {

void AutoMoveFX::Deserialize(engine::ComponentReader& reader) {
    reader.Read("moveDirection", moveDirection);
    reader.Read("speed", speed);
}

void AutoMoveFX::Start() {
    m_trans = &transform();
}

void AutoMoveFX::Update() {
    // Covers an Update that comes before Start has cached the transform.
    if (!m_trans) m_trans = &transform();
    const float step = speed * runtime().clock().deltaTime;
    m_trans->Translate({moveDirection.x * step, moveDirection.y * step, moveDirection.z * step});
}

}  // namespace auraduel
