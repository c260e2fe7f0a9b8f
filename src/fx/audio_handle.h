#pragma once
// A fighter's sound player: one Sound (record + audio source) per SoundData of its tuning
// asset, played, stopped, faded, paused and resumed by SoundIndex.
//
// InitAudio reads the "SoundOn" setting once: with sound effects off the handle makes no
// sources and stays silent for the whole battle, even if the setting changes later. The audio
// device's mutes are left alone (the battle's effects ask InGameManager::isMute, the menu
// sounds ask the setting). The sources hang on "<fighter name>_sound_manager" at the scene
// root, one child "sound_<i>" per record; the handle removes that object when it goes.
//
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "fx/sound.h"
#include "fx/sound_data.h"

namespace engine {
class GameObject;
}

namespace auraduel {

class AudioHandle : public engine::Component {
  public:
    std::vector<Sound> sounds;  // empty when muted
    bool isMute = false;

    void InitAudio(const std::vector<SoundData>& soundList);
    // The records of the new form, index for index (a list of another length updates the
    // common part and logs it).
    void LoadAudio(const std::vector<SoundData>& soundList);
    // The first Sound whose record has `index`; nothing when none has.
    void PlaySound(SoundIndex index);
    void StopSound(SoundIndex index);
    void StopSoundSmooth(SoundIndex index);
    // Every sound of the handle, whatever `index` says.
    void PauseSound(SoundIndex index);
    void ResumeSound(SoundIndex index);

    // The first Sound with that index, or none.
    Sound* FindSound(SoundIndex index);
    engine::GameObject* soundManager() const { return manager_.get(); }

  protected:
    void OnDestroy() override;

  private:
    engine::Ref<engine::GameObject> manager_;
};

}  // namespace auraduel
