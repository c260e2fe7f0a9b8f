/*
 * Builds a private set of audio sources for one fighter and passes each request to the first sound
 * with the wanted index. InitAudio has to run first, since it creates the sources; LoadAudio later
 * changes only the records on them. A muted handle returns early from each of these calls and from
 * every playback call.
 */
#include "fx/audio_handle.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "services/data_manager.h"

namespace auraduel {

void AudioHandle::InitAudio(const std::vector<SoundData>& soundList) {
    // Sound is on unless the save says otherwise (a fighter built without the services).
    const DataManager* data = DataManager::Existing();
    // Only this fighter goes quiet: the device's effect category is shared with the menu
    // sounds, which follow the setting on every play and must not stay muted after a battle.
    isMute = data && !data->IsSoundOn();
    if (isMute) return;
    // A second call removes the earlier manager object first, so sources do not pile up.
    if (manager_) engine::Destroy(manager_.get());
    sounds.clear();
    // Room for all sounds up front, so none is moved while the list is filled.
    sounds.reserve(soundList.size());
    engine::GameObject* manager =
        engine::GameObject::Create(gameObject().name() + "_sound_manager");
    manager_ = manager;
    for (size_t i = 0; i < soundList.size(); ++i) {
        engine::GameObject* child =
            engine::GameObject::Create("sound_" + std::to_string(i), &manager->transform());
        sounds.emplace_back(soundList[i]);
        sounds.back().SetSource(child->AddComponent<engine::AudioSource>());
    }
}

void AudioHandle::LoadAudio(const std::vector<SoundData>& soundList) {
    if (isMute) return;
    if (soundList.size() != sounds.size()) {
        engine::Log::Warning("[AudioHandle] " + gameObject().name() + ": the new form has " +
                             std::to_string(soundList.size()) + " sounds, the fighter " +
                             std::to_string(sounds.size()) + "; only the common part changes");
    }
    // With 5 new records and 4 sounds, indexes 0 to 3 are updated and the fifth record is dropped;
    // with 3 records the fourth sound keeps its old one.
    for (size_t i = 0; i < soundList.size() && i < sounds.size(); ++i) {
        sounds[i].SetSoundData(soundList[i]);
    }
}

// The pointer goes into the vector, so it is valid only until InitAudio or OnDestroy clears it.
Sound* AudioHandle::FindSound(SoundIndex index) {
    for (Sound& s : sounds) {
        if (s.soundData.soundIndex == index) return &s;
    }
    return nullptr;
}

void AudioHandle::PlaySound(SoundIndex index) {
    if (isMute) return;
    if (Sound* s = FindSound(index)) s->Play();
}

void AudioHandle::StopSound(SoundIndex index) {
    if (isMute) return;
    if (Sound* s = FindSound(index)) s->Stop();
}

void AudioHandle::StopSoundSmooth(SoundIndex index) {
    if (isMute) return;
    if (Sound* s = FindSound(index)) s->StopSmooth();
}

void AudioHandle::PauseSound(SoundIndex index) {
    (void)index;
    if (isMute) return;
    for (Sound& s : sounds) s.Pause();
}

void AudioHandle::ResumeSound(SoundIndex index) {
    (void)index;
    if (isMute) return;
    for (Sound& s : sounds) s.Resume();
}

void AudioHandle::OnDestroy() {
    // The manager sits at the scene root and not under the fighter, so it would outlive the
    // fighter without this. It is null when the handle was muted.
    if (engine::GameObject* m = manager_.get()) engine::Destroy(m);
    sounds.clear();
}

}  // namespace auraduel
