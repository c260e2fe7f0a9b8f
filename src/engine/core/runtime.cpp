/*
 * Drives the frame loop and owns the order in which components start, update and die. Destroy only
 * marks and queues; ProcessDestroyQueue later hands the entries to DestroyNow, which runs the
 * hooks, stops routines and frees the memory. Hooks may change the component lists while they are
 * being walked, so Unregister writes null into a slot instead of erasing it, and CompactComponents
 * closes the gaps late in the frame. Components store their own slot numbers, which must be
 * rewritten whenever an entry moves.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/core/log.h"

namespace engine {
namespace {
Runtime* gCurrent = nullptr;
}

Runtime::Runtime()
    : scheduler_(std::make_unique<Scheduler>(clock_)),
      scenes_(std::make_unique<SceneManager>(*this)) {
    // Kept so that the end of a nested runtime makes the outer one current again. While the scene
    // manager above is being built, Current still gives the outer one.
    previous_ = gCurrent;
    gCurrent = this;
}

Runtime::~Runtime() {
    shuttingDown_ = true;
    // Persistent objects go last, so hooks in the active scene can still find them. The roots are
    // copied because DestroyNow edits the scene's object list.
    for (Scene* scene : {&scenes_->activeScene(), &scenes_->persistentScene()}) {
        std::vector<GameObject*> roots;
        scene->GetRootGameObjects(roots);
        for (GameObject* r : roots) DestroyNow(r);
    }
    scheduler_->StopEverything();
    // Reset by hand because member destruction would take down components_ and phases_ before
    // scenes_.
    scenes_.reset();
    scheduler_.reset();
    if (gCurrent == this) gCurrent = previous_;
}

Runtime& Runtime::Current() {
    assert(gCurrent && "no engine::Runtime exists");
    return *gCurrent;
}

bool Runtime::HasCurrent() {
    return gCurrent != nullptr;
}

void Runtime::AddSystem(FrameSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end())
        systems_.push_back(system);
}

void Runtime::RemoveSystem(FrameSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

RoutineHandle Runtime::StartRoutine(Routine routine, std::string_view name) {
    // With a null owner no component's teardown stops this routine; it runs until it ends or is
    // stopped explicitly.
    return scheduler_->Start(std::move(routine), nullptr, name);
}

void Runtime::Step(double realSeconds) {
    // A positive fixedStep wins: 0.02 with a measured 0.5 gives 0.02. Otherwise negative times
    // become 0 and long ones are cut to maximumDeltaTime, which must not be negative for
    // std::clamp.
    const double dt = clock_.fixedStep > 0.0
                          ? clock_.fixedStep
                          : std::clamp(realSeconds, 0.0, clock_.maximumDeltaTime);
    ++clock_.frameCount;
    clock_.deltaTime = static_cast<float>(dt);
    clock_.time += dt;

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EarlyUpdate();

    // The size is read on each pass, so a component created by a Start here can itself start in
    // the same frame.
    for (size_t i = 0; i < unstarted_.size(); ++i) {
        Component* c = unstarted_[i];
        if (c && c->awoken_ && !c->started_ && c->isActiveAndEnabled()) {
            // Set before the call, because Start may destroy the component and c could not be
            // written afterwards.
            c->started_ = true;
            c->Start();
        }
    }
    // Keeps the unstarted ones in order: with A started, B disabled, a null and C disabled, the
    // list becomes B, C with startSlot_ 0 and 1.
    size_t waiting = 0;
    for (size_t r = 0; r < unstarted_.size(); ++r) {
        if (Component* c = unstarted_[r]; c && !c->started_) {
            c->startSlot_ = waiting;
            unstarted_[waiting++] = c;
        }
    }
    unstarted_.resize(waiting);
    // A component made during these loops has not started, so the counts taken per phase skip
    // nothing that could run.
    for (auto& phase : phases_) {
        const size_t count = phase.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = phase[i];
            if (c && c->started_ && !c->noUpdate_ && c->isActiveAndEnabled()) c->Update();
        }
    }
    scheduler_->ResumeFrame();
    for (auto& phase : phases_) {
        const size_t count = phase.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = phase[i];
            if (c && c->started_ && !c->noLateUpdate_ && c->isActiveAndEnabled()) c->LateUpdate();
        }
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateUpdate();

    ProcessDestroyQueue();
    scenes_->ProcessPendingLoads();
    // Runs after destruction and loads, so slots emptied by either are closed before the next
    // frame.
    CompactComponents();

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
}

GameObject* Runtime::FindWithTag(std::string_view tag) {
    // The persistent scene is searched first, so its object wins when both scenes hold a match.
    for (Scene* scene : {&scenes_->persistentScene(), &scenes_->activeScene()}) {
        for (const auto& o : scene->objects()) {
            if (o->activeInHierarchy() && !o->isDestroying() && o->tag() == tag) return o.get();
        }
    }
    return nullptr;
}

GameObject* Runtime::Find(std::string_view name) {
    for (Scene* scene : {&scenes_->persistentScene(), &scenes_->activeScene()}) {
        for (const auto& o : scene->objects()) {
            if (o->activeInHierarchy() && !o->isDestroying() && o->name() == name) return o.get();
        }
    }
    return nullptr;
}

void Runtime::Destroy(GameObject* object) {
    if (!object || object->destroying_) return;
    // The flag keeps an object from being queued twice and hides it from lookups, though it lives
    // on until the queue is processed.
    object->destroying_ = true;
    destroyObjects_.emplace_back(object);
}

void Runtime::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    component->destroying_ = true;
    destroyComponents_.emplace_back(component);
}

void Runtime::ProcessDestroyQueue() {
    // Hooks may ask for more destruction; keep going until the queues are empty.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        for (size_t i = 0; i < destroyComponents_.size(); ++i) {
            if (Component* c = destroyComponents_[i].get()) DestroyNow(c);
        }
        destroyComponents_.clear();
        for (size_t i = 0; i < destroyObjects_.size(); ++i) {
            // If a parent and its child are both queued, the parent's teardown takes the child
            // along, and the child's Ref then reads as null here.
            if (GameObject* o = destroyObjects_[i].get()) DestroyNow(o);
        }
        destroyObjects_.clear();
    }
}

void Runtime::DestroyNow(Component* c) {
    // Tests tornDown_ and not destroying_, which Destroy has already set on queued components.
    if (!c || c->tornDown_) return;
    c->tornDown_ = true;
    c->destroying_ = true;
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    // Comes after OnDisable so that routines started in that hook are stopped too.
    scheduler_->StopAll(c);
    if (c->awoken_) c->OnDestroy();
    Unregister(c);
    c->MarkDestroyed();
    auto& list = c->gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    // The list owns c, so this deletes it; nothing may use c afterwards.
    if (it != list.end()) list.erase(it);
}

void Runtime::DestroyNow(GameObject* object) {
    if (!object || object->tornDown_) return;
    // Pre-order: parents before children in every phase.
    std::vector<GameObject*> subtree{object};
    for (size_t i = 0; i < subtree.size(); ++i) {
        for (Transform* c : subtree[i]->transform().children()) subtree.push_back(&c->gameObject());
    }
    // The whole subtree is marked before the first hook runs, so a hook that calls DestroyNow on
    // one of these objects returns at once instead of freeing it under this loop.
    for (GameObject* o : subtree) {
        o->tornDown_ = true;
        o->destroying_ = true;
    }
    // Every OnDisable left to call runs before this function's first OnDestroy, so no hook here is
    // disabled after a relative was torn down.
    for (GameObject* o : subtree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
        }
    }
    for (GameObject* o : subtree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->tornDown_) continue;
            c->tornDown_ = true;
            c->destroying_ = true;
            scheduler_->StopAll(c);
            if (c->awoken_) c->OnDestroy();
        }
    }
    // Children are freed before their parents, so DetachFromParent still finds a live parent.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->components_) {
            Unregister(c.get());
            c->MarkDestroyed();
        }
        o->transform_.DetachFromParent();
        o->MarkDestroyed();
        auto& objects = o->scene_->objects_;
        auto found = std::find_if(objects.begin(), objects.end(),
                                  [o](const auto& p) { return p.get() == o; });
        if (found != objects.end()) objects.erase(found);  // deletes o and its components
    }
}

void Runtime::Register(Component* c) {
    c->slot_ = components_.size();
    components_.push_back(c);
    // Stored so that Unregister looks in the same list later.
    c->phase_ = UpdatePhases::Instance().PhaseOf(*c);
    std::vector<Component*>& phase = phases_[static_cast<size_t>(c->phase_)];
    c->phaseSlot_ = phase.size();
    phase.push_back(c);
    c->startSlot_ = unstarted_.size();
    unstarted_.push_back(c);
}

void Runtime::Unregister(Component* c) {
    if (c->slot_ < components_.size() && components_[c->slot_] == c) {
        components_[c->slot_] = nullptr;
        componentsDirty_ = true;
    }
    std::vector<Component*>& phase = phases_[static_cast<size_t>(c->phase_)];
    if (c->phaseSlot_ < phase.size() && phase[c->phaseSlot_] == c) phase[c->phaseSlot_] = nullptr;
    // The identity check matters: a started component has left unstarted_, and its old startSlot_
    // may now belong to another one.
    if (c->startSlot_ < unstarted_.size() && unstarted_[c->startSlot_] == c) {
        unstarted_[c->startSlot_] = nullptr;
    }
}

void Runtime::CompactComponents() {
    if (!componentsDirty_) return;
    size_t w = 0;
    // Closes gaps without changing creation order: A, null, C becomes A, C, and C's slot_ goes
    // from 2 to 1.
    for (size_t r = 0; r < components_.size(); ++r) {
        if (Component* c = components_[r]) {
            c->slot_ = w;
            components_[w++] = c;
        }
    }
    components_.resize(w);
    for (auto& phase : phases_) {
        size_t pw = 0;
        for (size_t r = 0; r < phase.size(); ++r) {
            if (Component* c = phase[r]) {
                c->phaseSlot_ = pw;
                phase[pw++] = c;
            }
        }
        phase.resize(pw);
    }
    componentsDirty_ = false;
}

size_t Runtime::componentCount() const {
    size_t n = 0;
    for (const Component* c : components_) n += c ? 1 : 0;
    return n;
}

}  // namespace engine
