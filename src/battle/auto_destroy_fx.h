#pragma once
// Gives a pooled effect its lifetime: when its instance is spawned, the instance is scheduled to
// go back to its pool after `lifeTime` seconds of frame time (it is never destroyed).
//
// The same component also gives short effects their life on screen, so that a spark pops and a
// dust cloud thins without a tween service: over the lifetime the instance's scale runs from
// `startScale` to `endScale` times its template scale (quick at first, soft at the end), and in
// the last `fadeOutTime` seconds every sprite of the instance fades from its template colour to
// transparent. Both run on frame time, so they go on while the battle is paused, like the
// pool's delayed return.
//
// Template component "AutoDestroyFX": "lifeTime" (default 1), "startScale", "endScale"
// (default 1: no change), "fadeOutTime" (default 0: no fade).
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/pool/spawn_pool.h"

namespace engine {
class ComponentReader;
class SpriteRenderer;
}  // namespace engine

namespace auraduel {

class AutoDestroyFX : public engine::Component, public engine::IPoolable {
  public:
    float lifeTime = 1.0f;
    float startScale = 1.0f;
    float endScale = 1.0f;
    float fadeOutTime = 0.0f;

    // Seconds since the instance was last spawned.
    float age() const { return age_; }

    void Deserialize(engine::ComponentReader& reader);

    void OnSpawned(engine::SpawnPool& pool) override;
    void OnDespawned(engine::SpawnPool& pool) override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Apply();

    struct Tinted {
        engine::SpriteRenderer* renderer;
        engine::Color color;
    };
    std::vector<Tinted> sprites_;  // the instance's sprites with their template colours
    engine::Vector3 baseScale_{1, 1, 1};
    float age_ = 0.0f;
    bool live_ = false;
};

// The node a pool knows for the instance `node` belongs to (itself or an ancestor); none when
// no ancestor is a spawned instance of `pool`.
engine::Transform* PooledInstanceOf(engine::SpawnPool& pool, engine::Transform& node);

}  // namespace auraduel
