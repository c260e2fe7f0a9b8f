/*
 * Turns a collider's local size and offset into world-space corners and centre through its
 * object's transform, loads its fields from a template, and registers the type under the name
 * templates use. The results are computed on each call, with nothing cached here.
 */
#include "engine/physics2d/box_collider_2d.h"

#include "engine/resources/component_registry.h"

#include <cmath>
#include <utility>

#include "engine/core/game_object.h"

namespace engine {

std::array<Vector2, 4> BoxCollider2D::BoxCorners(const Affine2D& m, Vector2 size, Vector2 offset) {
    // The absolute value keeps the corner order for a negative size: width -2 at offset 1 still
    // spans x from 0 to 2.
    const float hx = std::fabs(size.x) * 0.5f;
    const float hy = std::fabs(size.y) * 0.5f;
    std::array<Vector2, 4> c{
        m.MultiplyPoint({offset.x - hx, offset.y - hy}).xy(),
        m.MultiplyPoint({offset.x + hx, offset.y - hy}).xy(),
        m.MultiplyPoint({offset.x + hx, offset.y + hy}).xy(),
        m.MultiplyPoint({offset.x - hx, offset.y + hy}).xy(),
    };
    // A mirroring matrix turns the local counter-clockwise order around; Box2D needs it kept.
    if (m.Determinant() < 0.0f) std::swap(c[1], c[3]);
    return c;
}

std::array<Vector2, 4> BoxCollider2D::WorldCorners() const {
    return BoxCorners(transform().LocalToWorldMatrix(), size, offset);
}

Vector2 BoxCollider2D::worldCenter() const {
    return transform().TransformPoint({offset.x, offset.y}).xy();
}

void BoxCollider2D::Deserialize(ComponentReader& reader) {
    reader.Read("size", size);
    reader.Read("offset", offset);
    reader.Read("isTrigger", isTrigger);
}

void RegisterPhysics2DComponents() {
    ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
}

}  // namespace engine
