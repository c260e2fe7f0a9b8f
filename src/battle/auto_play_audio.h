#pragma once
// A pooled effect that carries its own sound: when its instance is spawned it plays `source`
// (unless sound effects were off when the battle started, InGameManager::isMute) and goes back
// to its pool after the longer of `lifeTime` and the clip's length, so a silent battle returns
// it on the same schedule.
//
// Template component "AutoPlayAudio": "source" (a node with the AudioSource; default: the
// AudioSource on this node), "lifeTime" (default 0: the clip's length).
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/pool/spawn_pool.h"

namespace engine {
class AudioSource;
class ComponentReader;
}  // namespace engine

namespace auraduel {

class AutoPlayAudio : public engine::Component, public engine::IPoolable {
  public:
    engine::Ref<engine::AudioSource> source;
    float lifeTime = 0.0f;

    void Deserialize(engine::ComponentReader& reader);

    void OnSpawned(engine::SpawnPool& pool) override;

  protected:
    void Awake() override;
};

}  // namespace auraduel
