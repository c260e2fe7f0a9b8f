/*
 * Creates scene objects, attaches components and keeps the cached activeInHierarchy_ in step with
 * the object's own flag and its ancestors. SetActive and OnParentChanged both end in
 * RefreshActiveInHierarchy, which calls the component hooks and then walks down the children.
 * Hooks may change the very state being worked on, so flags are set before a hook is called and
 * read again after it.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/runtime.h"

namespace engine {

GameObject::GameObject(Runtime* runtime, std::string name)
    : Object(std::move(name)), runtime_(runtime), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Runtime& rt = Runtime::Current();
    Scene* scene = parent ? parent->gameObject().scene() : &rt.scenes().activeScene();
    std::unique_ptr<GameObject> owned(new GameObject(&rt, std::move(name)));
    GameObject* raw = owned.get();
    raw->scene_ = scene;
    scene->objects_.push_back(std::move(owned));
    if (parent) raw->transform_.SetParent(parent, false);
    return raw;
}

bool GameObject::IsComponentDestroying(const Component* c) {
    return c->destroying_;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Must come before any hook, because transform(), runtime() and the other accessors go through
    // this pointer.
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    runtime_->Register(c);
    // On an inactive object awoken_ stays false, and RefreshActiveInHierarchy calls Awake at the
    // first activation.
    if (!activeInHierarchy_ || tornDown_) return;
    c->awoken_ = true;
    c->Awake();
    // Awake may have disabled the component, deactivated the object, or already caused OnEnable by
    // switching the component off and on.
    if (c->enabled_ && activeInHierarchy_ && !c->tornDown_ && !c->enableCalled_) {
        c->enableCalled_ = true;
        c->OnEnable();
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // Children depend on this object only through this flag, so when it is unchanged the whole
    // subtree can be left alone.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Goes by index and asks for the size each time, since a hook may add components and make the
    // vector reallocate.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->tornDown_) continue;
        if (now) {
            // An earlier hook deactivated the object again; the nested call has already sent the
            // OnDisable calls, so no more components are woken.
            if (!activeInHierarchy_) break;
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && activeInHierarchy_ && !c->enableCalled_) {
                c->enableCalled_ = true;
                c->OnEnable();
            }
        } else {
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
            // Done for disabled components too, because StartCoroutine asks only whether the
            // object is active.
            runtime_->scheduler().StopAll(c);
        }
    }
    for (size_t i = 0; i < transform_.children().size(); ++i) {
        transform_.children()[i]->gameObject().RefreshActiveInHierarchy();
    }
}

void GameObject::OnParentChanged() {
    const Transform* parent = transform_.parent();
    // The scene is changed first, so hooks called by the refresh already see the new one.
    if (parent && parent->gameObject().scene_ != scene_) {
        runtime_->scenes().MoveToScene(this, parent->gameObject().scene_);
    }
    RefreshActiveInHierarchy();
}

void Destroy(GameObject* object) {
    if (object) object->runtime().Destroy(object);
}
void Destroy(Component* component) {
    if (component) component->runtime().Destroy(component);
}
void DestroyImmediate(GameObject* object) {
    if (object) object->runtime().DestroyNow(object);
}
void DestroyImmediate(Component* component) {
    if (component) component->runtime().DestroyNow(component);
}

}  // namespace engine
