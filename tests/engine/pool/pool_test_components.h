/*
 * Gives the pool tests components that leave a trace of what a pool does to them. One writes its
 * lifecycle and pool hooks into a list shared by the whole program, one spawns from inside its own
 * return hook, and one just counts. A test registers them before it loads templates, and clears
 * the shared list before the steps whose order it compares.
 */
#pragma once
// Components for the pool tests: they record their hooks and the pool's notifications.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/pool/spawn_pool.h"
#include "engine/resources/component_registry.h"

namespace pooltest {

// The static local is one list for all the files that include this header. It outlives each test,
// so entries stay until somebody clears them.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

class PoolProbe : public engine::Component, public engine::IPoolable {
  public:
    int id = 0;
    void Deserialize(engine::ComponentReader& r) { r.Read("id", id); }

    void OnSpawned(engine::SpawnPool& pool) override {
        // The active state is read while the hook runs, so an entry shows on which side of the
        // activation the call came.
        Record(std::string("spawned:") +
               (gameObject().activeInHierarchy() ? "active" : "inactive") + ":" + pool.poolName());
    }
    void OnDespawned(engine::SpawnPool& pool) override {
        Record(std::string("despawned:") +
               (gameObject().activeInHierarchy() ? "active" : "inactive") + ":" + pool.poolName());
    }

  protected:
    void Awake() override { Record("awake"); }
    void OnEnable() override { Record("enable"); }
    void OnDisable() override { Record("disable"); }

  private:
    void Record(const std::string& what) { Events().push_back(std::to_string(id) + " " + what); }
};

// Spawns its hit effect when it is returned, as a projectile does on touching something.
class HitFxOnReturn : public engine::Component, public engine::IPoolable {
  public:
    std::shared_ptr<const engine::Template> hitFx;
    engine::Transform* spawnedFx = nullptr;
    void Deserialize(engine::ComponentReader& r) { r.ReadAsset("hitFx", hitFx); }
    void OnDespawned(engine::SpawnPool& pool) override {
        // This re-enters the pool while it is still returning this instance.
        spawnedFx = pool.SpawnTemplate(hitFx, transform().position(), 0.0f);
    }
};

// Counts only, so that it allocates nothing itself.
class CountingProbe : public engine::Component, public engine::IPoolable {
  public:
    int spawned = 0;
    int despawned = 0;
    void OnSpawned(engine::SpawnPool&) override { ++spawned; }
    void OnDespawned(engine::SpawnPool&) override { ++despawned; }
};

inline void RegisterPoolTestComponents() {
    engine::ComponentRegistry::Register<PoolProbe>("PoolProbe");
    engine::ComponentRegistry::Register<HitFxOnReturn>("HitFxOnReturn");
    engine::ComponentRegistry::Register<CountingProbe>("CountingProbe");
}

}  // namespace pooltest
