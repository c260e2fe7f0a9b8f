#pragma once
// Scenes by build number, and the scene manager with its persistent root.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace engine {

class Runtime;

class Scene {
  public:
    Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    // Every object of the scene, roots and descendants, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    void GetRootGameObjects(std::vector<GameObject*>& out) const;

  private:
    friend class GameObject;
    friend class Runtime;
    friend class SceneManager;
    int buildIndex_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

// Progress of an asynchronous scene load.
struct AsyncOperation {
    float progress = 0.0f;  // 0..1
    bool isDone = false;
    // While false the load stops at 0.9 and the new scene is not switched in.
    bool allowSceneActivation = true;
};

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    // Declares the scene with this build number; its builder creates the scene's objects.
    void Register(int buildIndex, std::string name, Builder builder);
    bool HasScene(int buildIndex) const;

    // Replaces the active scene at the end of the current frame (after destruction).
    void LoadScene(int buildIndex);
    // Loads over the next frames: progress rises to 0.9, then the scene switches in at the end of
    // a frame where allowSceneActivation holds, and the operation is done.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    Scene& activeScene() { return *active_; }
    // The persistent root: objects moved here survive scene loads.
    Scene& persistentScene() { return *persistent_; }
    void DontDestroyOnLoad(GameObject* object);
    // Moves an object and its descendants into `target` (ownership follows).
    void MoveToScene(GameObject* object, Scene* target);

    // Raised after a scene has loaded, with the new scene.
    Event<Scene&> sceneLoaded;

    // Called by the runtime at the end of each frame.
    void ProcessPendingLoads();
    void ForEachScene(const std::function<void(Scene&)>& fn);

  private:
    struct Definition {
        int buildIndex;
        std::string name;
        Builder builder;
    };
    void SwitchTo(const Definition& def);
    const Definition* Find(int buildIndex) const;

    Runtime& runtime_;
    std::vector<Definition> definitions_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    int pendingSync_ = -1;
    struct PendingAsync {
        int buildIndex;
        std::shared_ptr<AsyncOperation> op;
        int framesWaited = 0;
    };
    std::vector<PendingAsync> pendingAsync_;
};

}  // namespace engine
