/*
 * Owns the audio device and one looping music source, and turns the player's switches and volumes
 * into a mute and a level for each category. Muting and level are set separately, so switching a
 * category off does not lose its volume.
 */
#include "app/sound_output.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/resources/resources.h"

namespace auraduel::app {

SoundOutput::SoundOutput(engine::Runtime& runtime, bool sound) : runtime_(runtime) {
    if (sound) {
        audio_ = std::make_unique<engine::AudioDevice>();
    } else {
        engine::AudioDevice::Options silent;
        silent.headless = true;
        audio_ = std::make_unique<engine::AudioDevice>(silent);
    }
}

SoundOutput::~SoundOutput() = default;

float SoundOutput::VolumeGain(int volume) {
    const float f = static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f;
    // Volume 50 gives 0.5 * 0.5 = 0.25; values outside 0 to 100 count as the nearer end.
    return f * f;
}

void SoundOutput::ApplySettings(bool soundOn, bool musicOn, int soundVolume, int musicVolume) {
    audio_->SetCategoryMuted(engine::AudioCategory::Sfx, !soundOn);
    audio_->SetCategoryMuted(engine::AudioCategory::Music, !musicOn);
    audio_->SetCategoryVolume(engine::AudioCategory::Sfx, kEffectsLevel * VolumeGain(soundVolume));
    audio_->SetCategoryVolume(engine::AudioCategory::Music, kMusicLevel * VolumeGain(musicVolume));
}

void SoundOutput::PlayMusic(const std::string& clipPath) {
    auto clip = engine::Resources::Instance().Load<engine::AudioClip>(clipPath);
    if (!clip) return;  // logged by the loader
    // The music object is made once and kept across scene changes; later calls swap the clip on
    // the same source. A clip that fails to load has already returned above, leaving the current
    // music alone.
    if (!music_) {
        music_ = engine::GameObject::Create("Music");
        runtime_.scenes().DontDestroyOnLoad(music_);
        music_->AddComponent<engine::AudioSource>();
    }
    auto* source = music_->GetComponent<engine::AudioSource>();
    source->clip = std::move(clip);
    source->loop = true;
    source->category = engine::AudioCategory::Music;
    source->Play();
}

}  // namespace auraduel::app
