// Sound synthesis: determinism, the shape of what comes out, and damaged records.
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "audio_test_util.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using namespace audiotest;

// Renders sounds from inline JSON records and from fixture files, then judges the samples by
// loudness, peak and zero crossings instead of comparing them with stored audio. Inline records go
// straight through the parser and the renderer, while fixtures go through the Resources cache, so
// they also cover loading. The last tests turn to note names and to damaged files, which must give
// no clip and one log line.
nlohmann::json Record(const char* text) {
    return nlohmann::json::parse(text);
}

// A record that does not parse is reported as a failure and gives an empty buffer. Rms and
// CrossingRate return 0 for that, so the calling test can run on.
std::vector<float> Render(const nlohmann::json& j) {
    std::string error;
    auto record = synth::ParseSynthRecord(j, error);
    EXPECT_TRUE(record) << error;
    return record ? synth::RenderSynth(*record, kRate) : std::vector<float>{};
}

TEST(Synth, SameRecordSameSamplesAndTheSeedOnlyMovesTheNoise) {
    auto a = Fixture("punch");
    // Empties the cache while a still holds the first clip. As that clip stays alive, the second
    // cannot reuse its address, and the pointer check below is meaningful.
    Resources::Instance().UnloadAll();
    auto b = Fixture("punch");
    ASSERT_TRUE(a && b);
    ASSERT_NE(a.get(), b.get()) << "the second clip was rendered again, not taken from the cache";
    ASSERT_EQ(a->samples().size(), b->samples().size());
    // Compares bytes, which is stricter than comparing floats: even 0.0 and -0.0 would count as
    // different.
    EXPECT_EQ(0, std::memcmp(a->samples().data(), b->samples().data(),
                             a->samples().size() * sizeof(float)));

    auto noisy = Record(R"({"duration": 0.1, "seed": 1, "layers": [{"wave": "noise"}]})");
    auto tone =
        Record(R"({"duration": 0.1, "seed": 1, "layers": [{"wave": "saw", "frequency": 200}]})");
    const auto n1 = Render(noisy);
    const auto t1 = Render(tone);
    // Only the seed changes between the two renders, so any difference comes from the noise
    // generator. The saw wave draws nothing from it and must stay equal.
    noisy["seed"] = 2;
    tone["seed"] = 2;
    EXPECT_NE(n1, Render(noisy));
    EXPECT_EQ(t1, Render(tone));
}

TEST(Synth, ClipHasItsDurationPeakInRangeAndTheEnvelopeShape) {
    auto tone = Fixture("tone");  // attack 0.1 s, hold, release over the last 0.2 s of 0.5 s
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->channels(), 1);
    EXPECT_EQ(tone->frameCount(), static_cast<size_t>(0.5 * kRate));
    EXPECT_NEAR(tone->length(), 0.5f, 1e-4f);
    const auto& s = tone->samples();
    EXPECT_LE(Peak(s), 1.0f);
    EXPECT_NEAR(Peak(s), 0.8f, 0.01f) << "the record's gain";
    // Linear attack: the first 20 ms are far quieter than the held part.
    EXPECT_LT(Rms(s, 0.0, 0.02), 0.2 * Rms(s, 0.15, 0.3));
    // The release falls: its second half is quieter than its first, and the clip ends silent.
    EXPECT_LT(Rms(s, 0.4, 0.5), 0.6 * Rms(s, 0.3, 0.4));
    EXPECT_LT(std::fabs(s.back()), 1e-3f);
    // The 0.15 s window holds about 66 crossings, and one more or less moves the rate by 6.7 Hz,
    // so the tolerance allows for two.
    EXPECT_NEAR(CrossingRate(s, 0.15, 0.3), 440.0, 15.0);

    auto punch = Fixture("punch");
    ASSERT_TRUE(punch);
    EXPECT_LE(Peak(punch->samples()), 1.0f);
    EXPECT_GT(Rms(punch->samples(), 0.0, 0.05), 5 * Rms(punch->samples(), 0.2, 0.25));
    EXPECT_EQ(Rms(punch->samples(), 0.26, 0.3), 0.0) << "both layers ended before the clip";
}

TEST(Synth, PitchSlideVibratoAndFilterDoWhatTheySay) {
    const auto slide = Render(Record(
        R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 200, "frequencyEnd": 800}]})"));
    // The slide is even in pitch, not in hertz: the frequency at time t is 200 * 4^t. The middle
    // of the first window gives about 214 Hz and that of the last about 746 Hz, where a straight
    // line would give 230 and 770.
    EXPECT_NEAR(CrossingRate(slide, 0.0, 0.1), 200 * std::pow(4.0, 0.05), 25);
    EXPECT_NEAR(CrossingRate(slide, 0.9, 1.0), 200 * std::pow(4.0, 0.95), 40);

    // The first difference weighs each harmonic by its frequency: its level relative to the
    // signal's tells how much of the signal is high. A low-pass well below the square's third
    // harmonic leaves nearly a sine.
    auto roughness = [](const std::vector<float>& s) {
        double d = 0;
        for (size_t i = 1; i < s.size(); ++i) d += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
        // Dividing by the signal's own level cancels loudness, so a filter that only made the
        // sound quieter would not lower the result. The range of 0 to 1 s is cut to the buffer's
        // end, so it covers the whole clip.
        return std::sqrt(d / static_cast<double>(s.size())) / Rms(s, 0, 1);
    };
    const auto raw = Render(Record(
        R"({"duration": 0.5, "layers": [{"wave": "square", "frequency": 220, "gain": 0.5}]})"));
    const auto low = Render(Record(
        R"({"duration": 0.5, "layers": [{"wave": "square", "frequency": 220, "gain": 0.5,
             "filter": {"type": "lowpass", "cutoff": 300}}]})"));
    const auto high = Render(Record(
        R"({"duration": 0.5, "layers": [{"wave": "square", "frequency": 220, "gain": 0.5,
             "filter": {"type": "highpass", "cutoff": 3000}}]})"));
    EXPECT_LT(roughness(low), 0.3 * roughness(raw));
    // The high-pass is judged by level: its cutoff is far above the 220 Hz fundamental, which
    // carries about four fifths of a square wave's power.
    EXPECT_LT(Rms(high, 0.1, 0.4), 0.5 * Rms(raw, 0.1, 0.4));

    const auto vibrato = Render(Record(
        R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 500,
             "vibrato": {"rate": 2, "depth": 2}}]})"));
    // A 2 Hz vibrato of 2 semitones: a quarter period in, the pitch is up, three quarters in,
    // down.
    EXPECT_GT(CrossingRate(vibrato, 0.08, 0.17), 540);
    // Two semitones either way from 500 Hz reach about 561 and 445 Hz. The windows surround the
    // extremes at 0.125 s and 0.375 s, and the limits of 540 and 460 allow for averaging across
    // them.
    EXPECT_LT(CrossingRate(vibrato, 0.33, 0.42), 460);
}

TEST(Synth, LoopingRecordRunsItsEndIntoItsStart) {
    auto loop = Fixture("hum_loop");
    ASSERT_TRUE(loop);
    const auto& s = loop->samples();
    ASSERT_EQ(s.size(), static_cast<size_t>(0.4 * kRate));
    // Across the wrap the step is as small as anywhere inside the clip.
    double typical = 0;
    // Despite the variable's name this finds the largest step between neighbouring samples, which
    // is the limit for the jump from the last sample back to the first.
    for (size_t i = 1; i < s.size(); ++i)
        typical = std::max<double>(typical, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), typical);
    EXPECT_GT(Rms(s, 0.0, 0.02), 0.5 * Rms(s, 0.1, 0.3)) << "no fade in at the loop point";
    EXPECT_GT(Rms(s, 0.38, 0.4), 0.5 * Rms(s, 0.1, 0.3)) << "no fade out at the loop point";
}

TEST(Synth, NoteNames) {
    // Equal temperament from A4 = 440 Hz: C4 is nine semitones lower, 440 * 2^(-9/12) = 261.626.
    // The octave number changes at C, so B-1 lies just below C0, and C# and Db are the same pitch.
    struct Case {
        const char* name;
        float hz;
    } cases[] = {{"A4", 440.0f},    {"A3", 220.0f},   {"C4", 261.626f}, {"C#4", 277.183f},
                 {"Db4", 277.183f}, {"B-1", 15.434f}, {"G#2", 103.826f}};
    for (const Case& c : cases) {
        auto f = synth::NoteFrequency(c.name);
        ASSERT_TRUE(f) << c.name;
        EXPECT_NEAR(*f, c.hz, 0.01f) << c.name;
    }
    // Refused are an empty name, a missing octave, an unknown or lower-case letter, a second
    // octave digit and trailing text.
    for (const char* bad : {"", "A", "H4", "A#", "a4", "A44", "C4x"})
        EXPECT_FALSE(synth::NoteFrequency(bad)) << bad;
}

TEST(Synth, DamagedDescriptionIsNoneWithOneLogLine) {
    struct Case {
        const char* path;
        const char* names;  // what the line must point at
    } cases[] = {
        {"damaged/truncated", "is not valid JSON"},
        {"damaged/bad_wave", "layers[0]: 'wave' must be one of"},
        {"damaged/typo_key", "layers[0].envelope: 'atack' is not a known key"},
        {"damaged/negative_duration", "'duration' must be a number"},
        {"damaged/no_layers", "'layers' must be an array"},
        {"damaged/string_number", "layers[0]: 'frequency' must be a number"},
        {"damaged/wrong_type", "is not a SoundSynth"},
        {"damaged/bad_note", "patterns.p.k: step 4 'H4'"},
        {"damaged/short_row", "patterns.p.k: has 3 steps, the pattern has 4"},
        {"damaged/unknown_pattern", "song[1]: names no pattern"},
        {"damaged/unknown_instrument", "tracks[0]: 'instrument' names no instrument"},
    };
    for (const Case& c : cases) {
        // The root belongs to the shared Resources instance and other tests may have moved it, so
        // it is set again before the load.
        UseFixtures();
        LogCapture log;
        EXPECT_EQ(Resources::Instance().Load<AudioClip>(c.path), nullptr) << c.path;
        EXPECT_TRUE(log.Contains(c.names)) << c.path << ": " << log.text();
        // The line must also carry the resource path, since the position inside the record alone
        // would not tell which file is damaged.
        EXPECT_TRUE(log.Contains(c.path)) << log.text();
        // Exactly one newline: a damaged file must not set off follow-up messages.
        EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
    }
}

}  // namespace
}  // namespace engine
