#pragma once
// Measuring helpers and fixture loading for the audio tests.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/resources/resources.h"

namespace audiotest {

inline constexpr int kRate = engine::AudioClip::kSampleRate;

// RMS of samples [begin, end) of a mono buffer (seconds).
inline double Rms(const std::vector<float>& s, double begin, double end, int channels = 1) {
    const size_t b = static_cast<size_t>(begin * kRate) * channels;
    const size_t e = std::min(s.size(), static_cast<size_t>(end * kRate) * channels);
    if (e <= b) return 0.0;
    double sum = 0;
    for (size_t i = b; i < e; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(e - b));
}

inline float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

// Rising zero crossings per second in [begin, end): a mono signal's pitch.
inline double CrossingRate(const std::vector<float>& s, double begin, double end) {
    const size_t b = static_cast<size_t>(begin * kRate);
    const size_t e = std::min(s.size(), static_cast<size_t>(end * kRate));
    int n = 0;
    for (size_t i = b + 1; i < e; ++i) n += (s[i - 1] < 0 && s[i] >= 0) ? 1 : 0;
    return n / (end - begin);
}

inline void UseFixtures() {
    engine::Resources::Instance().SetRoot(AURADUEL_TEST_FIXTURES "/audio");
}

inline std::shared_ptr<const engine::AudioClip> Fixture(const std::string& path) {
    UseFixtures();
    return engine::Resources::Instance().Load<engine::AudioClip>(path);
}

// A mono clip of `seconds` of constant value `level` (easy to follow through the mixer).
inline std::shared_ptr<const engine::AudioClip> Constant(float seconds, float level = 0.5f) {
    return std::make_shared<engine::AudioClip>(
        std::vector<float>(static_cast<size_t>(seconds * kRate), level), 1);
}

}  // namespace audiotest
