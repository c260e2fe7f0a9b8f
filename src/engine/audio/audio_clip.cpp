/*
 * Turns a parsed JSON asset into PCM held in memory. An object whose "$type" is "MusicScore" is
 * parsed and rendered as stereo music; everything else goes down the synth path, is type-checked
 * there and renders to mono. Both paths parse first and render only a valid record, so a parse
 * failure logs one line and yields null.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/audio/music_score.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace engine {

AudioClip::AudioClip(std::vector<float> samples, int channels, int sampleRate, std::string name)
    : samples_(std::move(samples)),
      channels_(std::clamp(channels, 1, 2)),
      sampleRate_(std::max(1, sampleRate)),
      name_(std::move(name)) {
    // Drops a trailing partial frame, so the frame count times the channels equals the sample
    // count: 7 stereo values become 6, or 3 frames.
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
}

std::shared_ptr<AudioClip> AudioClip::FromJson(const nlohmann::json& json, std::string_view path) {
    const auto type = json.is_object() ? json.find("$type") : json.end();
    // The object test comes first so that the iterator is dereferenced only for an object that has
    // the key.
    const bool isScore = json.is_object() && type != json.end() && *type == "MusicScore";
    if (!isScore) {
        // Anything that is neither kind gets the resources' usual "not a SoundSynth" line.
        if (!Resources::CheckAssetType(json, "SoundSynth", path)) return nullptr;
        std::string error;
        auto record = synth::ParseSynthRecord(json, error);
        if (!record) {
            Log::Error("[Audio] Sound '" + std::string(path) + "' is damaged: " + error);
            return nullptr;
        }
        return std::make_shared<AudioClip>(synth::RenderSynth(*record, kSampleRate), 1, kSampleRate,
                                           std::string(path));
    }
    std::string error;
    auto score = music::ParseMusicScore(json, error);
    if (!score) {
        Log::Error("[Audio] Music '" + std::string(path) + "' is damaged: " + error);
        return nullptr;
    }
    return std::make_shared<AudioClip>(music::RenderMusic(*score, kSampleRate), 2, kSampleRate,
                                       std::string(path));
}

}  // namespace engine
