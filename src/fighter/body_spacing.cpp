/*
 * Eases two overlapping fighters apart along x through their movement controllers. KeepBodiesApart
 * rules out the cases where nothing may move, measures the overlap of the body boxes, then nudges
 * a before b, because b's share depends on how far a really got.
 */
#include "fighter/body_spacing.h"

#include <algorithm>
#include <cmath>

#include "engine/physics2d/box_collider_2d.h"
#include "fighter/base_character.h"
#include "fighter/fighter_move_controller_2d.h"

namespace auraduel {

namespace {

bool Holds(const BaseCharacter& f) {
    const StateID s = f.currentStateID();
    return f._isPause || f.InHitStop() || f.IsDead() || s == StateID::DASH_STATE ||
           s == StateID::DASH_ATTACK_STATE;
}

engine::Vector2 HalfBody(const BaseCharacter& f) {
    const engine::BoxCollider2D* box = f.moveHandler->bodyBoxCollider;
    // Without a box the body counts as a point at the fighter's position.
    return box ? box->size * 0.5f : engine::Vector2{};
}

}  // namespace

float KeepBodiesApart(BaseCharacter& a, BaseCharacter& b, float speed, float dt) {
    if (!a.moveHandler || !b.moveHandler || speed <= 0.0f || dt <= 0.0f) return 0.0f;
    if (Holds(a) || Holds(b)) return 0.0f;
    const engine::Vector3 pa = a.Position(), pb = b.Position();
    const engine::Vector2 ha = HalfBody(a), hb = HalfBody(b);
    if (std::fabs(pa.y - pb.y) >= ha.y + hb.y) return 0.0f;
    const float overlap = ha.x + hb.x - std::fabs(pa.x - pb.x);
    if (overlap <= 0.0f) return 0.0f;

    const float step = speed * dt;
    const float away = pa.x <= pb.x ? -1.0f : 1.0f;  // a's way out
    const float movedA =
        std::fabs(a.moveHandler->Nudge({away * std::min(overlap * 0.5f, step), 0}).x);
    // Half widths of 50 and centres 60 apart overlap by 40. With a step of 21 each moves 20; if a
    // is blocked, b moves 21 and 19 are left for later calls.
    const float movedB =
        std::fabs(b.moveHandler->Nudge({-away * std::min(overlap - movedA, step), 0}).x);
    return movedA + movedB;
}

}  // namespace auraduel
