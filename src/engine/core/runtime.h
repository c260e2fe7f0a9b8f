#pragma once
// The engine instance: scenes, the frame clock, the routine scheduler and the frame loop.
//
// One frame (Step) runs, in order:
//   1. the clock advances (frameCount, deltaTime, time);
//   2. systems' EarlyUpdate (input polling);
//   3. Start of every component that has not started and is active and enabled;
//   4. Update of every active, enabled component, phase by phase (update_phases.h) and in
//      creation order inside a phase;
//   5. routines resume (Scheduler::ResumeFrame);
//   6. LateUpdate of every active, enabled component, in the same order;
//   7. systems' LateUpdate (tweens);
//   8. deferred destruction, then pending scene loads;
//   9. systems' Render.
// Components created during step 4 or later start in the next frame.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/core/update_phases.h"

namespace engine {

// Engine services that take part in the frame loop (input, tweens, rendering).
class FrameSystem {
  public:
    virtual ~FrameSystem() = default;
    virtual void EarlyUpdate() {}
    virtual void LateUpdate() {}
    virtual void Render() {}
};

class Runtime {
  public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime that GameObject::Create and the singletons use: the most recently constructed
    // one that is still alive.
    static Runtime& Current();
    static bool HasCurrent();

    FrameClock& clock() { return clock_; }
    const FrameClock& clock() const { return clock_; }
    SceneManager& scenes() { return *scenes_; }
    Scheduler& scheduler() { return *scheduler_; }

    // Runs one frame. `realSeconds` is the measured frame time, ignored in fixed-step mode.
    void Step(double realSeconds = 0.0);
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) Step();
    }
    void SetFixedStep(double seconds) { clock_.fixedStep = seconds; }

    void AddSystem(FrameSystem* system);
    void RemoveSystem(FrameSystem* system);

    // Starts a routine that belongs to no component (tools, boot code).
    RoutineHandle StartRoutine(Routine routine, std::string_view name = {});

    // Lookups over every loaded scene (the persistent one included), active objects only.
    template <class T>
    T* FindObjectOfType() {
        for (Component* c : components_) {
            if (!c || c->isDestroying() || !c->gameObject().activeInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) {
        for (Component* c : components_) {
            if (!c || c->isDestroying() || !c->gameObject().activeInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
    }
    GameObject* FindWithTag(std::string_view tag);
    GameObject* Find(std::string_view name);

    // Destruction (see game_object.h).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyNow(GameObject* object);
    void DestroyNow(Component* component);

    size_t componentCount() const;

  private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    void Register(Component* c);
    void Unregister(Component* c);
    void ProcessDestroyQueue();
    void CompactComponents();

    FrameClock clock_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<Component*> components_;  // creation order; null slots compacted per frame
    // The same components by update phase, each list in creation order (null slots compacted
    // with the list above).
    std::vector<Component*> phases_[UpdatePhases::kCount];
    // Those not started yet, in creation order; the start pass drops the started ones, so it
    // does not visit every component every frame.
    std::vector<Component*> unstarted_;
    bool componentsDirty_ = false;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<FrameSystem*> systems_;
    Runtime* previous_ = nullptr;
    bool shuttingDown_ = false;
};

}  // namespace engine
