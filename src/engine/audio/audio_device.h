#pragma once
// The sound output: a fixed set of voices mixed into stereo, on an SDL_mixer device or headless.
//
//   engine::AudioDevice device;                       // SDL_mixer, or headless if that fails
//   engine::AudioDevice quiet({.headless = true});    // never touches SDL
//
// The most recently made device that is still alive is `AudioDevice::Current()`; AudioSource
// components play through it. With the SDL backend, SDL_mixer opens the sound card and calls our
// mixer from its audio thread (through its music hook: SDL_mixer's own channels cannot change a
// sound's pitch or fade it sample by sample, so the voices are ours). Headless, nothing is
// output, but every source keeps its time, state and clip length exactly as with sound, so game
// logic that waits for a sound behaves the same; `Render` mixes on demand (tests, tools).
//
// Voices: `voices` of them, allocated when the device opens. Playing takes a free voice, or
// steals the least important one (highest priority number, then the oldest) whose priority is
// not more important than the newcomer's. Nothing is allocated per play.
//
// Categories: every voice belongs to sound effects or music; each category has a mute switch and
// a volume (the game's sound and music settings map onto them). A muted voice still plays on in
// silence.
//
// Limiter: the mix passes a master limiter before it leaves Render. Where the sum of the voices
// would go past the ceiling (0.89, about -1 dB below full scale) the whole mix is turned down at
// once, by as much as that sample needs, and comes back up over about a tenth of a second; both
// channels move together, so the stereo picture holds. Nothing that leaves the device reaches
// full scale, however many blows land at once. SetLimiter(false) passes the raw sum (tools
// measure the mix with and without it).
//
// All methods are for the game thread, except Render, which the backend calls from its thread;
// a mutex keeps the two apart.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

enum class AudioCategory : int { Sfx = 0, Music = 1 };
inline constexpr int kAudioCategoryCount = 2;

// A voice as lent to one playback; stale (not Owns) once the voice is stolen or released.
struct VoiceHandle {
    uint64_t device = 0;
    int index = -1;
    uint32_t generation = 0;
};

struct VoiceParams {
    float volume = 1.0f;
    float pan = 0.0f;    // -1 left .. 1 right
    float pitch = 1.0f;  // playback rate
    bool loop = false;
    bool paused = false;
    AudioCategory category = AudioCategory::Sfx;
};

class AudioDevice {
  public:
    struct Options {
        bool headless = false;
        int voices = 32;
        int bufferFrames = 1024;  // frames per SDL callback
    };

    AudioDevice() : AudioDevice(Options{}) {}
    explicit AudioDevice(Options options);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The most recently made device that is still alive, or null.
    static AudioDevice* Current();
    // The alive device with this id, or null (it was closed).
    static AudioDevice* Find(uint64_t id);

    uint64_t id() const { return id_; }
    bool isHeadless() const { return !backend_; }
    int sampleRate() const { return AudioClip::kSampleRate; }
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    int activeVoiceCount() const;

    void SetCategoryMuted(AudioCategory category, bool muted);
    bool IsCategoryMuted(AudioCategory category) const;
    void SetCategoryVolume(AudioCategory category, float volume);  // clamped to [0, 1]
    float CategoryVolume(AudioCategory category) const;
    void SetMasterVolume(float volume);  // clamped to [0, 1]
    float masterVolume() const;

    static constexpr float kLimiterCeiling = 0.89f;
    static constexpr float kLimiterReleaseSeconds = 0.12f;
    void SetLimiter(bool on);
    bool limiterOn() const;
    // Frames the limiter has turned down by more than 0.2 dB so far, and the deepest it went (a
    // gain, 1 = never).
    uint64_t limitedFrames() const;
    float deepestLimiterGain() const;

    // Mixes `frames` frames of the voices into `out` (interleaved stereo, overwritten) and moves
    // them on. Volume changes ramp over the block, so fades and mutes do not click.
    void Render(float* out, size_t frames);
    // Frames mixed so far (by the backend's thread, or by Render calls headless).
    uint64_t renderedFrames() const;

    // Voices, for AudioSource. Acquire returns an empty handle (index -1) when every voice is
    // busy with something more important, or when `steal` is false and none is free.
    VoiceHandle Acquire(int priority, bool steal = true);
    bool Owns(const VoiceHandle& voice) const;
    // (Re)starts the voice on `clip` at `seconds` into it. The clip must outlive the playback:
    // the caller holds it until Release.
    void Start(const VoiceHandle& voice, const AudioClip* clip, double seconds,
               const VoiceParams& params);
    void Update(const VoiceHandle& voice, const VoiceParams& params);
    void Release(const VoiceHandle& voice);

  private:
    struct Voice {
        uint32_t generation = 0;
        bool inUse = false;
        bool finished = false;  // a one-shot that ran out of samples
        const AudioClip* clip = nullptr;
        double position = 0.0;  // clip frames
        int priority = 128;
        uint64_t startSerial = 0;
        VoiceParams params;
        float gainL = 0.0f, gainR = 0.0f;  // last applied (ramps start here)
    };
    struct Backend;

    void TargetGains(const Voice& v, float& left, float& right) const;
    void Limit(float* out, size_t frames);
    bool Valid(const VoiceHandle& voice) const;

    uint64_t id_;
    std::vector<Voice> voices_;
    std::array<bool, kAudioCategoryCount> muted_{};
    std::array<float, kAudioCategoryCount> categoryVolume_{1.0f, 1.0f};
    float masterVolume_ = 1.0f;
    bool limiterOn_ = true;
    float limiterGain_ = 1.0f;
    uint64_t limitedFrames_ = 0;
    float deepestLimiterGain_ = 1.0f;
    uint64_t serial_ = 0;
    uint64_t renderedFrames_ = 0;
    mutable std::mutex mutex_;
    std::unique_ptr<Backend> backend_;
};

}  // namespace engine
