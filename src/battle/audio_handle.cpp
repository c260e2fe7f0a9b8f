/*
 * Records sound requests as counters and flags; the code here plays nothing itself. While isMute
 * is set, play, stop, pause and resume requests leave no trace, but InitAudio and LoadAudio still
 * count.
 */
#include "battle/audio_handle.h"

namespace auraduel {

namespace {
// Keeps the counter arrays in range: a negative index, or one at or past kIndexSlots, shares slot
// 0 with index 0.
size_t Slot(SoundIndex index) {
    const int i = static_cast<int>(index);
    return (i >= 0 && static_cast<size_t>(i) < AudioHandle::kIndexSlots) ? static_cast<size_t>(i)
                                                                         : 0;
}
}  // namespace

void AudioHandle::InitAudio(const std::vector<SoundData>& soundList) {
    ++initCalls;
    soundCount = soundList.size();
}

void AudioHandle::LoadAudio(const std::vector<SoundData>& soundList) {
    ++loadCalls;
    soundCount = soundList.size();
}

void AudioHandle::PlaySound(SoundIndex index) {
    if (isMute) return;
    ++playCount[Slot(index)];
    lastPlayed = index;
}

void AudioHandle::StopSound(SoundIndex index) {
    if (isMute) return;
    ++stopCount[Slot(index)];
}

void AudioHandle::StopSoundSmooth(SoundIndex index) {
    if (isMute) return;
    ++stopSmoothCount[Slot(index)];
}

// Pausing is one flag for the whole handle, whatever index is given.
void AudioHandle::PauseSound(SoundIndex index) {
    (void)index;
    if (isMute) return;
    ++pauseCalls;
    paused = true;
}

void AudioHandle::ResumeSound(SoundIndex index) {
    (void)index;
    if (isMute) return;
    ++resumeCalls;
    paused = false;
}

int AudioHandle::PlayCount(SoundIndex index) const {
    return playCount[Slot(index)];
}

}  // namespace auraduel
