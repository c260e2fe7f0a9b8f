#pragma once
// Music as a step-sequencer score ("$type": "MusicScore"), rendered to a stereo clip at load.
//
// A score has a tempo, a number of steps per beat, instruments (synth records, see
// sound_synth.h), tracks (an instrument with a volume and a pan), named patterns (one row of
// steps per track) and a song order of patterns. A looping song wraps the notes that ring past
// its end around to its start, so the loop point is seamless. docs/audio.md has the format.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/sound_synth.h"

namespace engine::music {

struct Instrument {
    std::string name;
    synth::SynthRecord synth;
    // Pitched instruments play the notes written for them, lasting as long as the note is held
    // plus `tail` seconds of release; unpitched ones (drums) play their record as it is.
    bool pitched = false;
    float tail = 0.15f;
    float baseFrequency = 0.0f;  // the pitch the record is written at (its first layer's)
};

struct Note {
    int step = 0;         // within the pattern
    int length = 1;       // steps held
    float frequency = 0;  // Hz; 0: the instrument's own pitch
    float velocity = 1;
};

struct Track {
    std::string name;
    int instrument = 0;
    float volume = 1.0f;
    float pan = 0.0f;  // -1 left .. 1 right
};

struct Pattern {
    std::string name;
    int steps = 16;
    std::vector<std::vector<Note>> tracks;  // notes per track, by track index
};

struct MusicScore {
    float tempo = 120.0f;  // beats per minute
    int stepsPerBeat = 4;
    float gain = 1.0f;
    bool loop = true;
    std::vector<Instrument> instruments;
    std::vector<Track> tracks;
    std::vector<Pattern> patterns;
    std::vector<int> song;  // pattern indices in playing order

    double StepSeconds() const { return 60.0 / (static_cast<double>(tempo) * stepsPerBeat); }
    int TotalSteps() const;
    // The song's length: its steps at the tempo (a looping song's clip is exactly this long).
    double LengthSeconds() const { return TotalSteps() * StepSeconds(); }
};

inline constexpr double kMaxMusicSeconds = 600.0;

// Parses a score; none with the first problem in `error` when it is damaged.
std::optional<MusicScore> ParseMusicScore(const nlohmann::json& json, std::string& error);

// Renders the score at `sampleRate` into interleaved stereo samples in [-1, 1].
std::vector<float> RenderMusic(const MusicScore& score, int sampleRate);

}  // namespace engine::music
