// The broadphase and the queries. Box2D serves as a collision library only: a b2DynamicTree of
// the colliders' world boxes, b2PolygonShape for the exact ray test and b2CollidePolygons for the
// contact points. Box2D's own filtering is not used; layers and masks are checked here.
#include "engine/physics2d/physics2d.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/runtime.h"
#include "engine/physics2d/box_collider_2d.h"

namespace engine {
namespace {

constexpr int kNoProxy = -1;
// Shorter edges, or corners this close to collinear, make a box that cannot be tested.
constexpr float kMinEdge = 1e-6f;
constexpr float kMinSine = 1e-6f;
// Broadphase slack: a box's tree entry is this fraction of its larger extent bigger on every side,
// plus this many times its last step ahead of it, so a moving box is re-inserted only now and
// then. Queries test the exact boxes, so slack costs only a few more exact tests.
constexpr float kFatMargin = 0.25f;
constexpr float kFatPrediction = 2.0f;

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
Vector2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

const b2Transform& Identity() {
    static const b2Transform xf = [] {
        b2Transform t;
        t.SetIdentity();
        return t;
    }();
    return xf;
}

// Fills `shape` with a convex quad given counter-clockwise, as world coordinates with no skin
// radius. False when the quad is degenerate.
bool SetQuad(b2PolygonShape& shape, const std::array<Vector2, 4>& c) {
    b2Vec2 sum(0.0f, 0.0f);
    for (int i = 0; i < 4; ++i) {
        if (!Finite(c[i])) return false;
        const b2Vec2 a = ToB2(c[i]);
        const b2Vec2 e = ToB2(c[(i + 1) % 4]) - a;
        const float len = e.Length();
        if (!(len > kMinEdge)) return false;
        shape.m_vertices[i] = a;
        shape.m_normals[i].Set(e.y / len, -e.x / len);
        sum += a;
    }
    // Outward normals of consecutive edges of a proper counter-clockwise quad turn left.
    if (!(b2Cross(shape.m_normals[0], shape.m_normals[1]) > kMinSine)) return false;
    shape.m_count = 4;
    shape.m_centroid = 0.25f * sum;
    shape.m_radius = 0.0f;
    return true;
}

b2AABB Bounds(const b2PolygonShape& s) {
    b2AABB box;
    box.lowerBound = box.upperBound = s.m_vertices[0];
    for (int i = 1; i < s.m_count; ++i) {
        box.lowerBound = b2Min(box.lowerBound, s.m_vertices[i]);
        box.upperBound = b2Max(box.upperBound, s.m_vertices[i]);
    }
    return box;
}

// Largest signed distance of `b`'s vertices beyond one of `a`'s faces, over `a`'s faces.
float MaxSeparation(const b2PolygonShape& a, const b2PolygonShape& b) {
    float best = -b2_maxFloat;
    for (int i = 0; i < a.m_count; ++i) {
        float deepest = b2_maxFloat;
        for (int j = 0; j < b.m_count; ++j) {
            deepest = std::min(deepest, b2Dot(a.m_normals[i], b.m_vertices[j] - a.m_vertices[i]));
        }
        best = std::max(best, deepest);
    }
    return best;
}

// Separating-axis test on the faces of both quads: exact for convex polygons. Boxes that only
// touch (separation 0) overlap.
bool Overlaps(const b2PolygonShape& a, const b2PolygonShape& b) {
    return MaxSeparation(a, b) <= 0.0f && MaxSeparation(b, a) <= 0.0f;
}

// `p` inside or on the quad, with a tolerance in proportion to the quad's size for rounding.
bool Inside(const b2PolygonShape& s, b2Vec2 p) {
    const b2AABB box = Bounds(s);
    const b2Vec2 extent = box.upperBound - box.lowerBound;
    const float tolerance = 1e-4f * (1.0f + std::max(extent.x, extent.y));
    for (int i = 0; i < s.m_count; ++i) {
        if (b2Dot(s.m_normals[i], p - s.m_vertices[i]) > tolerance) return false;
    }
    return true;
}

// Distance from `p` to the quad, 0 when `p` lies inside or on it.
float DistanceToQuad(const b2PolygonShape& s, b2Vec2 p) {
    bool inside = true;
    for (int i = 0; i < s.m_count; ++i) {
        if (b2Dot(s.m_normals[i], p - s.m_vertices[i]) > 0.0f) {
            inside = false;
            break;
        }
    }
    if (inside) return 0.0f;
    float best = b2_maxFloat;
    for (int i = 0; i < s.m_count; ++i) {
        const b2Vec2 a = s.m_vertices[i];
        const b2Vec2 e = s.m_vertices[(i + 1) % s.m_count] - a;
        const float t = b2Clamp(b2Dot(p - a, e) / b2Dot(e, e), 0.0f, 1.0f);
        best = std::min(best, b2Distance(p, a + t * e));
    }
    return best;
}

// Centre of the region two overlapping quads share: the subject clipped by each face of the
// clipper, then the area centroid (vertex mean when the region has no area).
b2Vec2 IntersectionCentre(const b2PolygonShape& subject, const b2PolygonShape& clipper) {
    constexpr int kCap = 4 + b2_maxPolygonVertices;
    b2Vec2 bufA[kCap];
    b2Vec2 bufB[kCap];
    b2Vec2* in = bufA;
    b2Vec2* out = bufB;
    int n = subject.m_count;
    for (int i = 0; i < n; ++i) in[i] = subject.m_vertices[i];
    for (int f = 0; f < clipper.m_count && n > 0; ++f) {
        const b2Vec2 normal = clipper.m_normals[f];
        const b2Vec2 plane = clipper.m_vertices[f];
        int m = 0;
        for (int i = 0; i < n && m + 2 <= kCap; ++i) {
            const b2Vec2 p = in[i];
            const b2Vec2 q = in[(i + 1) % n];
            const float dp = b2Dot(normal, p - plane);
            const float dq = b2Dot(normal, q - plane);
            if (dp <= 0.0f) out[m++] = p;
            if ((dp < 0.0f && dq > 0.0f) || (dp > 0.0f && dq < 0.0f)) {
                out[m++] = p + (dp / (dp - dq)) * (q - p);
            }
        }
        std::swap(in, out);
        n = m;
    }
    if (n == 0) return 0.5f * (subject.m_centroid + clipper.m_centroid);
    b2Vec2 mean(0.0f, 0.0f);
    for (int i = 0; i < n; ++i) mean += in[i];
    mean *= 1.0f / static_cast<float>(n);
    float area = 0.0f;
    b2Vec2 weighted(0.0f, 0.0f);
    for (int i = 0; i < n; ++i) {
        const b2Vec2 a = in[i] - mean;
        const b2Vec2 b = in[(i + 1) % n] - mean;
        const float cross = b2Cross(a, b);
        area += cross;
        weighted += cross * (a + b);
    }
    if (std::fabs(area) <= 1e-9f) return mean;
    return mean + (1.0f / (3.0f * area)) * weighted;
}

// The transform's local-to-world matrix, without the trigonometry for unrotated nodes (most of
// them): this runs for every collider before every query.
Affine2D LocalMatrix(const Transform& t) {
    const float r = t.localRotation();
    if (r != 0.0f) return t.LocalMatrix();
    const Vector3 p = t.localPosition();
    const Vector3 k = t.localScale();
    Affine2D m;
    m.a = k.x;
    m.b = 0.0f;
    m.c = 0.0f;
    m.d = k.y;
    m.tx = p.x;
    m.ty = p.y;
    m.tz = p.z;
    return m;
}
Affine2D WorldMatrix(const Transform& t) {
    Affine2D m = LocalMatrix(t);
    for (const Transform* p = t.parent(); p; p = p->parent()) m = LocalMatrix(*p) * m;
    return m;
}

bool SameMatrix(const Affine2D& x, const Affine2D& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

}  // namespace

class PhysicsWorld2D {
  public:
    // Never destroyed: colliders of a runtime that outlives static destruction still unregister.
    static PhysicsWorld2D& Get() {
        static PhysicsWorld2D* world = new PhysicsWorld2D();
        return *world;
    }

    void Add(BoxCollider2D* c) {
        if (c->slot_ >= 0) return;
        int index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<int>(slots_.size());
            slots_.emplace_back();
            // A query can meet every collider there is: its list is sized here, when a collider
            // comes, and never grows in a frame's query (a beam over a crowd of effects).
            scratch_.reserve(slots_.capacity());
        }
        Slot& s = slots_[static_cast<size_t>(index)];
        s = Slot{};
        s.collider = c;
        s.runtime = &c->runtime();
        s.order = c->GetInstanceID();
        c->slot_ = index;
    }

    void Remove(BoxCollider2D* c) {
        if (c->slot_ < 0) return;
        Slot& s = slots_[static_cast<size_t>(c->slot_)];
        if (s.proxy != kNoProxy) tree_.DestroyProxy(s.proxy);
        free_.push_back(c->slot_);
        s = Slot{};
        c->slot_ = -1;
    }

    // Brings every collider's world box and tree entry up to date with its transform and fields.
    void Sync() {
        for (size_t i = 0; i < slots_.size(); ++i) {
            Slot& s = slots_[i];
            if (!s.collider) continue;
            const BoxCollider2D& c = *s.collider;
            // The world matrix (trigonometry for every rotated node up the chain) only when a
            // node of the chain has changed since this slot was last brought up to date.
            uint64_t newest = 0;
            for (const Transform* t = &c.transform(); t; t = t->parent()) {
                newest = std::max(newest, t->changeStamp());
            }
            const bool moved = s.dirty || newest > s.stamp;
            s.stamp = Transform::ChangeClock();
            if (!moved && c.size == s.size && c.offset == s.offset) continue;
            const Affine2D m = moved ? WorldMatrix(c.transform()) : s.matrix;
            if (!s.dirty && SameMatrix(m, s.matrix) && c.size == s.size && c.offset == s.offset)
                continue;
            s.dirty = false;
            s.matrix = m;
            s.size = c.size;
            s.offset = c.offset;
            s.valid = SetQuad(s.shape, BoxCollider2D::BoxCorners(m, c.size, c.offset));
            if (!s.valid) {
                if (s.proxy != kNoProxy) tree_.DestroyProxy(s.proxy);
                s.proxy = kNoProxy;
                continue;
            }
            const b2AABB tight = Bounds(s.shape);
            const b2Vec2 centre = tight.GetCenter();
            const b2Vec2 step = centre - s.lastCentre;
            s.lastCentre = centre;
            if (s.proxy != kNoProxy && s.fat.Contains(tight)) continue;
            // Our own margin, in proportion to the box, stretched along the last step: the tree's
            // fixed one is meant for metres and is tiny next to a fighter, so nearly every step
            // would re-insert.
            const b2Vec2 extent = tight.upperBound - tight.lowerBound;
            const float margin = kFatMargin * std::max(extent.x, extent.y);
            s.fat.lowerBound = tight.lowerBound - b2Vec2(margin, margin);
            s.fat.upperBound = tight.upperBound + b2Vec2(margin, margin);
            const b2Vec2 ahead = kFatPrediction * step;
            // A jump (a dash, a respawn) says nothing about the next step; a quick small box
            // (a ki shot covers more than its size each frame) still flies on as it did.
            if (s.proxy != kNoProxy && step.Length() <= 2.0f * std::max(extent.x, extent.y)) {
                (ahead.x < 0.0f ? s.fat.lowerBound.x : s.fat.upperBound.x) += ahead.x;
                (ahead.y < 0.0f ? s.fat.lowerBound.y : s.fat.upperBound.y) += ahead.y;
            }
            if (s.proxy == kNoProxy) {
                s.proxy =
                    tree_.CreateProxy(s.fat, reinterpret_cast<void*>(static_cast<intptr_t>(i)));
            } else {
                tree_.MoveProxy(s.proxy, s.fat, b2Vec2_zero);
            }
        }
    }

    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int mask,
                         const GameObject* ignore) {
        RaycastHit2D hit;
        if (!Runtime::HasCurrent()) return hit;
        const Vector2 dir = direction.normalized();
        if (!Finite(origin) || !Finite(dir) || dir == Vector2{} || !(distance > 0.0f)) return hit;
        distance = std::min(distance, Physics2D::kMaxRayDistance);
        Sync();

        b2RayCastInput input;
        input.p1 = ToB2(origin);
        input.p2 = ToB2(origin + dir * distance);
        input.maxFraction = 1.0f;
        struct Callback {
            const PhysicsWorld2D* world;
            const Runtime* runtime;
            int mask;
            const GameObject* ignore;
            int best = -1;
            float bestFraction = 0.0f;
            b2Vec2 bestNormal{0.0f, 0.0f};
            float RayCastCallback(const b2RayCastInput& in, int32 proxy) {
                const int index = world->SlotOf(proxy);
                const Slot& s = world->slots_[static_cast<size_t>(index)];
                if (!Accept(s, runtime, mask, ignore)) return in.maxFraction;
                b2RayCastOutput out;
                // False for a box that contains the start: the ray leaves it unreported.
                if (!s.shape.RayCast(&out, in, Identity(), 0)) return in.maxFraction;
                if (best < 0 || out.fraction < bestFraction ||
                    (out.fraction == bestFraction &&
                     s.order < world->slots_[static_cast<size_t>(best)].order)) {
                    best = index;
                    bestFraction = out.fraction;
                    bestNormal = out.normal;
                }
                return out.fraction;  // only nearer boxes matter from here on
            }
        } cb{this, &Runtime::Current(), mask, ignore};
        tree_.RayCast(&cb, input);
        if (cb.best < 0) return hit;
        hit.collider = slots_[static_cast<size_t>(cb.best)].collider;
        hit.fraction = cb.bestFraction;
        hit.distance = cb.bestFraction * distance;
        hit.point = origin + dir * hit.distance;
        hit.normal = FromB2(cb.bestNormal);
        hit.contactCount = 1;
        hit.contacts[0] = hit.point;
        return hit;
    }

    RaycastHit2D OverlapBox(Vector2 center, Vector2 size, float angle, int mask,
                            const GameObject* ignore) {
        b2PolygonShape query;
        if (!Collect(center, size, angle, mask, ignore, query) || scratch_.empty()) return {};
        const auto nearest = std::min_element(scratch_.begin(), scratch_.end(), Nearer);
        return MakeHit(query, *nearest);
    }

    template <class Sink>
    int OverlapBoxAll(Vector2 center, Vector2 size, float angle, int mask, const GameObject* ignore,
                      size_t capacity, Sink&& sink) {
        b2PolygonShape query;
        if (!Collect(center, size, angle, mask, ignore, query)) return 0;
        const size_t n = std::min(capacity, scratch_.size());
        if (n < scratch_.size()) {
            std::partial_sort(scratch_.begin(), scratch_.begin() + static_cast<ptrdiff_t>(n),
                              scratch_.end(), Nearer);
        } else {
            std::sort(scratch_.begin(), scratch_.end(), Nearer);
        }
        for (size_t i = 0; i < n; ++i) sink(i, MakeHit(query, scratch_[i]));
        return static_cast<int>(n);
    }

    int Count(const Runtime* runtime) const {
        int n = 0;
        for (const Slot& s : slots_) n += (s.collider && s.runtime == runtime) ? 1 : 0;
        return n;
    }

  private:
    struct Slot {
        Slot() {
            // Box2D's vectors start undefined; a slot is copied whole when reused.
            for (int i = 0; i < b2_maxPolygonVertices; ++i) {
                shape.m_vertices[i].SetZero();
                shape.m_normals[i].SetZero();
            }
            fat.lowerBound.SetZero();
            fat.upperBound.SetZero();
        }
        BoxCollider2D* collider = nullptr;
        const Runtime* runtime = nullptr;
        uint64_t order = 0;  // creation order of the collider, the last tie-break
        int proxy = kNoProxy;
        bool dirty = true;
        bool valid = false;
        Affine2D matrix;
        uint64_t stamp = 0;  // the transforms' change clock when the matrix was last looked at
        Vector2 size;
        Vector2 offset;
        b2PolygonShape shape;
        b2AABB fat;
        b2Vec2 lastCentre{0.0f, 0.0f};
    };
    struct Candidate {
        int slot;
        float distance;     // query centre to the box
        float centreDist2;  // query centre to the box's centre, squared
        uint64_t order;
    };

    static bool Nearer(const Candidate& x, const Candidate& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        if (x.centreDist2 != y.centreDist2) return x.centreDist2 < y.centreDist2;
        return x.order < y.order;
    }

    static bool Accept(const Slot& s, const Runtime* runtime, int mask, const GameObject* ignore) {
        if (!s.collider || !s.valid || s.runtime != runtime) return false;
        const BoxCollider2D& c = *s.collider;
        const GameObject& go = c.gameObject();
        if (&go == ignore || !Physics2D::IsLayerInMask(go.layer(), mask)) return false;
        // Destroy was asked for (of the collider, its object or an ancestor): it goes at the end
        // of the frame, and is already out of the game's sight.
        if (c.isDestroying()) return false;
        for (const Transform* t = go.transform().parent(); t; t = t->parent()) {
            if (t->gameObject().isDestroying()) return false;
        }
        return true;
    }

    int SlotOf(int32 proxy) const {
        return static_cast<int>(reinterpret_cast<intptr_t>(tree_.GetUserData(proxy)));
    }

    // Fills scratch_ with every accepted collider that overlaps the query box.
    bool Collect(Vector2 center, Vector2 size, float angle, int mask, const GameObject* ignore,
                 b2PolygonShape& query) {
        scratch_.clear();
        if (!Runtime::HasCurrent()) return false;
        if (!(size.x > 0.0f && size.y > 0.0f) || !std::isfinite(angle)) return false;
        const Affine2D pose = Affine2D::Make({center.x, center.y, 0.0f}, angle, {1, 1, 1});
        if (!SetQuad(query, BoxCollider2D::BoxCorners(pose, size, {}))) return false;
        Sync();
        struct Callback {
            PhysicsWorld2D* world;
            const b2PolygonShape* query;
            b2Vec2 centre;
            const Runtime* runtime;
            int mask;
            const GameObject* ignore;
            bool QueryCallback(int32 proxy) {
                const int index = world->SlotOf(proxy);
                const Slot& s = world->slots_[static_cast<size_t>(index)];
                if (!Accept(s, runtime, mask, ignore) || !Overlaps(*query, s.shape)) return true;
                world->scratch_.push_back({index, DistanceToQuad(s.shape, centre),
                                           b2DistanceSquared(centre, s.shape.m_centroid), s.order});
                return true;
            }
        } cb{this, &query, ToB2(center), &Runtime::Current(), mask, ignore};
        tree_.Query(&cb, Bounds(query));
        return true;
    }

    RaycastHit2D MakeHit(const b2PolygonShape& query, const Candidate& cd) const {
        const Slot& s = slots_[static_cast<size_t>(cd.slot)];
        RaycastHit2D hit;
        hit.collider = s.collider;
        hit.distance = cd.distance;
        b2Manifold manifold;
        b2CollidePolygons(&manifold, &query, Identity(), &s.shape, Identity());
        if (manifold.pointCount > 0) {
            b2WorldManifold wm;
            wm.Initialize(&manifold, Identity(), 0.0f, Identity(), 0.0f);
            hit.contactCount = manifold.pointCount;
            b2Vec2 sum(0.0f, 0.0f);
            for (int i = 0; i < manifold.pointCount; ++i) {
                hit.contacts[static_cast<size_t>(i)] = FromB2(wm.points[i]);
                sum += wm.points[i];
            }
            const b2Vec2 mean = (1.0f / static_cast<float>(manifold.pointCount)) * sum;
            // On a deep overlap (a long thin box across another) the manifold's points sit on
            // the incident face, far outside the region the boxes share; an effect placed there
            // would float in the air, so the shared region's centre stands in.
            hit.point = FromB2(Inside(query, mean) && Inside(s.shape, mean)
                                   ? mean
                                   : IntersectionCentre(s.shape, query));
            hit.normal = FromB2(-wm.normal);  // the manifold's normal points from query to box
        } else {
            // Clipping lost every point (not seen in practice, but Box2D allows it).
            hit.contactCount = 1;
            hit.contacts[0] = FromB2(IntersectionCentre(s.shape, query));
            hit.point = hit.contacts[0];
            hit.normal = FromB2(query.m_centroid - s.shape.m_centroid).normalized();
        }
        return hit;
    }

    b2DynamicTree tree_;
    std::vector<Slot> slots_;
    std::vector<int> free_;
    std::vector<Candidate> scratch_;
};

GameObject* RaycastHit2D::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

Transform* RaycastHit2D::transform() const {
    return collider ? &collider->transform() : nullptr;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                const GameObject* ignore) {
    return PhysicsWorld2D::Get().Raycast(origin, direction, distance, layerMask, ignore);
}

RaycastHit2D Physics2D::OverlapBox(Vector2 center, Vector2 size, float angleDeg, int layerMask,
                                   const GameObject* ignore) {
    return PhysicsWorld2D::Get().OverlapBox(center, size, angleDeg, layerMask, ignore);
}

int Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angleDeg, int layerMask,
                             std::span<RaycastHit2D> results, const GameObject* ignore) {
    return PhysicsWorld2D::Get().OverlapBoxAll(
        center, size, angleDeg, layerMask, ignore, results.size(),
        [&](size_t i, const RaycastHit2D& hit) { results[i] = hit; });
}

int Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angleDeg, int layerMask,
                             std::vector<RaycastHit2D>& results, const GameObject* ignore) {
    results.clear();
    return PhysicsWorld2D::Get().OverlapBoxAll(
        center, size, angleDeg, layerMask, ignore, static_cast<size_t>(-1),
        [&](size_t, const RaycastHit2D& hit) { results.push_back(hit); });
}

void Physics2D::SyncTransforms() {
    PhysicsWorld2D::Get().Sync();
}

int Physics2D::registeredColliderCount() {
    return Runtime::HasCurrent() ? PhysicsWorld2D::Get().Count(&Runtime::Current()) : 0;
}

BoxCollider2D::~BoxCollider2D() {
    PhysicsWorld2D::Get().Remove(this);
}

void BoxCollider2D::OnEnable() {
    PhysicsWorld2D::Get().Add(this);
}

void BoxCollider2D::OnDisable() {
    PhysicsWorld2D::Get().Remove(this);
}

void BoxCollider2D::OnDestroy() {
    PhysicsWorld2D::Get().Remove(this);
}

}  // namespace engine
