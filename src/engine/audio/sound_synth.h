#pragma once
// The sound synthesiser: a short parameter record ("$type": "SoundSynth") turned into mono PCM.
//
// A record is a list of layers mixed together; each layer is one oscillator (sine, square, saw,
// triangle or noise) with its own start, length, pitch slide, vibrato, noise mix, unison
// detune, tremolo, drive, ADSR envelope and state-variable filter. docs/audio.md describes every
// key with examples.
//
// Rendering is deterministic: the same record gives the same samples on every run. Noise comes
// from a generator seeded by the record's "seed" and owned by the render call, never from the
// game's random source, so loading a sound cannot shift the battle's random draws.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine::synth {

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterType { None, LowPass, HighPass, BandPass };
enum class Slide { Exponential, Linear };

struct Envelope {
    float attack = 0.005f;  // seconds from 0 to full level
    float decay = 0.0f;     // seconds from full level down to `sustain`
    float sustain = 1.0f;   // level held until the release
    float release = 0.05f;  // seconds down to 0, ending at the layer's end
    float curve = 2.0f;     // exponent of the decay and release (1 linear, >1 falls faster first)
};

struct Filter {
    FilterType type = FilterType::None;
    float cutoff = 1000.0f;   // Hz at the layer's start
    float cutoffEnd = -1.0f;  // Hz at the layer's end (exponential sweep); < 0: no sweep
    float resonance = 0.0f;   // 0 (none) .. 0.95 (ringing)
};

struct Layer {
    Wave wave = Wave::Sine;
    float start = 0.0f;          // seconds into the clip
    float length = -1.0f;        // seconds; < 0: to the end of the clip
    float frequency = 440.0f;    // Hz
    float frequencyEnd = -1.0f;  // Hz reached after `slideTime`; < 0: no slide
    float slideTime = -1.0f;     // seconds; < 0: the whole layer
    Slide slide = Slide::Exponential;
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // semitones
    float vibratoDelay = 0.0f;  // seconds before the vibrato fades in
    float tremoloRate = 0.0f;   // Hz
    float tremoloDepth = 0.0f;  // 0..1 of the level
    float duty = 0.5f;          // square wave's high fraction
    float noise = 0.0f;         // 0..1: white noise mixed into the tone
    float sampleHold = 0.0f;    // noise wave: Hz of a sample-and-hold (crunchy); 0: white
    int unison = 1;             // oscillators stacked
    float detune = 0.0f;        // cents between the outermost unison voices
    float drive = 0.0f;         // soft saturation amount (0 clean)
    float gain = 1.0f;
    Envelope envelope;
    Filter filter;
};

struct SynthRecord {
    float duration = 0.5f;  // seconds
    float gain = 1.0f;
    uint64_t seed = 1;
    // Made to loop: the tail past `duration` (`crossfade` seconds of it) is blended into the
    // start, so the end runs into the beginning without a click.
    bool loop = false;
    float crossfade = 0.05f;
    std::vector<Layer> layers;
};

// Limits that keep a damaged record from asking for absurd amounts of memory.
inline constexpr float kMaxSynthSeconds = 30.0f;
inline constexpr size_t kMaxLayers = 32;

// Parses a record. `extraKeys` are top-level keys the caller reads itself (a score's
// instruments add "pitched", "tail" and "baseNote"); keys starting with '$' are notes for
// authors. Returns none and describes the first problem in `error` ("layers[1].envelope:
// 'attack' must be a number >= 0") when the record is damaged; unknown keys count as damage, so
// a typo is caught at load rather than heard as a default. A score's pitched instruments take
// their length from each note and need no "duration" (`requireDuration` false).
std::optional<SynthRecord> ParseSynthRecord(const nlohmann::json& json, std::string& error,
                                            const std::vector<std::string_view>& extraKeys = {},
                                            bool requireDuration = true);

// Renders the record at `sampleRate` into mono samples in [-1, 1]. `frequencyScale` multiplies
// every layer's pitch (a score's notes) and `durationOverride` (> 0) replaces the duration,
// stretching layers that run to the end.
std::vector<float> RenderSynth(const SynthRecord& record, int sampleRate,
                               float frequencyScale = 1.0f, float durationOverride = -1.0f);

// A note name ("A4", "C#3", "Bb2", "C-1") as a frequency in Hz (A4 = 440), or none.
std::optional<float> NoteFrequency(std::string_view name);

}  // namespace engine::synth
