/*
 * Plays menu sounds and background music from records, giving each record an audio source of its
 * own. Awake makes the sources for the records present at that moment, so a record added later has
 * none and stays silent. A play request checks the player's setting, finds the record by its index
 * and starts its source. currentMusic links PlayMusic to the two stop methods, which act on that
 * record alone.
 */
#include "services/audio_manager.h"

#include "common/enum_field.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/resources/component_registry.h"
#include "services/data_manager.h"

namespace auraduel {

// The clip goes to the source once, here, while Start reads volume and pitch from the record on
// each play; a clip changed later needs another SetSource.
void ClipRecord::Attach(engine::AudioSource* audioSource, bool music) {
    source = audioSource;
    if (!audioSource) return;
    audioSource->clip = clip;
    audioSource->loop = music;
    audioSource->category = music ? engine::AudioCategory::Music : engine::AudioCategory::Sfx;
    // Music outranks every effect when voices run short.
    if (music) audioSource->priority = 0;
}

void ClipRecord::Start() {
    engine::AudioSource* s = source.get();
    if (!s || !clip) return;
    // Set on every play, so a level that a fade left on the source does not carry over.
    s->volume = volume;
    s->pitch = pitch;
    s->Play();
}

void ClipRecord::ReadClip(engine::ComponentReader& r) {
    r.ReadAsset("clip", clip);
    r.Read("volume", volume);
    r.Read("pitch", pitch);
}

void MenuSound::Deserialize(engine::ComponentReader& r) {
    ReadEnumField(r, "soundIndex", soundIndex);
    ReadClip(r);
}

void Music::Play() {
    if (engine::AudioSource* s = source.get()) s->CancelFade();
    Start();
}

void Music::Deserialize(engine::ComponentReader& r) {
    ReadEnumField(r, "musicIndex", musicIndex);
    ReadClip(r);
}

void AudioManager::Awake() {
    if (!singleton) singleton = this;
    for (size_t i = 0; i < sounds.size(); ++i) {
        engine::GameObject* child =
            engine::GameObject::Create("sound_" + std::to_string(i), &transform());
        sounds[i].SetSource(child->AddComponent<engine::AudioSource>());
    }
    for (size_t j = 0; j < musics.size(); ++j) {
        engine::GameObject* child =
            engine::GameObject::Create("music_" + std::to_string(j), &transform());
        musics[j].SetSource(child->AddComponent<engine::AudioSource>());
    }
    // The handler holds a raw this, so OnDestroy has to clear it. PlayMusic asks IsMusicOn again,
    // so the setting must already read on when the switch is called with true.
    DataManager::musicSwitch = [this](bool musicOn) {
        if (musicOn) {
            PlayMusic(MusicIndex::MENU);
        } else {
            StopMusic();
        }
    };
}

void AudioManager::OnDestroy() {
    DataManager::musicSwitch = nullptr;
}

MenuSound* AudioManager::FindSound(MenuSoundIndex index) {
    for (MenuSound& s : sounds) {
        if (s.soundIndex == index) return &s;
    }
    return nullptr;
}

Music* AudioManager::FindMusic(MusicIndex index) {
    for (Music& m : musics) {
        if (m.musicIndex == index) return &m;
    }
    return nullptr;
}

void AudioManager::PlaySound(MenuSoundIndex index) {
    if (!DataManager::I()->IsSoundOn()) return;
    if (MenuSound* s = FindSound(index)) s->Play();
}

// Does not stop other music. currentMusic moves to the new index and the stop methods then no
// longer reach the old record, so a caller changing tracks stops or fades the old one first.
void AudioManager::PlayMusic(MusicIndex index) {
    if (!DataManager::I()->IsMusicOn()) return;
    Music* m = FindMusic(index);
    if (!m) return;
    m->Play();
    currentMusic = index;
}

void AudioManager::StopMusic() {
    if (Music* m = FindMusic(currentMusic)) {
        if (engine::AudioSource* s = m->source.get()) s->Stop();
    }
}

void AudioManager::StopFadeMusic() {
    Music* m = FindMusic(currentMusic);
    engine::AudioSource* s = m ? m->source.get() : nullptr;
    if (!s || !s->isPlaying()) return;
    s->FadeVolume(0.0f, kFadeSeconds, engine::FadeEnd::Stop);
}

void AudioManager::Deserialize(engine::ComponentReader& r) {
    r.Read("sounds", sounds);
    r.Read("musics", musics);
}

}  // namespace auraduel
