#pragma once
// Object pools: instances of templates that are handed out and taken back instead of being made
// and destroyed.
//
//   GameObject* holder = GameObject::Create("InGameEffectPool");
//   SpawnPool* pool = holder->AddComponent<SpawnPool>("InGameEffect");
//   ...
//   SpawnPool* effects = PoolManager::Get("InGameEffect");
//   effects->AddNewTemplate(sparkTemplate, 5);                  // 5 instances made now
//   Transform* spark = effects->SpawnTemplate(sparkTemplate, hitPoint, 0.0f);
//   effects->DespawnObject(spark, 0.5f);                         // back after 0.5 s of frame time
//
// The pool is a component: the object it sits on is its root and belongs to a scene, and the
// pool and every instance it made die with that scene. Parked instances are inactive children
// of the root. A spawned instance is active, under the parent it was spawned with or else under
// the root. Every component of an instance (its children included) that implements IPoolable
// hears OnSpawned after the instance is activated and OnDespawned before it is deactivated.
// Once every template has as many instances as the game uses at once, spawning and despawning
// allocate nothing. See docs/pool.md.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/resources/template.h"

namespace engine {

class SpawnPool;

// Implemented by components that reset themselves when their instance is reused.
class IPoolable {
  public:
    // After the instance is placed and activated (Awake and OnEnable have run).
    virtual void OnSpawned(SpawnPool& pool) { (void)pool; }
    // When the instance is returned, by any path, while it is still active.
    virtual void OnDespawned(SpawnPool& pool) { (void)pool; }

  protected:
    IPoolable() = default;
    IPoolable(const IPoolable&) = default;
    IPoolable& operator=(const IPoolable&) = default;
    virtual ~IPoolable() = default;
};

class SpawnPool final : public Component {
  public:
    // `poolName` registers the pool with PoolManager when it wakes; empty: not registered.
    explicit SpawnPool(std::string poolName = {});
    ~SpawnPool() override;

    const std::string& poolName() const { return poolName_; }

    // Registers `tmpl` unless a template with the same key (its resource path) is registered
    // already, and makes `preloadAmount` parked instances. True when newly registered.
    bool AddNewTemplate(const std::shared_ptr<const Template>& tmpl, int preloadAmount = 0);
    // The same for a template loaded by resource path; false when it cannot be loaded.
    bool AddNewTemplate(std::string_view templatePath, int preloadAmount = 0);
    bool HasTemplate(std::string_view key) const;

    // An active instance of `tmpl`, taken from the parked ones or made anew: at the template's
    // own local pose under the pool root, or at world `position` and `rotation` (degrees) under
    // `parent` (the pool root when null). Its scale is the template's. A template that was never
    // registered is registered on the spot, with a log line. None when the template cannot be
    // instantiated.
    Transform* SpawnTemplate(const std::shared_ptr<const Template>& tmpl);
    Transform* SpawnTemplate(const std::shared_ptr<const Template>& tmpl, Vector3 position,
                             float rotation, Transform* parent = nullptr);

    // Returns a spawned instance to the pool at once. False (and nothing happens) when it is not
    // a spawned instance of this pool: returning it twice is harmless.
    bool DespawnObject(Transform* instance);
    bool DespawnObject(GameObject* instance);
    // Returns it after `delaySeconds` of frame time (at once when <= 0). Spawning the instance
    // again before then cancels the pending return.
    bool DespawnObject(Transform* instance, float delaySeconds);
    // Returns every instance spawned before the call, in the order the instances were made
    // (instances that return hooks spawn meanwhile stay out).
    void DespawnObjects();

    bool IsSpawned(const Transform* instance) const;
    // Which spawn of the instance is out: a number no other spawn of this pool had, 0 while the
    // instance is parked or not the pool's. Whoever keeps a spawned instance beyond the frame
    // keeps this with it and acts on the instance only while it still matches, so an instance
    // returned and handed to someone else meanwhile is left alone.
    uint64_t SpawnSerial(const Transform* instance) const;
    // The key of the template a spawned instance was made from; empty when it is parked or not
    // the pool's.
    const std::string& TemplateKeyOf(const Transform* instance) const;
    // Live instances that are out of the pool.
    int spawnedCount() const;
    // Instances of the template (spawned and parked), and the parked ones.
    int instanceCount(std::string_view key) const;
    int parkedCount(std::string_view key) const;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct Poolable {
        Ref<Component> component;
        IPoolable* hooks;
    };
    struct Instance {
        Ref<GameObject> object;
        size_t templateIndex = 0;
        uint32_t generation = 0;   // counts spawns, so a stale delayed return is recognised
        uint64_t spawnSerial = 0;  // when it was last spawned, in the pool's spawn count
        bool spawned = false;
        std::vector<Poolable> poolables;  // refreshed on every spawn and despawn
    };
    struct TemplatePool {
        std::shared_ptr<const Template> tmpl;
        std::vector<Instance*> parked;  // a stack: the last parked is reused first
        Vector3 localPosition;
        float localRotation = 0.0f;
        Vector3 localScale{1, 1, 1};
        bool poseKnown = false;
    };
    struct PendingDespawn {
        Ref<GameObject> object;
        uint32_t generation;
        double due;
    };

    TemplatePool* FindOrRegister(const std::shared_ptr<const Template>& tmpl);
    TemplatePool* Register(const std::shared_ptr<const Template>& tmpl);
    Instance* MakeInstance(size_t templateIndex);
    Instance* TakeParked(TemplatePool& tp);
    Instance* FindInstance(const GameObject* object) const;
    Transform* Spawn(const std::shared_ptr<const Template>& tmpl, const Vector3* position,
                     float rotation, Transform* parent);
    void CollectPoolables(Instance& inst);
    void CollectPoolables(Instance& inst, GameObject& node);
    void PruneDeadInstances();
    std::string Prefix() const;

    std::string poolName_;
    std::vector<std::unique_ptr<TemplatePool>> templates_;
    std::unordered_map<std::string, size_t> templateIndex_;
    std::vector<std::unique_ptr<Instance>> instances_;
    std::unordered_map<const GameObject*, Instance*> byObject_;
    std::vector<PendingDespawn> pending_;
    uint64_t spawnSerial_ = 0;
    size_t pruneAt_ = 64;
    int busy_ = 0;  // > 0 while hooks run: the instance list must not shrink then
    bool destroying_ = false;
};

}  // namespace engine
