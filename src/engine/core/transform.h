#pragma once
// Position, rotation about the view axis and scale of a scene object, relative to its parent.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }

    // Hierarchy. Re-parenting takes effect at once; the frame loop iterates components, not the
    // hierarchy, so it is safe during updates.
    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A descendant by a slash-separated path of names ("BODY/HitBox"); nullptr when absent.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;

    // Local pose.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        if (p != localPosition_) Touch();
        localPosition_ = p;
    }
    float localRotation() const { return localRotation_; }  // degrees about the view axis
    void SetLocalRotation(float degrees) {
        if (degrees != localRotation_) Touch();
        localRotation_ = degrees;
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        if (s != localScale_) Touch();
        localScale_ = s;
    }

    // When the local pose or the parent last changed, on one clock shared by every transform.
    // Whatever caches something derived from a world pose keeps the clock's value of its last
    // look and looks again only if a stamp up the chain is newer (the physics world does).
    uint64_t changeStamp() const { return stamp_; }
    static uint64_t ChangeClock() { return s_clock_; }

    // World pose.
    Vector3 position() const;
    void SetPosition(Vector3 world);
    // Sum of the rotations up the chain (mirroring flips the sense of child rotations on screen,
    // which the matrix below accounts for; this value does not).
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vector3 lossyScale() const;

    Affine2D LocalMatrix() const {
        return Affine2D::Make(localPosition_, localRotation_, localScale_);
    }
    Affine2D LocalToWorldMatrix() const;
    Affine2D WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const {
        return LocalToWorldMatrix().MultiplyPoint(local);
    }
    Vector3 InverseTransformPoint(Vector3 world) const {
        return WorldToLocalMatrix().MultiplyPoint(world);
    }
    Vector3 TransformDirection(Vector3 local) const;
    // World direction of the local x axis (unit length); points left when mirrored.
    Vector3 right() const { return TransformDirection({1, 0, 0}); }
    Vector3 up() const { return TransformDirection({0, 1, 0}); }

    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }

  private:
    friend class GameObject;
    friend class Runtime;
    void DetachFromParent();
    void Touch() { stamp_ = ++s_clock_; }

    static inline uint64_t s_clock_ = 0;

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    float localRotation_ = 0.0f;
    Vector3 localScale_{1, 1, 1};
    uint64_t stamp_ = 0;
};

}  // namespace engine
