#pragma once
// Plays a clip on the object it sits on, through AudioDevice::Current().
//
// State: stopped, playing or paused. Play starts the clip from its beginning (also when it was
// already playing or paused); Stop goes back to stopped at time 0; Pause keeps the time, and
// UnPause (Resume) goes on from there. `time` is in clip seconds and advances once per frame, in
// LateUpdate, by the frame time x pitch (the frame Play was called in included); a one-shot is
// stopped by the first advance that reaches its length, a loop wraps around. All of it runs on
// the frame clock whether or not there is a sound card, a device, or a free voice: a source
// whose voice was stolen (or that never got one) plays on silently ("virtual") and takes a
// voice again as soon as one is free, at its current time. Game logic that waits for a sound
// therefore behaves the same headless.
//
// Volume: `volume` is a plain field (a tween may drive it); FadeVolume moves it linearly to a
// target over some seconds of frame time, optionally stopping the source at the end. Play does
// not cancel a fade; CancelFade does. Fades run while paused, too.
//
// Disabling the component or deactivating its object stops it; `playOnAwake` plays it each time
// it is enabled. Nothing here allocates once the clip is loaded.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/component.h"

namespace engine {

class ComponentReader;

enum class FadeEnd { Hold, Stop };

class AudioSource : public Component {
  public:
    ~AudioSource() override;

    // Changing the clip while it plays stops the source at the next advance.
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;     // 0..1 (more is allowed and amplifies)
    float pitch = 1.0f;      // playback rate, clamped to [kMinPitch, kMaxPitch]
    float panStereo = 0.0f;  // -1 left .. 1 right
    AudioCategory category = AudioCategory::Sfx;
    int priority = 128;  // 0 most important .. 256 least; decides which voice is stolen
    bool playOnAwake = false;

    static constexpr float kMinPitch = 0.05f;
    static constexpr float kMaxPitch = 4.0f;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void Resume() { UnPause(); }

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    // Clip seconds since the start of the current playback (of the current loop), 0 when stopped.
    float time() const { return static_cast<float>(time_); }
    // Moves playback to `seconds` (clamped to the clip); a stopped source stays stopped.
    void SetTime(float seconds);
    float clipLength() const { return clip ? clip->length() : 0.0f; }
    // Playing or paused without a voice: silent, time goes on.
    bool isVirtual() const;

    void FadeVolume(float target, float seconds, FadeEnd end = FadeEnd::Hold);
    void CancelFade() { fading_ = false; }
    bool isFading() const { return fading_; }

    // One frame: fade, time, end of a one-shot, voice parameters. LateUpdate calls it with the
    // frame time; tools and tests may call it directly.
    void Advance(float deltaTime);

    // Template fields: "clip" (resource path of an AudioClip), "loop", "volume", "pitch",
    // "panStereo", "category" ("Sfx" or "Music"), "priority", "playOnAwake".
    void Deserialize(ComponentReader& reader);

  protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    enum class State { Stopped, Playing, Paused };

    VoiceParams Params() const;
    void TakeVoice(bool steal);
    void ReleaseVoice();
    bool OwnsVoice() const;

    State state_ = State::Stopped;
    double time_ = 0.0;
    std::shared_ptr<const AudioClip> playing_;  // held while a voice reads it
    VoiceHandle voice_;
    bool fading_ = false;
    FadeEnd fadeEnd_ = FadeEnd::Hold;
    float fadeFrom_ = 0.0f;
    float fadeTo_ = 0.0f;
    float fadeSeconds_ = 0.0f;
    float fadeElapsed_ = 0.0f;
};

// Registers "AudioSource" with the template component registry; called once at boot.
void RegisterAudioComponents();

}  // namespace engine
