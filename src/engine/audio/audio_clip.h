#pragma once
// A sound in memory: float PCM, mono or interleaved stereo, at kSampleRate.
//
// Clips are data assets: `Resources::Instance().Load<AudioClip>("Audio/Sfx/hit_heavy")` reads a
// synth record ("$type": "SoundSynth") or a score ("$type": "MusicScore") and synthesises the
// samples once; the resource cache shares the clip after that. A damaged record is none with one
// log line naming the asset and the problem. Clips are immutable once made, so sources on any
// thread may read them.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AudioClip {
  public:
    static constexpr int kSampleRate = 44100;

    // `samples` holds `channels` (1 or 2) interleaved values per frame.
    AudioClip(std::vector<float> samples, int channels, int sampleRate = kSampleRate,
              std::string name = {});

    static std::shared_ptr<AudioClip> FromJson(const nlohmann::json& json, std::string_view path);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    size_t frameCount() const { return samples_.size() / static_cast<size_t>(channels_); }
    // Seconds at normal pitch.
    float length() const {
        return static_cast<float>(static_cast<double>(frameCount()) / sampleRate_);
    }
    const std::vector<float>& samples() const { return samples_; }
    // Sample of `channel` at `frame` (a mono clip gives its one channel for both).
    float Sample(size_t frame, int channel) const {
        return samples_[frame * static_cast<size_t>(channels_) +
                        (channels_ == 1 ? 0 : static_cast<size_t>(channel))];
    }

  private:
    std::vector<float> samples_;
    int channels_;
    int sampleRate_;
    std::string name_;
};

}  // namespace engine
