#include "fx/sound.h"

#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/resources/resources.h"

namespace auraduel {

Sound::Sound(SoundData data) : soundData(std::move(data)) {}

void Sound::SetSource(engine::AudioSource* s) {
    source = s;
    ApplyRecord();
}

void Sound::SetSoundData(SoundData data) {
    soundData = std::move(data);
    ApplyRecord();
}

void Sound::ApplyRecord() {
    engine::AudioSource* s = source.get();
    if (!s) return;
    // A missing or damaged clip logs once (the resource cache remembers) and leaves the source
    // without a clip: it then plays nothing, and the fight goes on.
    s->clip = soundData.clip.empty()
                  ? nullptr
                  : engine::Resources::Instance().Load<engine::AudioClip>(soundData.clip);
    s->loop = soundData.isLoop;
    s->category = engine::AudioCategory::Sfx;
}

void Sound::Play() {
    engine::AudioSource* s = source.get();
    if (!s) return;
    s->CancelFade();
    s->volume = soundData.volume;
    s->pitch = soundData.pitch;
    s->Play();
}

void Sound::Stop() {
    if (engine::AudioSource* s = source.get()) s->Stop();
}

void Sound::StopSmooth() {
    engine::AudioSource* s = source.get();
    if (!s) return;
    if (!s->isPlaying() && !s->isPaused()) return;
    s->FadeVolume(0.0f, kSmoothStopSeconds, engine::FadeEnd::Stop);
}

void Sound::Pause() {
    engine::AudioSource* s = source.get();
    if (s && s->isPlaying()) s->Pause();
}

void Sound::Resume() {
    engine::AudioSource* s = source.get();
    if (s && s->isPaused()) s->Resume();
}

}  // namespace auraduel
