/*
 * On spawn, starts the sound unless muted and books one delayed despawn for the pooled instance
 * this node belongs to.
 */
#include "battle/auto_play_audio.h"

#include <algorithm>

#include "battle/auto_destroy_fx.h"
#include "battle/in_game_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/resources/component_registry.h"

namespace auraduel {

void AutoPlayAudio::Deserialize(engine::ComponentReader& reader) {
    reader.ReadRef("source", source);
    reader.Read("lifeTime", lifeTime);
}

void AutoPlayAudio::Awake() {
    if (!source) source = GetComponent<engine::AudioSource>();
}

void AutoPlayAudio::OnSpawned(engine::SpawnPool& pool) {
    engine::AudioSource* s = source.get();
    // Without a battle manager nothing can mute the effect, so it plays.
    const bool mute = InGameManager::IsInstanceValid() && InGameManager::I()->isMute;
    if (s && !mute) s->Play();
    const float clipLength = s ? s->clipLength() : 0.0f;
    // With lifeTime 0.5 and a 1.2-second clip the delay is 1.2 seconds; without a source lifeTime
    // alone decides.
    if (engine::Transform* instance = PooledInstanceOf(pool, transform()))
        pool.DespawnObject(instance, std::max(lifeTime, clipLength));
}

}  // namespace auraduel
