#pragma once
// The sound a skill or effect template asks for when it is spawned, in one of two ways:
// - "sound": a fighter sound (SoundIndex name, "ULTIMATE_SKILL_CHARGE"). The ki-move state that
//   spawns the instance has its fighter play it from the fighter's own sound records, so every
//   form keeps its own clip. This is how the charge and release sounds of the specials and the
//   ultimates are named in their templates.
// - "source": a node with an AudioSource whose clip plays when the instance is spawned (the
//   normal shot's crack, which has no fighter record). The battle's sound setting mutes it with
//   every other effect sound.
//
// Template component "SoundCue".
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/pool/spawn_pool.h"
#include "fx/sound_data.h"

namespace engine {
class AudioSource;
class ComponentReader;
class Transform;
}  // namespace engine

namespace auraduel {

class BaseCharacter;

class SoundCue : public engine::Component, public engine::IPoolable {
  public:
    SoundIndex sound = SoundIndex::None;
    engine::Ref<engine::AudioSource> source;

    // Plays the fighter sound of `instance`'s cue (if it has one) through `fighter`.
    static void PlayFor(BaseCharacter& fighter, engine::Transform* instance);

    void OnSpawned(engine::SpawnPool& pool) override;
    void Deserialize(engine::ComponentReader& reader);
};

}  // namespace auraduel
