/*
 * Sweeps an attack box for an overlap each frame until one is found, hands the contact point to
 * the owning fighter, then stays idle until the component is enabled again.
 */
#include "fighter/check_atk_collider.h"

#include "engine/core/game_object.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/physics2d.h"
#include "fighter/base_character.h"

namespace auraduel {

void CheckAtkCollider::Resolve() {
    _trans = &transform();
    if (!parent) parent = GetComponentInParent<BaseCharacter>();
    if (!boxCollider) boxCollider = GetComponent<engine::BoxCollider2D>();
}

void CheckAtkCollider::Awake() {
    Resolve();
}

void CheckAtkCollider::Start() {
    Resolve();
}

void CheckAtkCollider::OnEnable() {
    isChecked = false;
}

void CheckAtkCollider::Update() {
    CheckHit();
}

void CheckAtkCollider::CheckHit() {
    if (isChecked) return;
    // References still missing are looked up again here; if either stays absent the frame is
    // skipped with isChecked false, so the next frame retries.
    if (!parent || !boxCollider) Resolve();
    if (!parent || !boxCollider) return;
    const engine::Vector3 p = _trans->position();
    const engine::RaycastHit2D hit =
        engine::Physics2D::OverlapBox(p.xy(), boxCollider->size, _trans->rotation(), opMask);
    if (!hit) return;
    parent->HitOpponent(engine::Vector3{hit.point.x, hit.point.y, 0.0f});
    isChecked = true;
}

}  // namespace auraduel
