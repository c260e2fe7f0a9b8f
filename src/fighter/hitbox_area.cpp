/*
 * Finds the owning fighter among the parents in Awake, and retries in Start if still unset.
 */
#include "fighter/hitbox_area.h"

#include "fighter/base_character.h"

namespace auraduel {

void HitboxArea::Awake() {
    if (!parent) parent = GetComponentInParent<BaseCharacter>();
}

void HitboxArea::Start() {
    if (!parent) parent = GetComponentInParent<BaseCharacter>();
}

}  // namespace auraduel
