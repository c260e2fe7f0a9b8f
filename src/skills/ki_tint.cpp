/*
 * Picks one colour for a spawned instance and sets it on the materials of the listed renderers; an
 * instance without the component is left alone.
 */
#include "skills/ki_tint.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render_fields.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/component_registry.h"
#include "fighter/base_character.h"
#include "fighter/character_info.h"

namespace auraduel {

void KiTint::Apply(engine::Transform* instance, const BaseCharacter* fighter) {
    if (!instance) return;
    KiTint* tint = instance->gameObject().GetComponent<KiTint>();
    if (!tint) return;
    // No fighter, or one without power info, gives white.
    const CharacterInfo* info = fighter ? fighter->levelPowerInfo.get() : nullptr;
    tint->Apply(info ? info->kiColor : engine::Color::white());
}

void KiTint::Apply(engine::Color kiColor) {
    const engine::Color c = hasColor ? color : kiColor;
    for (engine::SpriteRenderer* r : renderers) {
        if (r) r->material().SetColor(c);
    }
}

void KiTint::Deserialize(engine::ComponentReader& reader) {
    reader.ReadRef("renderers", renderers);
    // Remembers whether the template named a colour; if so, it wins over the fighter's in Apply.
    hasColor = reader.Read("color", color);
}

}  // namespace auraduel
