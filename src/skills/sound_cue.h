#pragma once
// A fighter sound an effect or skill template asks for: when a ki-move state spawns an instance
// that carries a SoundCue, the spawning fighter plays `sound` from its own sound records (so
// every form keeps its own clip, and the battle's sound setting applies). This is how the
// charge and release sounds of the specials and ultimates are named in their effect templates.
//
// Template component "SoundCue", field "sound": a SoundIndex name ("ULTIMATE_SKILL_CHARGE").
#include "engine/core/component.h"
#include "fighter/sound_data.h"

namespace engine {
class ComponentReader;
class Transform;
}  // namespace engine

namespace auraduel {

class BaseCharacter;

class SoundCue : public engine::Component {
  public:
    SoundIndex sound = SoundIndex::None;

    // Plays the cue of `instance` (if it has one) through `fighter`.
    static void PlayFor(BaseCharacter& fighter, engine::Transform* instance);

    void Deserialize(engine::ComponentReader& reader);
};

}  // namespace auraduel
