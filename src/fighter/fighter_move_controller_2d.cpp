/*
 * Turns requested displacements into moves that stay inside the stage limits. Move and MoveATK
 * clamp each axis, shift the transform and derive velocity from what was really travelled; MoveATK
 * also shortens the step in front of the opponent. Apart from that, the per-frame update
 * recomputes the edge flags from the current position. Setup supplies the stage, body collider and
 * dash point that these steps share, and it can run repeatedly because it fills only empty
 * references.
 */
#include "fighter/fighter_move_controller_2d.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/physics2d.h"

namespace auraduel {

void FighterMoveController2D::Awake() {
    Setup();
}

void FighterMoveController2D::Start() {
    // A template's children may not all exist when its components wake.
    Setup();
}

void FighterMoveController2D::Setup() {
    _mTrans = &transform();
    if (!mapInfo) {
        if (engine::GameObject* map = runtime().FindWithTag("MAP")) {
            mapInfo = map->GetComponent<StageBounds>();
        }
    }
    if (!bodyBoxCollider) {
        if (engine::Transform* body = transform().Find("BODY")) {
            bodyBoxCollider = body->gameObject().GetComponent<engine::BoxCollider2D>();
        }
    }
    // The dash point hangs under the first child, so it needs that child to exist; until then the
    // pointer stays null and a later Setup call tries again.
    if (!_dashPoint && transform().childCount() > 0) {
        engine::Transform* first = transform().GetChild(0);
        engine::GameObject* dp = engine::GameObject::Create("DashPoint", first);
        dp->transform().SetLocalPosition({0, 0, 0});
        dp->transform().SetLocalScale({1, 1, 1});
        _dashPoint = &dp->transform();
    }
}

FighterMoveController2D::Limits FighterMoveController2D::limits() const {
    return mapInfo ? mapInfo->GetMoveLimits() : Limits{};
}

engine::Vector2 FighterMoveController2D::BodyHalfSize() const {
    // Without a body collider the half size is zero, so clamping and lunges treat the fighter as a
    // point at its position.
    if (!bodyBoxCollider) return {};
    return bodyBoxCollider->size * 0.5f;
}

void FighterMoveController2D::Update() {
    UpdateCollisionState();
}

void FighterMoveController2D::UpdateCollisionState() {
    // The previous grounded state has to be saved before the map test recomputes it, otherwise
    // landing could not be told from standing.
    collisionState.wasGroundedLastFrame = collisionState.below;
    collisionState.Reset();
    CheckMapCollider();
    if (!collisionState.wasGroundedLastFrame && collisionState.below) {
        collisionState.becameGroundedThisFrame = true;
    }
}

void FighterMoveController2D::CheckMapCollider() {
    const Limits l = limits();
    const engine::Vector2 h = colliderSize * 0.5f;
    const engine::Vector3 p = transform().position();
    // With bottom 0, half height 5 and y 6.5 the gap is 1.5, under checkMapValue, so below is set.
    // A box past the edge has a negative gap and counts too.
    if ((p.y - h.y) - l.bottom < checkMapValue) collisionState.below = true;
    if (l.top - (p.y + h.y) < checkMapValue) collisionState.above = true;
    if ((p.x - h.x) - l.left < checkMapValue) collisionState.left = true;
    if (l.right - (p.x + h.x) < checkMapValue) collisionState.right = true;
}

void FighterMoveController2D::MoveHorizontally(engine::Vector2& d) const {
    const Limits l = limits();
    const float w = BodyHalfSize().x;
    const float x = transform().position().x;
    if (d.x <= 0.0f) {
        // The step is cut to end exactly at the edge: with left -100, half width 5, x -93 and a
        // step of -4, the side would reach -102, so the step becomes -2. If the side is already
        // beyond the edge, the result is positive and brings the fighter back.
        if (!(x - w + d.x >= l.left)) d.x = l.left - (x - w);
    } else {
        if (!(x + w + d.x <= l.right)) d.x = l.right - (x + w);
    }
}

void FighterMoveController2D::MoveVertically(engine::Vector2& d) const {
    const Limits l = limits();
    const float hh = BodyHalfSize().y;
    const float y = transform().position().y;
    if (d.y <= 0.0f) {
        if (!(y - hh + d.y >= l.bottom)) d.y = l.bottom - (y - hh);
    } else {
        if (!(y + hh + d.y <= l.top)) d.y = l.top - (y + hh);
    }
}

void FighterMoveController2D::MoveEnemy(engine::Vector2& d) const {
    const float len = d.magnitude();
    if (len <= 0.0f) return;
    const float w = BodyHalfSize().x;
    const engine::Vector3 origin = transform().position();
    // The ray is longer than the step by half a body width, so it also finds a body that the
    // fighter's front, not its centre, would reach.
    const engine::RaycastHit2D hit =
        engine::Physics2D::Raycast(origin.xy(), d, len + w, EnemyMask, &gameObject());
    if (!hit) return;
    const float t = hit.distance;
    if (t <= w) {
        d = {0.0f, 0.0f};
    } else {
        // Scaling both components keeps the lunge's direction. For a step of 8, half width 5 and a
        // hit at 9, the factor is 4/8 and the fighter moves 4, stopping 5 short of the hit.
        d = d * ((t - w) / len);
    }
}

void FighterMoveController2D::SetVelocity(engine::Vector2 d) {
    const float dt = runtime().clock().deltaTime;
    // A frame of zero length keeps the earlier velocity and avoids dividing by zero.
    if (dt > 0.0f) velocity = d / dt;
}

void FighterMoveController2D::Move(engine::Vector2 d) {
    // Velocity comes from the clamped shift Nudge returns, so pushing against a wall yields zero
    // on that axis.
    SetVelocity(Nudge(d));
}

engine::Vector2 FighterMoveController2D::Nudge(engine::Vector2 d) {
    if (d.x != 0.0f) MoveHorizontally(d);
    if (d.y != 0.0f) MoveVertically(d);
    transform().Translate(engine::Vector3{d.x, d.y, 0.0f});
    return d;
}

void FighterMoveController2D::MoveATK(engine::Vector2 d) {
    if (d.x != 0.0f) MoveHorizontally(d);
    if (d.y != 0.0f) MoveVertically(d);
    // Runs after the clamps so that the ray follows the step the stage really allows.
    if (d.x != 0.0f || d.y != 0.0f) MoveEnemy(d);
    transform().Translate(engine::Vector3{d.x, d.y, 0.0f});
    SetVelocity(d);
}

engine::Vector3 FighterMoveController2D::CalDashAtkPosition(Direction dashDirection) {
    engine::Vector2 v;
    switch (dashDirection) {
        case Direction::NONE: {
            engine::Random& rng = engine::Random::Global();
            const float r1 = rng.Range(-1.0f, 1.0f);
            const float r2 = rng.Range(-1.0f, 1.0f);
            v = {r1, r2};
            break;
        }
        case Direction::LEFT:
            v = {-1, 0};
            break;
        case Direction::RIGHT:
            v = {1, 0};
            break;
        case Direction::UP:
            v = {0, 1};
            break;
        case Direction::DOWN:
            v = {0, -1};
            break;
        case Direction::LEFT_UP:
            v = {-1, 1};
            break;
        case Direction::LEFT_DOWN:
            v = {-1, -1};
            break;
        case Direction::RIGHT_UP:
            v = {1, 1};
            break;
        case Direction::RIGHT_DOWN:
            v = {1, -1};
            break;
        default:
            v = {1, 0};
            break;
    }
    // Normalizing puts diagonals at the same distance as straight directions: {1, 1} becomes about
    // {0.707, 0.707}, or 14.1 on each axis after dashWidth.
    v = v.normalized();
    if (!_dashPoint) Setup();
    if (!_dashPoint) return transform().position() + engine::Vector3{v.x, v.y, 0.0f} * dashWidth;
    // Setting the offset locally and reading back the world position applies the first child's
    // transform, including any mirroring; the fallback above uses unmirrored world axes.
    _dashPoint->SetLocalPosition(engine::Vector3{v.x, v.y, 0.0f} * dashWidth);
    return _dashPoint->position();
}

}  // namespace auraduel
