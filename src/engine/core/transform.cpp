/*
 * Maintains the parent links and derives world poses from local ones. No world value is stored:
 * the queries walk parent_ up to the root, and the world setters convert to local values through
 * the parent's pose. The walks end only because SetParent refuses cycles, and parent_ must change
 * together with the parent's children_ list.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Descends one name per pass, taking the first child that matches, without backtracking to a later
// sibling of the same name. An empty path returns nullptr, not this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty() && node) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : node->children_) {
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(node == this ? nullptr : node);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// The walk starts at this transform, so it counts as a child of itself; SetParent relies on that
// to refuse self-parenting.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    parent_ = nullptr;
    Touch();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // The world pose is read before detaching, because it depends on the old chain of parents.
    const Affine2D world = LocalToWorldMatrix();
    const float worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = parent;
    // Needed even after DetachFromParent, which stamps nothing when there was no parent. It also
    // covers the local fields written directly below, which bypass the setters.
    Touch();
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        const Affine2D parentWorld = parent_ ? parent_->LocalToWorldMatrix() : Affine2D{};
        // Under an unrotated parent at x = 10 with scale 2, a world x of 14 becomes local x (14 -
        // 10) / 2 = 2.
        localPosition_ = parentWorld.Inverse().MultiplyPoint({world.tx, world.ty, world.tz});
        localRotation_ = worldRotation - (parent_ ? parent_->rotation() : 0.0f);
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3{1, 1, 1};
        // A zero parent scale cannot be divided out, so that axis keeps the world value.
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
    }
    gameObject_->OnParentChanged();
}

Affine2D Transform::LocalToWorldMatrix() const {
    Affine2D m = LocalMatrix();
    // Ancestors multiply from the left, so a point passes through the local matrix first and the
    // root's last.
    for (const Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    return m;
}

Vector3 Transform::position() const {
    // An object's own rotation and scale do not move its origin, so only the parent's matrix is
    // applied.
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

float Transform::rotation() const {
    float r = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) r += p->localRotation_;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    // Under a parent at 30 degrees, a world rotation of 90 is stored as 60; angles are not
    // wrapped.
    SetLocalRotation(worldDegrees - (parent_ ? parent_->rotation() : 0.0f));
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // Multiplies axis by axis and ignores rotation, so it is inexact for a rotated child of an
    // unevenly scaled parent.
    for (const Transform* p = parent_; p; p = p->parent_) {
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    }
    return s;
}

Vector3 Transform::TransformDirection(Vector3 local) const {
    const Vector3 v = LocalToWorldMatrix().MultiplyVector(local);
    // Only x and y are normalised, which removes the scale but keeps a mirrored sign; z passes
    // through. A scale near zero gives a zero direction instead of a division by zero.
    const float m = std::sqrt(v.x * v.x + v.y * v.y);
    return m > 1e-6f ? Vector3{v.x / m, v.y / m, local.z} : Vector3{0, 0, local.z};
}

}  // namespace engine
