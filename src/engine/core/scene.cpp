/*
 * Keeps one replaceable scene beside a persistent one and swaps the former by build number. Load
 * requests are only recorded; ProcessPendingLoads later carries them out, the synchronous one
 * first and then the asynchronous ones that are ready. Both go through SwitchTo, which destroys
 * the old roots, builds the new scene and raises sceneLoaded. A build number has to be registered
 * before a load of it is requested, otherwise the request is logged and dropped.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

// Appends to `out` without clearing it, so a caller that reuses a vector keeps its earlier
// contents.
void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    for (const auto& o : objects_) {
        if (!o->transform().parent()) out.push_back(o.get());
    }
}

SceneManager::SceneManager(Runtime& runtime)
    : runtime_(runtime),
      active_(std::make_unique<Scene>(-1, "Untitled")),
      persistent_(std::make_unique<Scene>(-2, "DontDestroyOnLoad")) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    // Registering a number again replaces its name and builder in place, so each number has at
    // most one definition.
    for (auto& d : definitions_) {
        if (d.buildIndex == buildIndex) {
            d.name = std::move(name);
            d.builder = std::move(builder);
            return;
        }
    }
    definitions_.push_back({buildIndex, std::move(name), std::move(builder)});
}

const SceneManager::Definition* SceneManager::Find(int buildIndex) const {
    for (const auto& d : definitions_) {
        if (d.buildIndex == buildIndex) return &d;
    }
    return nullptr;
}

bool SceneManager::HasScene(int buildIndex) const {
    return Find(buildIndex) != nullptr;
}

void SceneManager::LoadScene(int buildIndex) {
    if (!Find(buildIndex)) {
        Log::Error("[SceneManager] No scene with build number " + std::to_string(buildIndex));
        return;
    }
    // A later request in the same frame overwrites this one: LoadScene(3) followed by LoadScene(5)
    // loads only 5.
    pendingSync_ = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (!Find(buildIndex)) {
        Log::Error("[SceneManager] No scene with build number " + std::to_string(buildIndex));
        // An unknown scene yields an operation that is already finished, so a caller polling
        // isDone does not wait forever.
        op->progress = 1.0f;
        op->isDone = true;
        return op;
    }
    pendingAsync_.push_back({buildIndex, op, 0});
    return op;
}

void SceneManager::MoveToScene(GameObject* object, Scene* target) {
    std::vector<GameObject*> subtree{object};
    // Collects the subtree breadth first while the list grows; an index is used because push_back
    // may reallocate and invalidate iterators.
    for (size_t i = 0; i < subtree.size(); ++i) {
        for (Transform* c : subtree[i]->transform().children()) subtree.push_back(&c->gameObject());
    }
    for (GameObject* o : subtree) {
        Scene* from = o->scene_;
        if (from == target) continue;
        auto it = std::find_if(from->objects_.begin(), from->objects_.end(),
                               [o](const auto& p) { return p.get() == o; });
        if (it == from->objects_.end()) continue;
        // Only the owning pointer moves, so the object's address stays valid; the erase then drops
        // the emptied slot and keeps the order of the rest.
        target->objects_.push_back(std::move(*it));
        from->objects_.erase(it);
        o->scene_ = target;
    }
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Starts from the root so that a hierarchy is not split between two scenes.
    Transform* root = object->transform().root();
    MoveToScene(&root->gameObject(), persistent_.get());
}

void SceneManager::SwitchTo(const Definition& def) {
    std::vector<GameObject*> roots;
    active_->GetRootGameObjects(roots);
    for (GameObject* r : roots) runtime_.DestroyNow(r);
    // Replaced before the builder runs, so activeScene() already returns the new scene inside the
    // builder and the listeners.
    active_ = std::make_unique<Scene>(def.buildIndex, def.name);
    if (def.builder) def.builder(*active_);
    sceneLoaded.Invoke(*active_);
}

void SceneManager::ProcessPendingLoads() {
    if (pendingSync_ >= 0) {
        const int index = pendingSync_;
        // Cleared before the switch, so a LoadScene call made by the builder or a listener
        // survives until the next pass.
        pendingSync_ = -1;
        if (const Definition* d = Find(index)) SwitchTo(*d);
    }
    for (size_t i = 0; i < pendingAsync_.size();) {
        PendingAsync& p = pendingAsync_[i];
        ++p.framesWaited;
        // Gives 0.45 on the first pass and 0.9 on the second, then stays at 0.9 while activation
        // is withheld.
        p.op->progress = std::min(0.9f, 0.45f * static_cast<float>(p.framesWaited));
        if (p.framesWaited >= 2 && p.op->allowSceneActivation) {
            // Copied out because the erase invalidates `p`; the entry goes before SwitchTo, whose
            // callbacks may queue further loads.
            auto op = p.op;
            const int index = p.buildIndex;
            pendingAsync_.erase(pendingAsync_.begin() + static_cast<std::ptrdiff_t>(i));
            if (const Definition* d = Find(index)) SwitchTo(*d);
            op->progress = 1.0f;
            op->isDone = true;
            continue;
        }
        ++i;
    }
}

void SceneManager::ForEachScene(const std::function<void(Scene&)>& fn) {
    fn(*persistent_);
    fn(*active_);
}

}  // namespace engine
