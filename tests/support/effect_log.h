#pragma once
// What the effect calls left in the scene: the instances an effect pool hands out, read from the
// pool itself. Tests check these outcomes instead of counting calls on the effect components.
//
//   EffectLog log(*fighter->effectSpam->effectPool);   // from now on
//   Step();  log.Look();                               // after every frame that may spawn
//   EXPECT_EQ(log.Count("Effects/ground_smash"), 1);
//
// An instance counts once, when it is first seen out; one that came and went between two looks
// is missed, so look after every frame when effects are short-lived.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/pool/spawn_pool.h"

namespace testsupport {

struct SpawnedEffect {
    engine::Transform* node = nullptr;
    std::string key;  // the template's resource path
    uint64_t serial = 0;
};

// Instances out now that were spawned after `after` (a spawn serial), oldest spawn first.
// Effects are spawned under the pool's root.
inline std::vector<SpawnedEffect> EffectsOut(engine::SpawnPool& pool, uint64_t after = 0) {
    std::vector<SpawnedEffect> out;
    for (engine::Transform* t : pool.transform().children()) {
        const uint64_t serial = pool.SpawnSerial(t);
        if (serial > after) out.push_back({t, pool.TemplateKeyOf(t), serial});
    }
    std::sort(out.begin(), out.end(),
              [](const SpawnedEffect& a, const SpawnedEffect& b) { return a.serial < b.serial; });
    return out;
}

inline uint64_t NewestSerial(engine::SpawnPool& pool) {
    const auto out = EffectsOut(pool);
    return out.empty() ? 0 : out.back().serial;
}

class EffectLog {
  public:
    explicit EffectLog(engine::SpawnPool& pool) : pool_(pool), seen_(NewestSerial(pool)) {}

    // Records the instances that came out since the last look.
    void Look() {
        for (SpawnedEffect& e : EffectsOut(pool_, seen_)) {
            seen_ = std::max(seen_, e.serial);
            spawned_.push_back(std::move(e));
        }
    }
    // Instances of `key` seen so far (looks first).
    int Count(std::string_view key) {
        Look();
        return static_cast<int>(std::count_if(spawned_.begin(), spawned_.end(),
                                              [key](const auto& e) { return e.key == key; }));
    }
    int Total() {
        Look();
        return static_cast<int>(spawned_.size());
    }
    // The newest instance seen (of `key`, when given), or none (looks first). Its node may have
    // gone back since.
    const SpawnedEffect* Newest(std::string_view key = {}) {
        Look();
        for (auto it = spawned_.rbegin(); it != spawned_.rend(); ++it) {
            if (key.empty() || it->key == key) return &*it;
        }
        return nullptr;
    }

  private:
    engine::SpawnPool& pool_;
    uint64_t seen_;
    std::vector<SpawnedEffect> spawned_;
};

}  // namespace testsupport
