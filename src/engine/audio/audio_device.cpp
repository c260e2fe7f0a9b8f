/*
 * Mixes a fixed pool of voices into interleaved stereo floats and, unless headless or without
 * output, feeds them to SDL_mixer as 16-bit samples. A caller acquires a voice, starts a clip on
 * it, updates its parameters and releases it, naming it by a handle of device id, slot and
 * generation. The audio callback reaches the same voices through Render, so the mutex guards
 * voices, volumes, mutes and limiter state. The list of living devices and the flag for an open
 * output lie outside that mutex.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

// Living devices in order of construction. The function-local static is built on first use, so it
// does not depend on initialisation order between source files.
std::vector<AudioDevice*>& AliveDevices() {
    static std::vector<AudioDevice*> devices;
    return devices;
}

// Ids start at 1 and are not reused, so a handle from a destroyed device cannot match a later one,
// even at the same address.
uint64_t NextDeviceId() {
    static uint64_t next = 0;
    return ++next;
}

// SDL_mixer drives one output at a time.
bool g_sdlOutputOpen = false;

}  // namespace

struct AudioDevice::Backend {
    std::vector<float> scratch;  // stereo floats for one block of the callback
    size_t scratchFrames = 0;

    // SDL calls this on its audio thread. A request larger than the scratch buffer is rendered in
    // pieces: 2500 frames become 1024, 1024 and 452.
    static void Hook(void* user, Uint8* stream, int bytes) {
        auto* device = static_cast<AudioDevice*>(user);
        Backend& self = *device->backend_;
        auto* out = reinterpret_cast<Sint16*>(stream);
        // One frame is two 16-bit samples, so 4096 bytes hold 1024 frames.
        size_t frames = static_cast<size_t>(bytes) / (2 * sizeof(Sint16));
        while (frames > 0) {
            const size_t n = std::min(frames, self.scratchFrames);
            device->Render(self.scratch.data(), n);
            for (size_t i = 0; i < n * 2; ++i) {
                // The mix can exceed full scale, above all with the limiter off; clamping keeps
                // the conversion within the range of Sint16.
                const float s = std::clamp(self.scratch[i], -1.0f, 1.0f);
                out[i] = static_cast<Sint16>(std::lround(s * 32767.0f));
            }
            out += n * 2;
            frames -= n;
        }
    }
};

AudioDevice::AudioDevice(Options options) : id_(NextDeviceId()) {
    // The pool gets its size here, between 1 and 256, and slot indices in handles refer to it.
    voices_.resize(static_cast<size_t>(std::clamp(options.voices, 1, 256)));
    if (!options.headless) {
        std::string failure;
        if (g_sdlOutputOpen) {
            failure = "another audio device is open";
        } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else if (Mix_OpenAudioDevice(sampleRate(), AUDIO_S16SYS, 2,
                                       std::clamp(options.bufferFrames, 128, 8192), nullptr,
                                       0) != 0) {
            failure = Mix_GetError();
            // The subsystem did start, so its initialisation is balanced here; the destructor does
            // so only when a backend exists.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        if (failure.empty()) {
            // The backend and its buffer must be ready before the hook is set, because the
            // callback may run at once and uses both.
            backend_ = std::make_unique<Backend>();
            backend_->scratchFrames = 1024;
            backend_->scratch.assign(backend_->scratchFrames * 2, 0.0f);
            // Our voices do all the mixing; SDL_mixer's channels stay unused.
            Mix_AllocateChannels(0);
            Mix_HookMusic(&Backend::Hook, this);
            g_sdlOutputOpen = true;
        } else {
            Log::Warning("[Audio] No sound output (" + failure + "): running silent");
        }
    }
    // Headless and silent devices are registered too, so Current and Find return them like the
    // others.
    AliveDevices().push_back(this);
}

AudioDevice::~AudioDevice() {
    if (backend_) {
        // Unhooking comes first: the callback uses this device and its scratch buffer, which must
        // outlive its last run.
        Mix_HookMusic(nullptr, nullptr);  // waits for a running callback to end
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_sdlOutputOpen = false;
    }
    auto& alive = AliveDevices();
    alive.erase(std::remove(alive.begin(), alive.end(), this), alive.end());
}

AudioDevice* AudioDevice::Current() {
    auto& alive = AliveDevices();
    // The most recently built device wins; when it is destroyed, the one before it becomes current
    // again.
    return alive.empty() ? nullptr : alive.back();
}

AudioDevice* AudioDevice::Find(uint64_t id) {
    for (AudioDevice* d : AliveDevices())
        if (d->id_ == id) return d;
    return nullptr;
}

// Counts slots held by a handle, including paused voices and finished ones not yet released.
int AudioDevice::activeVoiceCount() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const Voice& v : voices_) n += v.inUse ? 1 : 0;
    return n;
}

void AudioDevice::SetCategoryMuted(AudioCategory category, bool muted) {
    std::lock_guard lock(mutex_);
    muted_[static_cast<size_t>(category)] = muted;
}

bool AudioDevice::IsCategoryMuted(AudioCategory category) const {
    std::lock_guard lock(mutex_);
    return muted_[static_cast<size_t>(category)];
}

void AudioDevice::SetCategoryVolume(AudioCategory category, float volume) {
    std::lock_guard lock(mutex_);
    categoryVolume_[static_cast<size_t>(category)] = std::clamp(volume, 0.0f, 1.0f);
}

float AudioDevice::CategoryVolume(AudioCategory category) const {
    std::lock_guard lock(mutex_);
    return categoryVolume_[static_cast<size_t>(category)];
}

void AudioDevice::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioDevice::masterVolume() const {
    std::lock_guard lock(mutex_);
    return masterVolume_;
}

// Called with the mutex held. Panning only turns down the far side: pan 0.5 gives left 0.5 g and
// right 1.0 g, while the centre leaves both at g.
void AudioDevice::TargetGains(const Voice& v, float& left, float& right) const {
    const size_t c = static_cast<size_t>(v.params.category);
    const float g =
        muted_[c] ? 0.0f : std::max(0.0f, v.params.volume) * categoryVolume_[c] * masterVolume_;
    const float pan = std::clamp(v.params.pan, -1.0f, 1.0f);
    left = g * (pan > 0 ? 1.0f - pan : 1.0f);
    right = g * (pan < 0 ? 1.0f + pan : 1.0f);
}

void AudioDevice::SetLimiter(bool on) {
    std::lock_guard lock(mutex_);
    limiterOn_ = on;
    // Drops any turn-down still in effect; the statistics keep their values.
    limiterGain_ = 1.0f;
}

bool AudioDevice::limiterOn() const {
    std::lock_guard lock(mutex_);
    return limiterOn_;
}

uint64_t AudioDevice::limitedFrames() const {
    std::lock_guard lock(mutex_);
    return limitedFrames_;
}

float AudioDevice::deepestLimiterGain() const {
    std::lock_guard lock(mutex_);
    return deepestLimiterGain_;
}

// Called with the mutex held. One gain serves both channels, taken from the louder, so limiting
// does not shift the stereo balance.
void AudioDevice::Limit(float* out, size_t frames) {
    // The gain follows the loudest sample down at once and recovers exponentially.
    static const float release =
        1.0f -
        std::exp(-1.0f / (kLimiterReleaseSeconds * static_cast<float>(AudioClip::kSampleRate)));
    float g = limiterGain_;
    for (size_t i = 0; i < frames; ++i) {
        float& l = out[i * 2];
        float& r = out[i * 2 + 1];
        const float peak = std::max(std::fabs(l), std::fabs(r));
        // Recovery closes a fixed fraction of the distance to 1 per frame, and comes before the
        // peak test so that the gain used still respects the ceiling.
        g += (1.0f - g) * release;
        if (peak * g > kLimiterCeiling) g = kLimiterCeiling / peak;
        // Counted while the turn-down is more than a fifth of a decibel.
        if (g < 0.977f) {
            ++limitedFrames_;
            deepestLimiterGain_ = std::min(deepestLimiterGain_, g);
        }
        l *= g;
        r *= g;
    }
    // Carried into the next block, so recovery continues smoothly across block borders.
    limiterGain_ = g;
}

void AudioDevice::Render(float* out, size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard lock(mutex_);
    renderedFrames_ += frames;
    for (Voice& v : voices_) {
        // A paused voice keeps its position and gains. An acquired voice has no clip until Start
        // and is passed over.
        if (!v.inUse || v.finished || v.params.paused || !v.clip) continue;
        const AudioClip& clip = *v.clip;
        const size_t clipFrames = clip.frameCount();
        // Without frames there is nothing to read, and the loop wrap would divide by zero.
        if (clipFrames == 0) {
            v.finished = true;
            continue;
        }
        float targetL = 0, targetR = 0;
        TargetGains(v, targetL, targetR);
        // Clip frames advanced per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output
        // moves 0.5.
        const double step =
            std::max(0.0f, v.params.pitch) * static_cast<double>(clip.sampleRate()) / sampleRate();
        // Gains slide to their targets across the block, so a volume or pan change does not click.
        const float stepL = (targetL - v.gainL) / static_cast<float>(frames);
        const float stepR = (targetR - v.gainR) / static_cast<float>(frames);
        float gl = v.gainL, gr = v.gainR;
        const double end = static_cast<double>(clipFrames);
        for (size_t i = 0; i < frames; ++i) {
            gl += stepL;
            gr += stepR;
            // The position is fractional and the sample is interpolated: 2.25 gives frame 2 plus a
            // quarter of the way to frame 3.
            const size_t i0 = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(i0));
            size_t i1 = i0 + 1;
            const bool wraps = i1 >= clipFrames;
            if (wraps) i1 = 0;
            for (int ch = 0; ch < 2; ++ch) {
                const float a = clip.Sample(i0, ch);
                // Past the last frame a loop blends into its first frame, while a one-shot blends
                // into silence.
                const float b = wraps && !v.params.loop ? 0.0f : clip.Sample(i1, ch);
                const float s = a + (b - a) * frac;
                out[i * 2 + static_cast<size_t>(ch)] += s * (ch == 0 ? gl : gr);
            }
            v.position += step;
            if (v.position >= end) {
                if (v.params.loop) {
                    // A step can exceed a short clip's length, so one subtraction would not do:
                    // with 10 frames, 34.5 wraps to 4.5.
                    v.position = std::fmod(v.position, end);
                } else {
                    // The slot stays in use until it is released or stolen.
                    v.finished = true;
                    break;
                }
            }
        }
        // Stores the exact targets, so rounding in the ramp does not build up.
        v.gainL = targetL;
        v.gainR = targetR;
    }
    if (limiterOn_) Limit(out, frames);
}

uint64_t AudioDevice::renderedFrames() const {
    std::lock_guard lock(mutex_);
    return renderedFrames_;
}

// Expects the mutex to be held. The generation rejects handles whose slot was released or stolen
// since.
bool AudioDevice::Valid(const VoiceHandle& voice) const {
    return voice.device == id_ && voice.index >= 0 &&
           static_cast<size_t>(voice.index) < voices_.size() &&
           voices_[static_cast<size_t>(voice.index)].inUse &&
           voices_[static_cast<size_t>(voice.index)].generation == voice.generation;
}

// Takes the first free slot, else may steal one. A larger number means less important: the victim
// has the largest number not below the newcomer's, and among equals the oldest start. With voices
// at 10, 50 and 50, a newcomer at 50 takes the older 50, and one at 5 does too.
VoiceHandle AudioDevice::Acquire(int priority, bool steal) {
    std::lock_guard lock(mutex_);
    int chosen = -1;
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i].inUse) {
            chosen = static_cast<int>(i);
            break;
        }
    }
    if (chosen < 0 && steal) {
        for (size_t i = 0; i < voices_.size(); ++i) {
            const Voice& v = voices_[i];
            if (v.priority < priority) continue;  // more important than the newcomer
            if (chosen < 0) {
                chosen = static_cast<int>(i);
                continue;
            }
            const Voice& best = voices_[static_cast<size_t>(chosen)];
            if (v.priority > best.priority ||
                (v.priority == best.priority && v.startSerial < best.startSerial))
                chosen = static_cast<int>(i);
        }
    }
    if (chosen < 0) return {};
    Voice& v = voices_[static_cast<size_t>(chosen)];
    // Makes the previous holder's handle stale, so its later calls do nothing.
    ++v.generation;
    v.inUse = true;
    v.finished = false;
    v.clip = nullptr;
    v.position = 0.0;
    v.priority = priority;
    v.startSerial = ++serial_;
    return {id_, chosen, v.generation};
}

bool AudioDevice::Owns(const VoiceHandle& voice) const {
    std::lock_guard lock(mutex_);
    return Valid(voice);
}

void AudioDevice::Start(const VoiceHandle& voice, const AudioClip* clip, double seconds,
                        const VoiceParams& params) {
    std::lock_guard lock(mutex_);
    if (!Valid(voice)) return;
    Voice& v = voices_[static_cast<size_t>(voice.index)];
    // The voice keeps a plain pointer and does not own the clip, which must stay alive while the
    // voice may play it.
    v.clip = clip;
    v.params = params;
    v.finished = false;
    // Seconds become clip frames at the clip's own rate: 0.5 s at 44100 Hz is frame 22050.
    // Negative times start at 0.
    v.position = clip ? std::max(0.0, seconds) * clip->sampleRate() : 0.0;
    v.startSerial = ++serial_;
    // A sound starts at its level at once: ramping up would blunt its attack.
    TargetGains(v, v.gainL, v.gainR);
}

void AudioDevice::Update(const VoiceHandle& voice, const VoiceParams& params) {
    std::lock_guard lock(mutex_);
    if (!Valid(voice)) return;
    // Position and current gains stay as they are; the next Render ramps to the new levels.
    voices_[static_cast<size_t>(voice.index)].params = params;
}

void AudioDevice::Release(const VoiceHandle& voice) {
    std::lock_guard lock(mutex_);
    if (!Valid(voice)) return;
    Voice& v = voices_[static_cast<size_t>(voice.index)];
    v.inUse = false;
    // Render holds the same mutex, so once this returns the mixer no longer reads the clip through
    // this voice.
    v.clip = nullptr;
    ++v.generation;
}

}  // namespace engine
