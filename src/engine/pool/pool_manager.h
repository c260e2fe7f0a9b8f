#pragma once
// The named pools of the running game. A SpawnPool with a name registers itself when it wakes
// and leaves when it is destroyed, so a pool is reachable exactly while its scene lives.
#include <string>
#include <string_view>

#include "engine/pool/spawn_pool.h"

namespace engine {

class Transform;

class PoolManager {
  public:
    // The pool registered under `poolName`; none, with a warning, when there is none.
    static SpawnPool* Get(std::string_view poolName);
    // The same without the warning.
    static SpawnPool* Find(std::string_view poolName);
    // Makes an empty object "<poolName>Pool" (under `parent`, or at the root of the active
    // scene) at the origin with unit scale, carrying a pool registered as `poolName`.
    static SpawnPool* Create(std::string poolName, Transform* parent = nullptr);

  private:
    friend class SpawnPool;
    static void Add(SpawnPool* pool);
    static void Remove(SpawnPool* pool);
};

}  // namespace engine
