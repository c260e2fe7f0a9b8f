/*
 * Turns a JSON score into indexed tables and mixes them into one interleaved stereo buffer.
 * Parsing goes instruments, tracks, patterns, song, because each stage resolves names against the
 * one before: tracks name instruments, pattern rows are keyed by track name, and the song lists
 * patterns. The stages share one error string and parsing ends at the first problem. RenderMusic
 * then walks the song by those indices without checking them, so it relies on a score as the
 * parser builds it.
 */
#include "engine/audio/music_score.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <numbers>
#include <sstream>
#include <tuple>

#include "engine/audio/json_fields.h"

namespace engine::music {

namespace {

using audio_detail::Fields;

// An instrument is a synth record with three extra keys in the same object. Those are read here
// and named to the synth parser, which reads the rest; that is why this reader does no unknown-key
// check of its own.
bool ParseInstrument(const std::string& name, const nlohmann::json& j, std::string& error,
                     Instrument& out) {
    const std::string context = "instruments." + name;
    out.name = name;
    Fields f(j, context, error);
    if (!f.ok()) return false;
    f.Bool("pitched", out.pitched);
    f.Number("tail", out.tail, 0, 10);
    std::string baseNote;
    const bool hasBase = f.String("baseNote", baseNote);
    if (!f.ok()) return false;
    std::string synthError;
    // An unpitched instrument is rendered for the record's own duration, so it must have one; a
    // pitched one gets its duration from each note.
    auto record = synth::ParseSynthRecord(j, synthError, {"pitched", "tail", "baseNote"},
                                          /*requireDuration=*/!out.pitched);
    if (!record) {
        // A synth message that opens with a quoted key is joined by ": ", one that opens with a
        // path by ".", so that the path continues that of the instrument.
        error = context + (synthError.empty() || synthError[0] == '\'' ? ": " : ".") + synthError;
        return false;
    }
    out.synth = std::move(*record);
    // The pitch at which the record plays unscaled: the first layer's frequency unless 'baseNote'
    // overrides it. RenderMusic divides note frequencies by it, so with a base of 220 Hz a 440 Hz
    // note gets scale 2.
    out.baseFrequency = out.synth.layers.front().frequency;
    if (hasBase) {
        auto f0 = synth::NoteFrequency(baseNote);
        if (!f0) {
            error = context + ": 'baseNote' is not a note name (found '" + baseNote + "')";
            return false;
        }
        out.baseFrequency = *f0;
    }
    return true;
}

// One row of a pattern: whitespace-separated tokens, one per step ('|' marks bars and is skipped).
bool ParseRow(const std::string& row, const std::string& context, int& steps, std::string& error,
              std::vector<Note>& notes) {
    std::istringstream in(row);
    std::string token;
    int step = 0;
    // Indices, not pointers, because `notes` may reallocate as it grows. The list starts empty for
    // each row, so a '-' at the start of a row or after '.' takes up a step but extends nothing; a
    // note cannot be held over from the previous pattern.
    std::vector<size_t> lastChord;  // the notes a '-' extends
    while (in >> token) {
        if (token == "|") continue;
        if (token == ".") {
            lastChord.clear();
        } else if (token == "-") {
            for (size_t i : lastChord) ++notes[i].length;
        } else {
            lastChord.clear();
            size_t begin = 0;
            // For "C4+E4" `begin` goes 0, 3, 6 and the loop ends past size 5. The test is <= so
            // that a trailing '+' yields an empty part that is checked like the others instead of
            // being dropped.
            while (begin <= token.size()) {
                size_t end = token.find('+', begin);
                if (end == std::string::npos) end = token.size();
                const std::string part = token.substr(begin, end - begin);
                Note note;
                note.step = step;
                if (part == "x") {
                    note.velocity = 0.7f;
                } else if (part == "X") {
                    note.velocity = 1.0f;
                } else if (auto f = synth::NoteFrequency(part)) {
                    note.frequency = *f;
                } else {
                    error = context + ": step " + std::to_string(step + 1) + " '" + token +
                            "' is not '.', '-', 'x', 'X' or notes like 'C4' or 'C4+E4+G4'";
                    return false;
                }
                lastChord.push_back(notes.size());
                notes.push_back(note);
                begin = end + 1;
            }
        }
        // Reached for notes, rests and holds alike, but not for '|', so bar marks do not shift the
        // timing.
        ++step;
    }
    if (steps < 0) steps = step;
    if (step != steps) {
        error = context + ": has " + std::to_string(step) + " steps, the pattern has " +
                std::to_string(steps);
        return false;
    }
    return true;
}

}  // namespace

// A pattern counts once for each time the song lists it: 16 and 8 step patterns played as 0, 1, 0
// give 40.
int MusicScore::TotalSteps() const {
    int total = 0;
    for (int p : song) total += patterns[static_cast<size_t>(p)].steps;
    return total;
}

std::optional<MusicScore> ParseMusicScore(const nlohmann::json& json, std::string& error) {
    error.clear();
    MusicScore score;
    Fields f(json, "", error);
    if (!f.ok()) return std::nullopt;
    f.Allow("$type");
    // Number returns false for a bad value as well as an absent one; the ok() test keeps "is
    // missing" for the absent case.
    if (!f.Number("tempo", score.tempo, 20, 400) && f.ok()) f.Fail("tempo", "is missing (bpm)");
    int64_t spb = score.stepsPerBeat;
    if (f.Integer("stepsPerBeat", spb, 1, 16)) score.stepsPerBeat = static_cast<int>(spb);
    f.Number("gain", score.gain, 0, 8);
    f.Bool("loop", score.loop);
    const nlohmann::json* instruments = f.Get("instruments");
    const nlohmann::json* tracks = f.Get("tracks");
    const nlohmann::json* patterns = f.Get("patterns");
    const nlohmann::json* song = f.Get("song");
    // Has to follow the reads above, including the four Get calls, since a key becomes known only
    // by being asked for.
    f.CheckUnknown();
    if (!f.ok()) return std::nullopt;

    if (!instruments || !instruments->is_object() || instruments->empty()) {
        error = "'instruments' must be an object of named synth records";
        return std::nullopt;
    }
    for (auto it = instruments->begin(); it != instruments->end(); ++it) {
        Instrument inst;
        if (!ParseInstrument(it.key(), it.value(), error, inst)) return std::nullopt;
        score.instruments.push_back(std::move(inst));
    }
    auto instrumentIndex = [&](const std::string& name) -> int {
        for (size_t i = 0; i < score.instruments.size(); ++i)
            if (score.instruments[i].name == name) return static_cast<int>(i);
        return -1;
    };

    if (!tracks || !tracks->is_array() || tracks->empty()) {
        error = "'tracks' must be an array of {name, instrument, volume, pan}";
        return std::nullopt;
    }
    for (size_t i = 0; i < tracks->size(); ++i) {
        Track track;
        Fields t((*tracks)[i], "tracks[" + std::to_string(i) + "]", error);
        std::string instrument;
        if (!t.String("name", track.name) && t.ok()) t.Fail("name", "is missing");
        if (!t.String("instrument", instrument) && t.ok()) t.Fail("instrument", "is missing");
        t.Number("volume", track.volume, 0, 4);
        t.Number("pan", track.pan, -1, 1);
        t.CheckUnknown();
        // Checked before the name lookup, so that `instrument` is known to have been read.
        if (!t.ok()) return std::nullopt;
        track.instrument = instrumentIndex(instrument);
        if (track.instrument < 0) {
            t.Fail("instrument", "names no instrument (found '" + instrument + "')");
            return std::nullopt;
        }
        for (const Track& other : score.tracks) {
            if (other.name == track.name) {
                t.Fail("name", "is used by another track (" + track.name + ")");
                return std::nullopt;
            }
        }
        score.tracks.push_back(std::move(track));
    }

    if (!patterns || !patterns->is_object() || patterns->empty()) {
        error = "'patterns' must be an object of named patterns";
        return std::nullopt;
    }
    for (auto it = patterns->begin(); it != patterns->end(); ++it) {
        Pattern pattern;
        pattern.name = it.key();
        // One note list per track, in track order; RenderMusic indexes it by track number. A track
        // without a row keeps an empty list and is silent in this pattern.
        pattern.tracks.resize(score.tracks.size());
        const std::string context = "patterns." + pattern.name;
        Fields p(it.value(), context, error);
        int64_t steps = -1;
        p.Integer("steps", steps, 1, 256);
        if (!p.ok()) return std::nullopt;
        // Stays -1 when 'steps' is absent, which tells ParseRow to take the count from the first
        // row.
        int rowSteps = static_cast<int>(steps);
        for (size_t t = 0; t < score.tracks.size(); ++t) {
            std::string row;
            // A row of the wrong type also lands here; its error is picked up by the ok() test
            // after the loop.
            if (!p.String(score.tracks[t].name, row)) continue;
            if (!ParseRow(row, context + "." + score.tracks[t].name, rowSteps, error,
                          pattern.tracks[t]))
                return std::nullopt;
        }
        // Rows were read by track name, so this also catches a row for a track that does not
        // exist.
        p.CheckUnknown();
        if (!p.ok()) return std::nullopt;
        if (rowSteps < 0) {
            p.Fail("steps", "is missing and no row gives it");
            return std::nullopt;
        }
        pattern.steps = rowSteps;
        score.patterns.push_back(std::move(pattern));
    }

    if (!song || !song->is_array() || song->empty() || song->size() > 1024) {
        error = "'song' must be an array of 1 to 1024 pattern names";
        return std::nullopt;
    }
    for (size_t i = 0; i < song->size(); ++i) {
        const nlohmann::json& name = (*song)[i];
        int found = -1;
        // The is_string test sits in the loop condition so that get<std::string>() is never called
        // on another type; such an entry is reported as naming no pattern.
        for (size_t p = 0; p < score.patterns.size() && name.is_string(); ++p)
            if (score.patterns[p].name == name.get<std::string>()) found = static_cast<int>(p);
        if (found < 0) {
            error = "song[" + std::to_string(i) + "]: names no pattern (found " + name.dump() + ")";
            return std::nullopt;
        }
        score.song.push_back(found);
    }
    // The ranges on tempo and song entries still allow very long songs, so the length is bounded
    // here, before RenderMusic allocates a buffer for it.
    if (score.LengthSeconds() > kMaxMusicSeconds) {
        error = "the song lasts " + std::to_string(score.LengthSeconds()) + " s, more than " +
                std::to_string(static_cast<int>(kMaxMusicSeconds));
        return std::nullopt;
    }
    return score;
}

// Frames come from the step time: 16 steps of 0.125 s at 48000 Hz make 96000 frames, or 192000
// floats. The result can be longer when a song that does not loop has notes ringing past its end.
std::vector<float> RenderMusic(const MusicScore& score, int sampleRate) {
    const double stepSeconds = score.StepSeconds();
    const int totalSteps = score.TotalSteps();
    const size_t songFrames =
        static_cast<size_t>(std::lround(totalSteps * stepSeconds * sampleRate));
    std::vector<float> out(songFrames * 2, 0.0f);

    // A drum hit or a held note of one pitch sounds the same every time it is played: render it
    // once.
    std::map<std::tuple<int, uint32_t, int>, std::vector<float>> rendered;
    auto noteSamples = [&](int instrument, const Note& note) -> const std::vector<float>& {
        const Instrument& inst = score.instruments[static_cast<size_t>(instrument)];
        // Unpitched instruments ignore pitch and length, so both are zeroed to let all their hits
        // share one cache entry. Velocity is left out of the key because it is applied as a gain
        // while mixing.
        const int length = inst.pitched ? note.length : 0;
        const float frequency = inst.pitched ? note.frequency : 0.0f;
        auto key = std::make_tuple(instrument, std::bit_cast<uint32_t>(frequency), length);
        auto it = rendered.find(key);
        if (it != rendered.end()) return it->second;
        std::vector<float> samples;
        if (inst.pitched) {
            // A note without a frequency, as 'x' may leave it, plays at the base pitch.
            const float scale = note.frequency > 0 ? note.frequency / inst.baseFrequency : 1.0f;
            // The tail is added to the held time: 3 steps of 0.125 s with a tail of 0.2 s render
            // 0.575 s.
            samples = synth::RenderSynth(inst.synth, sampleRate, scale,
                                         static_cast<float>(length * stepSeconds + inst.tail));
        } else {
            samples = synth::RenderSynth(inst.synth, sampleRate);
        }
        // References into a std::map survive later insertions, so the caller can hold the result
        // while other notes are added.
        return rendered.emplace(key, std::move(samples)).first->second;
    };

    int songStep = 0;
    for (int p : score.song) {
        const Pattern& pattern = score.patterns[static_cast<size_t>(p)];
        for (size_t t = 0; t < score.tracks.size(); ++t) {
            const Track& track = score.tracks[t];
            // Equal-power pan over a quarter circle, scaled by the square root of 2 so that the
            // centre is unity: pan 0 gives 1.0 on both sides, pan -1 gives about 1.414 left and 0
            // right.
            const double angle = (track.pan + 1.0) * std::numbers::pi / 4.0;
            const float left = static_cast<float>(std::cos(angle) * std::numbers::sqrt2);
            const float right = static_cast<float>(std::sin(angle) * std::numbers::sqrt2);
            for (const Note& note : pattern.tracks[t]) {
                const std::vector<float>& samples = noteSamples(track.instrument, note);
                // Computed from the song's start instead of adding up step lengths, so rounding
                // stays within half a frame and does not build up.
                const size_t start = static_cast<size_t>(
                    std::lround((songStep + note.step) * stepSeconds * sampleRate));
                const float gain = note.velocity * track.volume;
                for (size_t i = 0; i < samples.size(); ++i) {
                    size_t frame = start + i;
                    if (frame >= songFrames) {
                        // In a loop the sound past the end is mixed into the beginning, where it
                        // would be heard on the next pass: with 1000 song frames, frame 1200 goes
                        // to 200. The remainder also copes with a note longer than the song.
                        if (score.loop) {
                            frame %= songFrames;
                        } else {
                            // The buffer only grows; max keeps the length an earlier,
                            // longer-ringing note has already asked for.
                            out.resize(std::max(out.size(), (frame + 1) * 2), 0.0f);
                        }
                    }
                    const float s = samples[i] * gain;
                    out[frame * 2] += s * left;
                    out[frame * 2 + 1] += s * right;
                }
            }
        }
        songStep += pattern.steps;
    }

    // The peak is taken over both channels after the score's gain. Above 1.0 the whole mix is
    // scaled by one factor, which keeps the balance between notes: a peak of 2.0 gives 0.4995 and
    // ends at 0.999. Quieter mixes are not raised.
    float peak = 0.0f;
    for (float& s : out) {
        s *= score.gain;
        peak = std::max(peak, std::fabs(s));
    }
    if (peak > 1.0f) {
        const float k = 0.999f / peak;
        for (float& s : out) s *= k;
    }
    return out;
}

}  // namespace engine::music
