#pragma once
// Behaviour attached to a scene object. The runtime calls its hooks in this order:
//
//   Awake      once, when the component is added to an active object, or when its object first
//              becomes active in the hierarchy;
//   OnEnable   after Awake, and each time the component is enabled or its object activated;
//   Start      once, before the first Update, at the start of the frame after it was enabled
//              (a component made during the start phase starts in the same phase);
//   Update     every frame while enabled and active, by update phase (update_phases.h), in
//              creation order inside a phase;
//   (routines are resumed after all Updates);
//   LateUpdate every frame after the routines;
//   OnDisable  when disabled, deactivated, or about to be destroyed while enabled;
//   OnDestroy  once, at destruction, if Awake ran.
//
// Routines started by a component are stopped when its object is deactivated or it is destroyed.
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }
    Runtime& runtime() const { return gameObject_->runtime(); }
    const std::string& tag() const { return gameObject_->tag(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const {
        return enabled_ && gameObject_->activeInHierarchy() && !destroying_;
    }
    bool isDestroying() const { return destroying_ || gameObject_->isDestroying(); }

    template <class T>
    T* GetComponent() const {
        return gameObject_->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return gameObject_->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        return gameObject_->GetComponentInParent<T>();
    }

    // Routines. Starting one runs it at once up to its first wait. Refused (with a log line and an
    // empty handle) while the object is inactive.
    RoutineHandle StartCoroutine(Routine routine, std::string_view name = {});
    void StopCoroutine(RoutineHandle handle);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A class that does not override these is taken off the frame loop's calls after the first
    // one (most components only hold data or draw). So an override must not call these bases.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class GameObject;
    friend class Runtime;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool destroying_ = false;
    bool tornDown_ = false;      // destruction is under way or done
    bool noUpdate_ = false;      // Update is the base's: nothing to call
    bool noLateUpdate_ = false;  // LateUpdate is the base's
    size_t slot_ = 0;            // index in the runtime's creation-order list
    size_t startSlot_ = 0;       // index in its list of those not started yet
    int phase_ = 0;              // update phase (engine/core/update_phases.h)
    size_t phaseSlot_ = 0;       // index in that phase's list
};

}  // namespace engine
