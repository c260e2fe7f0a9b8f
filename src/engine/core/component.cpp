/*
 * Keeps OnEnable and OnDisable calls paired as the enabled flag changes, and passes routine calls
 * to the runtime's scheduler with this component as their owner.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake or while the object is inactive only the flag changes; GameObject's Attach or
    // RefreshActiveInHierarchy reads it later and calls OnEnable.
    if (!awoken_ || tornDown_ || !gameObject_->activeInHierarchy()) return;
    if (enabled && !enableCalled_) {
        // Set before the hook runs, so a SetEnabled(false) made inside OnEnable still gets its
        // OnDisable.
        enableCalled_ = true;
        OnEnable();
    } else if (!enabled && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartCoroutine(Routine routine, std::string_view name) {
    if (!gameObject_->activeInHierarchy() || isDestroying()) {
        Log::Warning("[Routine] '" + std::string(name) + "' not started: object '" +
                     gameObject_->name() + "' is inactive or being destroyed");
        return {};
    }
    return runtime().scheduler().Start(std::move(routine), this, name);
}

void Component::StopCoroutine(RoutineHandle handle) {
    runtime().scheduler().Stop(handle);
}
void Component::StopCoroutine(std::string_view name) {
    runtime().scheduler().StopByName(this, name);
}
void Component::StopAllCoroutines() {
    runtime().scheduler().StopAll(this);
}

}  // namespace engine
