/*
 * Runs each sound on its own clock: time_ moves by frame time and pitch and is never read back
 * from the device, so a voice is an output that may be absent. Play and Stop set the state and the
 * held clip together, and TakeVoice starts a device voice at the current time. Advance, once a
 * frame, runs the fade, moves the time, ends or wraps the clip, then passes the current fields to
 * the voice. Voices are looked up by device id on each use, so a closed device or stolen voice
 * just leaves the source silent.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/resources/component_registry.h"

namespace engine {

// The device keeps only a raw pointer to the clip, so the voice has to go before playing_ drops
// its reference.
AudioSource::~AudioSource() {
    ReleaseVoice();
}

// Pitch gets the same clamp as in Advance; with different limits the audible position would drift
// from time_.
VoiceParams AudioSource::Params() const {
    VoiceParams p;
    p.volume = volume;
    p.pan = panStereo;
    p.pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    p.loop = loop;
    p.paused = state_ == State::Paused;
    p.category = category;
    return p;
}

// When this returns true, the device was found by its id, which is why callers use the result of
// Find without a null test.
bool AudioSource::OwnsVoice() const {
    if (voice_.index < 0) return false;
    AudioDevice* device = AudioDevice::Find(voice_.device);
    return device && device->Owns(voice_);
}

bool AudioSource::isVirtual() const {
    return state_ != State::Stopped && !OwnsVoice();
}

// Play passes steal = true; Advance passes false, so a source that lost its voice waits for a free
// one instead of taking it back every frame.
void AudioSource::TakeVoice(bool steal) {
    AudioDevice* device = AudioDevice::Current();
    if (!device || !playing_) return;
    if (!OwnsVoice()) {
        ReleaseVoice();
        voice_ = device->Acquire(priority, steal);
        if (voice_.index < 0) return;
    }
    // An owned voice may belong to an older device than Current(), so the start goes to the
    // voice's own device.
    if (AudioDevice* owner = AudioDevice::Find(voice_.device))
        owner->Start(voice_, playing_.get(), time_, Params());
}

void AudioSource::ReleaseVoice() {
    if (voice_.index >= 0) {
        if (AudioDevice* device = AudioDevice::Find(voice_.device)) device->Release(voice_);
    }
    voice_ = {};
}

void AudioSource::Play() {
    if (!clip) {
        Stop();
        return;
    }
    // The voice may still be reading the previous clip: keep it alive until the voice has been
    // pointed at the new one.
    std::shared_ptr<const AudioClip> previous = std::move(playing_);
    playing_ = clip;
    time_ = 0.0;
    state_ = State::Playing;
    TakeVoice(/*steal=*/true);
}

// The voice is released before playing_ is reset, since it may still be reading that clip.
void AudioSource::Stop() {
    state_ = State::Stopped;
    time_ = 0.0;
    ReleaseVoice();
    playing_.reset();
}

void AudioSource::Pause() {
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    if (OwnsVoice()) AudioDevice::Find(voice_.device)->Update(voice_, Params());
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    if (OwnsVoice()) AudioDevice::Find(voice_.device)->Update(voice_, Params());
}

// A position is not part of VoiceParams, so a seek restarts the voice. Without a voice only time_
// changes, and the next TakeVoice starts from there.
void AudioSource::SetTime(float seconds) {
    if (state_ == State::Stopped || !playing_) return;
    time_ = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(playing_->length()));
    if (OwnsVoice())
        AudioDevice::Find(voice_.device)->Start(voice_, playing_.get(), time_, Params());
}

void AudioSource::FadeVolume(float target, float seconds, FadeEnd end) {
    // Handling zero or negative durations here keeps fadeSeconds_ positive, and Advance divides by
    // it.
    if (seconds <= 0.0f) {
        fading_ = false;
        volume = target;
        if (end == FadeEnd::Stop) Stop();
        return;
    }
    fading_ = true;
    fadeEnd_ = end;
    fadeFrom_ = volume;
    fadeTo_ = target;
    fadeSeconds_ = seconds;
    fadeElapsed_ = 0.0f;
}

void AudioSource::Advance(float deltaTime) {
    deltaTime = std::max(0.0f, deltaTime);
    if (fading_) {
        fadeElapsed_ += deltaTime;
        const float u = std::min(1.0f, fadeElapsed_ / fadeSeconds_);
        volume = fadeFrom_ + (fadeTo_ - fadeFrom_) * u;
        if (u >= 1.0f) {
            fading_ = false;
            volume = fadeTo_;
            if (fadeEnd_ == FadeEnd::Stop) Stop();
        }
    }
    if (state_ == State::Stopped) return;
    if (clip != playing_) {
        Stop();
        return;
    }
    if (state_ == State::Playing) {
        const double length = playing_->length();
        // With length 1.0, time 0.9, pitch 2 and a 0.1 s frame the time becomes 1.1: a loop goes
        // on at 0.1, a one-shot stops.
        time_ += static_cast<double>(deltaTime) * std::clamp(pitch, kMinPitch, kMaxPitch);
        if (time_ >= length) {
            // A looping clip of zero length stops too, as fmod by zero would make the time NaN.
            if (!loop || length <= 0.0) {
                Stop();
                return;
            }
            time_ = std::fmod(time_, length);
        }
        if (!OwnsVoice()) {
            TakeVoice(/*steal=*/false);
            // Start has already been given the current parameters, so no Update is needed this
            // frame.
            return;
        }
    }
    if (OwnsVoice()) AudioDevice::Find(voice_.device)->Update(voice_, Params());
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::LateUpdate() {
    Advance(runtime().clock().deltaTime);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Deserialize(ComponentReader& reader) {
    reader.ReadAsset("clip", clip);
    reader.Read("loop", loop);
    reader.Read("volume", volume);
    reader.Read("pitch", pitch);
    reader.Read("panStereo", panStereo);
    if (const nlohmann::json* c = reader.Raw("category")) {
        if (*c == "Sfx" || *c == 0) {
            category = AudioCategory::Sfx;
        } else if (*c == "Music" || *c == 1) {
            category = AudioCategory::Music;
        } else {
            reader.Fail("category", "must be \"Sfx\" or \"Music\"");
        }
    }
    reader.Read("priority", priority);
    reader.Read("playOnAwake", playOnAwake);
}

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
}

}  // namespace engine
