#pragma once
// Ray casts and box overlaps against the box colliders of the current runtime.
//
// Layer masks are plain int bitmasks: bit n selects layer n (GameObject::layer, 0..31). A collider
// on a layer outside 0..31 is never reported. Nothing here moves anything: colliders follow their
// transforms, and each query first brings the broadphase up to date with every pose, size and
// offset that changed since the previous query, so a query always sees the world as it is now.
// After warm-up, queries do not touch the heap.
//
// See docs/physics2d.md for the exact semantics (rays that start inside a box, containment,
// touching edges, ordering).
#include <array>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class BoxCollider2D;
class GameObject;
class Transform;

// One result of a ray cast or a box overlap. Holds a plain pointer: use it in the frame it was
// made (a destroyed collider leaves the broadphase, but the record does not know).
struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    // Ray: where the ray enters the box. Overlap: a point inside the region both boxes share,
    // the mean of the contact points when that lies inside it, else the region's centre.
    Vector2 point{};
    // Ray: outward normal of the face that was hit. Overlap: unit vector from the collider
    // towards the query box (the contact normal), or (0, 0) when the centres coincide.
    Vector2 normal{};
    // Ray: distance from the origin to `point`. Overlap: distance from the query centre to the
    // collider's box, 0 when the centre lies inside it.
    float distance = 0.0f;
    // Ray: distance / the cast's length. Overlap: 0.
    float fraction = 0.0f;
    // Overlap: the contact manifold's one or two points (on a deep overlap they can lie outside
    // the shared region). Ray: one, equal to `point`.
    int contactCount = 0;
    std::array<Vector2, 2> contacts{};

    explicit operator bool() const { return collider != nullptr; }
    GameObject* gameObject() const;
    Transform* transform() const;
};

class Physics2D {
  public:
    static constexpr int kAllLayers = ~0;
    // Longest ray; longer (or infinite) distances are cut to this.
    static constexpr float kMaxRayDistance = 1.0e6f;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static constexpr int LayerBit(int layer) {
        return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0;
    }
    static constexpr bool IsLayerInMask(int layer, int layerMask) {
        return (LayerBit(layer) & layerMask) != 0;
    }

    // The nearest box on the ray from `origin` along `direction` (normalised here) within
    // `distance`. A box that contains the origin is not hit, so a ray cast from inside one's own
    // box passes out of it. A zero direction or a distance <= 0 finds nothing. `ignore` skips the
    // colliders of that one object.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                int layerMask = kAllLayers, const GameObject* ignore = nullptr);

    // The box with centre `center`, full extents `size` and rotation `angleDeg` (degrees, counter-
    // clockwise) tested in place, a box cast with zero travel. Every collider it overlaps counts,
    // containment either way and boxes that only touch included. A size <= 0 on either axis finds
    // nothing.
    //
    // OverlapBox returns the nearest of them: smallest distance from `center` to the collider's
    // box, then nearest collider centre, then the older collider.
    static RaycastHit2D OverlapBox(Vector2 center, Vector2 size, float angleDeg,
                                   int layerMask = kAllLayers, const GameObject* ignore = nullptr);
    // Writes the overlapping colliders into `results` nearest first (the same order as above) and
    // returns how many it wrote; when there are more than fit, the nearest ones are kept.
    static int OverlapBoxAll(Vector2 center, Vector2 size, float angleDeg, int layerMask,
                             std::span<RaycastHit2D> results, const GameObject* ignore = nullptr);
    // The same into a vector that is cleared first; its capacity is reused from call to call.
    static int OverlapBoxAll(Vector2 center, Vector2 size, float angleDeg, int layerMask,
                             std::vector<RaycastHit2D>& results,
                             const GameObject* ignore = nullptr);

    // Brings the broadphase up to date now (queries do this themselves).
    static void SyncTransforms();
    // Colliders of the current runtime in the broadphase (enabled, on active objects).
    static int registeredColliderCount();
};

}  // namespace engine
