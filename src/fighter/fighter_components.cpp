/*
 * Connects template data to the fighter components: registration ties a type name to its C++
 * class, and the Deserialize bodies copy named template values into members.
 */
#include "fighter/fighter_components.h"

#include "engine/resources/component_registry.h"
#include "fighter/base_character.h"
#include "fighter/check_atk_collider.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fighter/hitbox_area.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"

namespace auraduel {

void RegisterFighterComponents() {
    using engine::ComponentRegistry;
    // The string is the name templates refer to, so it must change together with them.
    ComponentRegistry::Register<PlayerControl>("PlayerControl");
    ComponentRegistry::Register<NpcControl>("NpcControl");
    ComponentRegistry::Register<FighterMoveController2D>("FighterMoveController2D");
    ComponentRegistry::Register<CheckAtkCollider>("CheckAtkCollider");
    ComponentRegistry::Register<HitboxArea>("HitboxArea");
}

void BaseCharacter::Deserialize(engine::ComponentReader& reader) {
    reader.Read("opMask", opMask);
    reader.Read("isFacingRight", isFacingRight);
}

// EnemyMask steers only the lunge raycast in MoveEnemy; colliderSize feeds only the edge flags,
// since clamping measures the body collider instead.
void FighterMoveController2D::Deserialize(engine::ComponentReader& reader) {
    reader.Read("EnemyMask", EnemyMask);
    reader.Read("colliderSize", colliderSize);
}

void CheckAtkCollider::Deserialize(engine::ComponentReader& reader) {
    reader.Read("opMask", opMask);
}

}  // namespace auraduel
