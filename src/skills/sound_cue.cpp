/*
 * Plays the sound a spawned instance asks for, through the fighter when PlayFor is called or from
 * its own source on spawning.
 */
#include "skills/sound_cue.h"

#include "common/enum_field.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "fighter/base_character.h"

namespace auraduel {

void SoundCue::PlayFor(BaseCharacter& fighter, engine::Transform* instance) {
    if (!instance) return;
    if (const SoundCue* cue = instance->gameObject().GetComponent<SoundCue>();
        cue && cue->sound != SoundIndex::None) {
        fighter.PlaySound(cue->sound);
    }
}

void SoundCue::OnSpawned(engine::SpawnPool& pool) {
    (void)pool;
    // Runs at each spawn, so a pooled instance sounds again when it is reused.
    if (engine::AudioSource* s = source.get()) s->Play();
}

void SoundCue::Deserialize(engine::ComponentReader& reader) {
    ReadEnumField(reader, "sound", sound);
    reader.ReadRef("source", source);
}

}  // namespace auraduel
