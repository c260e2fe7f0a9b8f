#include "fighter/fighter_components.h"

#include "ai/bot_control.h"
#include "battle/audio_handle.h"
#include "battle/character_outline.h"
#include "battle/fighter_effect_spam.h"
#include "battle/ghost_effect.h"
#include "engine/anim/animator.h"
#include "engine/art/puppet_skin.h"
#include "engine/physics2d/box_collider_2d.h"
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
    engine::RegisterPhysics2DComponents();
    engine::RegisterAnimComponents();
    engine::RegisterArtComponents();  // the fighters wear their puppets (PuppetSkin)
    ComponentRegistry::Register<PlayerControl>("PlayerControl");
    ComponentRegistry::Register<NpcControl>("NpcControl");
    ComponentRegistry::Register<FighterMoveController2D>("FighterMoveController2D");
    ComponentRegistry::Register<CheckAtkCollider>("CheckAtkCollider");
    ComponentRegistry::Register<HitboxArea>("HitboxArea");
    // The effect and audio components of the fighter template and of the effect templates.
    RegisterEffectComponents();
    ComponentRegistry::Register<BOTControl>("BOTControl");
}

void BaseCharacter::Deserialize(engine::ComponentReader& reader) {
    reader.Read("opMask", opMask);
    reader.Read("isFacingRight", isFacingRight);
}

void FighterMoveController2D::Deserialize(engine::ComponentReader& reader) {
    reader.Read("EnemyMask", EnemyMask);
    reader.Read("colliderSize", colliderSize);
}

void CheckAtkCollider::Deserialize(engine::ComponentReader& reader) {
    reader.Read("opMask", opMask);
}

}  // namespace auraduel
