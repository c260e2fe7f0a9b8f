#pragma once
// A scene object: a name, tag, layer and active flag, a transform, and its components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class Runtime;
class Scene;

class GameObject final : public Object {
  public:
    // Creates an object at the root of the current runtime's active scene, or under `parent`
    // (in the parent's scene). The scene owns it; keep a Ref<GameObject> to refer to it later.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    Runtime& runtime() const { return *runtime_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Set once Destroy was asked for; the object goes at the end of the frame.
    bool isDestroying() const { return destroying_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds a component made elsewhere (the template loader's registry).
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDestroying(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDestroying(c.get()))
                out.push_back(t);
        }
    }
    // This object first, then descendants depth first. Inactive objects are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (Transform* child : transform_.children()) {
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    GameObject(Runtime* runtime, std::string name);
    friend class Transform;
    friend class Runtime;
    friend class Scene;
    friend class SceneManager;

    void Attach(std::unique_ptr<Component> component);
    static bool IsComponentDestroying(const Component* c);
    void OnParentChanged();
    void RefreshActiveInHierarchy();

    Runtime* runtime_;
    Scene* scene_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool tornDown_ = false;  // destruction is under way or done
};

// Deferred destruction: the object (with its children) or component goes at the end of the frame,
// after every update; handles read as none from then on.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroys at once. Not for use while the object's own hooks are running.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

}  // namespace engine
