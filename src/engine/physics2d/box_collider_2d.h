#pragma once
// An axis-aligned box in its object's local space; in the world it follows the object's
// transform: position, rotation about the view axis and scale, mirroring included (a mirrored box
// is the same box reflected, so an offset to the right lands on the left).
//
// The collider takes part in the queries of Physics2D while it is enabled and its object is
// active, on the layer of its object (GameObject::layer, 0..31). Fields may be changed at any
// time; the next query picks up the change together with any movement.
#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class ComponentReader;

class BoxCollider2D : public Component {
  public:
    BoxCollider2D() = default;
    ~BoxCollider2D() override;

    // Full width and height in local units; a box with a zero (or non-finite) extent in the
    // world is never reported.
    Vector2 size{1.0f, 1.0f};
    // Centre of the box in local units.
    Vector2 offset{};
    // Kept for the templates; queries report triggers like any other box.
    bool isTrigger = false;

    // The box in world space, counter-clockwise whatever the mirroring.
    std::array<Vector2, 4> WorldCorners() const;
    // The corners of a box of `size` centred on `offset`, carried by `localToWorld`,
    // counter-clockwise (the order is reversed when the matrix mirrors).
    static std::array<Vector2, 4> BoxCorners(const Affine2D& localToWorld, Vector2 size,
                                             Vector2 offset);
    Vector2 worldCenter() const;
    // Template fields: "size", "offset", "isTrigger".
    void Deserialize(ComponentReader& reader);
    // True while the box is in the broadphase (enabled on an active object).
    bool isRegistered() const { return slot_ >= 0; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld2D;
    int slot_ = -1;
};

// Registers the physics components with the template registry; call once at boot.
void RegisterPhysics2DComponents();

}  // namespace engine
