#pragma once
// A fighter's sound player: one source per SoundData of its tuning asset, played, stopped,
// paused and resumed by SoundIndex.
//
// Stand-in: records the calls; the battle build replaces the bodies with the audio sources.
// Recording is counters only, so it allocates nothing per frame.
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "fighter/sound_data.h"

namespace auraduel {

class AudioHandle : public engine::Component {
  public:
    bool isMute = false;

    void InitAudio(const std::vector<SoundData>& soundList);
    void LoadAudio(const std::vector<SoundData>& soundList);
    void PlaySound(SoundIndex index);
    void StopSound(SoundIndex index);
    void StopSoundSmooth(SoundIndex index);
    // Every sound of the handle, whatever `index` says.
    void PauseSound(SoundIndex index);
    void ResumeSound(SoundIndex index);

    // What was asked, for tests.
    static constexpr size_t kIndexSlots = 32;
    int initCalls = 0;
    int loadCalls = 0;
    size_t soundCount = 0;
    std::array<int, kIndexSlots> playCount{};
    std::array<int, kIndexSlots> stopCount{};
    std::array<int, kIndexSlots> stopSmoothCount{};
    SoundIndex lastPlayed = SoundIndex::None;
    int pauseCalls = 0;
    int resumeCalls = 0;
    bool paused = false;

    int PlayCount(SoundIndex index) const;
};

}  // namespace auraduel
