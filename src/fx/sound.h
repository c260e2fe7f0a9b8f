#pragma once
// One sound of a fighter: its SoundData and the audio source that plays it. The audio handle
// makes one per record of the fighter's tuning asset, so the fighter's sounds can overlap.
#include <memory>

#include "engine/core/object.h"
#include "fx/sound_data.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace auraduel {

class Sound {
  public:
    // How long a smooth stop fades the volume out.
    static constexpr float kSmoothStopSeconds = 0.4f;

    explicit Sound(SoundData data);

    SoundData soundData;
    engine::Ref<engine::AudioSource> source;

    // Stores the source and gives it the record's clip and looping.
    void SetSource(engine::AudioSource* s);
    // Stores the record and gives the source its clip and looping (after a transformation).
    void SetSoundData(SoundData data);

    // From the start, at the record's volume and pitch; a running fade is cancelled first, so a
    // sound restarted during its smooth stop plays at full volume.
    void Play();
    void Stop();
    // Fades to silence over kSmoothStopSeconds, then stops.
    void StopSmooth();
    void Pause();
    void Resume();

  private:
    void ApplyRecord();
};

}  // namespace auraduel
