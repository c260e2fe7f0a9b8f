/*
 * Turns a JSON sound description into samples in two stages that meet only in SynthRecord.
 * ParseSynthRecord reads the top-level keys and hands each layer to ParseLayer, which passes
 * envelope and filter on to smaller parsers, with one error string going down through them.
 * RenderSynth sizes the buffer, has RenderLayer add each layer into it, then blends the loop and
 * applies the gain. Within a layer a sample runs from oscillator or noise through drive and filter
 * to the envelope. Random numbers and filter memory live in one RenderLayer call, so layers do not
 * affect each other's state.
 */
#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/json_fields.h"
#include "engine/core/random.h"

namespace engine::synth {

namespace {

using audio_detail::Fields;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

bool ParseEnvelope(const nlohmann::json& j, const std::string& context, std::string& error,
                   Envelope& env) {
    Fields f(j, context, error);
    f.Number("attack", env.attack, 0, kMaxSynthSeconds);
    f.Number("decay", env.decay, 0, kMaxSynthSeconds);
    f.Number("sustain", env.sustain, 0, 1);
    f.Number("release", env.release, 0, kMaxSynthSeconds);
    f.Number("curve", env.curve, 0.1, 8);
    f.CheckUnknown();
    return f.ok();
}

bool ParseFilter(const nlohmann::json& j, const std::string& context, std::string& error,
                 Filter& filter) {
    Fields f(j, context, error);
    int type = 0;
    // The chosen index is cast straight to FilterType, so the names must keep the enum's order:
    // "bandpass" is index 3, as BandPass is.
    if (f.Choice("type", type, {"none", "lowpass", "highpass", "bandpass"}))
        filter.type = static_cast<FilterType>(type);
    f.Number("cutoff", filter.cutoff, 10, 22000);
    // The range shuts out the negative default that means no sweep; a record gets that by leaving
    // the key out.
    f.Number("cutoffEnd", filter.cutoffEnd, 10, 22000);
    f.Number("resonance", filter.resonance, 0, 0.95);
    f.CheckUnknown();
    return f.ok();
}

bool ParseLayer(const nlohmann::json& j, const std::string& context, std::string& error,
                Layer& layer) {
    Fields f(j, context, error);
    int wave = 0;
    // These names must follow the order of Wave for the same reason as the filter types.
    if (f.Choice("wave", wave, {"sine", "square", "saw", "triangle", "noise"}))
        layer.wave = static_cast<Wave>(wave);
    f.Number("start", layer.start, 0, kMaxSynthSeconds);
    f.Number("length", layer.length, 0, kMaxSynthSeconds);
    f.Number("frequency", layer.frequency, 1, 20000);
    f.Number("frequencyEnd", layer.frequencyEnd, 1, 20000);
    f.Number("slideTime", layer.slideTime, 0.001, kMaxSynthSeconds);
    int slide = 0;
    if (f.Choice("slide", slide, {"exp", "linear"})) layer.slide = static_cast<Slide>(slide);
    if (const nlohmann::json* v = f.Get("vibrato")) {
        Fields g(*v, context + ".vibrato", error);
        g.Number("rate", layer.vibratoRate, 0, 100);
        g.Number("depth", layer.vibratoDepth, 0, 24);
        g.Number("delay", layer.vibratoDelay, 0, kMaxSynthSeconds);
        g.CheckUnknown();
    }
    if (const nlohmann::json* v = f.Get("tremolo")) {
        Fields g(*v, context + ".tremolo", error);
        g.Number("rate", layer.tremoloRate, 0, 100);
        g.Number("depth", layer.tremoloDepth, 0, 1);
        g.CheckUnknown();
    }
    f.Number("duty", layer.duty, 0.01, 0.99);
    f.Number("noise", layer.noise, 0, 1);
    f.Number("sampleHold", layer.sampleHold, 0, 22000);
    // The upper limit of 8 is also the size of the voice arrays in RenderLayer, so the two have to
    // change together.
    int64_t unison = layer.unison;
    if (f.Integer("unison", unison, 1, 8)) layer.unison = static_cast<int>(unison);
    f.Number("detune", layer.detune, 0, 1200);
    f.Number("drive", layer.drive, 0, 20);
    f.Number("gain", layer.gain, 0, 4);
    // Skipped once something has failed, so that the first problem stays the one reported.
    if (const nlohmann::json* e = f.Get("envelope"))
        if (f.ok()) ParseEnvelope(*e, context + ".envelope", error, layer.envelope);
    if (const nlohmann::json* fl = f.Get("filter"))
        if (f.ok()) ParseFilter(*fl, context + ".filter", error, layer.filter);
    f.CheckUnknown();
    return f.ok();
}

// Level of the envelope `t` seconds into a layer `length` seconds long.
struct EnvelopeShape {
    double attack, decay, sustain, release, curve, length, releaseStart, releaseLevel;

    // The order matters: Held reads the attack, decay, sustain and curve, so the release level can
    // only be worked out after they are set and squeezed.
    EnvelopeShape(const Envelope& e, double len) : length(len) {
        attack = e.attack;
        decay = e.decay;
        sustain = e.sustain;
        release = e.release;
        curve = e.curve;
        // A note shorter than its attack and release squeezes both, keeping their proportion.
        if (attack + release > length && attack + release > 0) {
            // With attack 0.005, release 0.05 and length 0.011, k is 0.2: the attack becomes
            // 0.001, the release 0.01, and together they fill the layer exactly.
            const double k = length / (attack + release);
            attack *= k;
            release *= k;
        }
        releaseStart = length - release;
        // The release starts from the level reached by then, even in mid-decay, so the envelope
        // has no step there.
        releaseLevel = Held(releaseStart);
    }

    // Level before any release. A zero attack or decay never reaches its division, because its
    // time test cannot hold. With sustain 0.5 and curve 2, halfway through the decay gives 0.5 +
    // 0.5 * 0.25 = 0.625.
    double Held(double t) const {
        if (t < attack) return t / attack;
        if (t < attack + decay) {
            const double x = (t - attack) / decay;
            return sustain + (1.0 - sustain) * std::pow(1.0 - x, curve);
        }
        return sustain;
    }

    double operator()(double t) const {
        // Without a release the held level goes on to the end, which also avoids dividing by zero
        // below.
        if (t < releaseStart || release <= 0) return Held(t);
        const double x = std::min(1.0, (t - releaseStart) / release);
        return releaseLevel * std::pow(1.0 - x, curve);
    }
};

// Expects a phase in [0, 1), which RenderLayer keeps by wrapping. Noise gives 0 here because
// RenderLayer makes it from its own random numbers.
double Oscillator(Wave wave, double phase, double duty) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Square:
            return phase < duty ? 1.0 : -1.0;
        case Wave::Saw:
            return 2.0 * phase - 1.0;
        case Wave::Triangle:
            return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        case Wave::Noise:
            return 0.0;
    }
    return 0.0;
}

// Zero-delay-feedback state-variable filter: stable at any cutoff, cheap to sweep.
struct StateVariableFilter {
    // ic1 and ic2 are the memory carried from sample to sample; the rest are coefficients. Set
    // leaves the memory alone, so the cutoff can move mid-sound without restarting the filter.
    double ic1 = 0, ic2 = 0, g = 0, k = 2, a1 = 0, a2 = 0, a3 = 0;

    void Set(double cutoff, double resonance, int sampleRate) {
        // The tangent below grows without bound towards half the sample rate, so the cutoff stops
        // short of it: at 44100 Hz the highest is 19845 Hz.
        cutoff = std::clamp(cutoff, 10.0, 0.45 * sampleRate);
        g = std::tan(std::numbers::pi * cutoff / sampleRate);
        k = 2.0 - 2.0 * resonance;  // resonance 0: Q 0.5 (gentle); 0.95: Q 10
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }

    // One step yields all the responses at once: v1 is the band-pass, v2 the low-pass, and the
    // high-pass is what remains of the input. Call it once per sample, in order, after Set.
    double Process(double v0, FilterType type) {
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        switch (type) {
            case FilterType::LowPass:
                return v2;
            case FilterType::HighPass:
                return v0 - k * v1 - v2;
            case FilterType::BandPass:
                return v1;
            case FilterType::None:
                break;
        }
        return v0;
    }
};

// Adds one layer into `out`, which already holds the layers before it. `clipSeconds` covers the
// whole buffer including a loop's tail, so an open-ended layer sounds on through the crossfade.
void RenderLayer(const Layer& layer, size_t index, uint64_t seed, int sampleRate,
                 float frequencyScale, double clipSeconds, std::vector<float>& out) {
    const size_t first = static_cast<size_t>(std::lround(layer.start * sampleRate));
    // This also keeps the subtraction below from wrapping around.
    if (first >= out.size()) return;
    double seconds = layer.length >= 0 ? layer.length : clipSeconds - layer.start;
    size_t count = static_cast<size_t>(std::lround(seconds * sampleRate));
    count = std::min(count, out.size() - first);
    if (count == 0) return;
    // The length is taken again from the clipped count, so the envelope's release ends where the
    // sound really ends. A layer of 0.3 s starting at 0.4 in a 0.5 s clip is shaped as 0.1 s long.
    seconds = static_cast<double>(count) / sampleRate;

    // Mixing in the index gives layers of one record different noise. Moving a layer to another
    // place in the list therefore changes its noise.
    Random rng(seed * 0x9E3779B97F4A7C15ULL + index * 0xBF58476D1CE4E5B9ULL + 1);
    const EnvelopeShape envelope(layer.envelope, seconds);
    const int unison = std::max(1, layer.unison);
    double phases[8];
    double detuneRatio[8];
    for (int u = 0; u < unison; ++u) {
        // Voices start evenly spread over the cycle, four of them at 0, 0.25, 0.5 and 0.75, rather
        // than all peaking together.
        phases[u] = unison > 1 ? static_cast<double>(u) / unison : 0.0;
        // Voices spread evenly around the written pitch: three with a detune of 20 sit at -10, 0
        // and +10 cents. A single voice is handled apart, as unison - 1 would be zero.
        const double cents =
            unison > 1 ? layer.detune * (static_cast<double>(u) / (unison - 1) - 0.5) : 0.0;
        detuneRatio[u] = std::pow(2.0, cents / 1200.0);
    }
    // Voices out of step add up in power rather than amplitude, hence the square root: four voices
    // are scaled by 0.5.
    const double unisonGain = 1.0 / std::sqrt(static_cast<double>(unison));
    const double f0 = layer.frequency * frequencyScale;
    const double f1 = layer.frequencyEnd > 0 ? layer.frequencyEnd * frequencyScale : f0;
    const double slideTime = layer.slideTime > 0 ? layer.slideTime : seconds;
    const double driveGain = 1.0 + 4.0 * layer.drive;
    // Undoes the level that tanh takes off, so an input of 1 still comes out as 1 at any drive.
    const double driveNorm = 1.0 / std::tanh(driveGain);
    const bool filtered = layer.filter.type != FilterType::None;
    const double c0 = layer.filter.cutoff;
    const double c1 = layer.filter.cutoffEnd > 0 ? layer.filter.cutoffEnd : c0;
    StateVariableFilter svf;
    double holdPhase = 0.0;
    double holdValue = rng.Value() * 2.0 - 1.0;
    // Held noise follows the note's pitch too. A rate of 4410 at 44100 Hz gives a step of 0.1, so
    // a new value comes about every ten samples.
    const double holdStep = layer.sampleHold * frequencyScale / sampleRate;
    // The last couple of milliseconds always ramp down, so a layer cut off mid-wave does not
    // click.
    const size_t declick = std::min<size_t>(count, static_cast<size_t>(0.002 * sampleRate));

    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // Stops at 1, so the pitch stays at its end value once the slide is over.
        const double u = std::min(1.0, t / slideTime);
        // The exponential slide covers equal musical intervals in equal times: from 400 to 100 Hz
        // it is at 200 halfway, where the linear one is at 250.
        double freq =
            layer.slide == Slide::Exponential ? f0 * std::pow(f1 / f0, u) : f0 + (f1 - f0) * u;
        if (layer.vibratoDepth > 0 && layer.vibratoRate > 0 && t >= layer.vibratoDelay) {
            // The depth grows from zero over 0.15 s; the sine runs on layer time and may be
            // anywhere in its swing when the delay ends, so full depth at once would make the
            // pitch jump.
            const double fadeIn = std::min(1.0, (t - layer.vibratoDelay) / 0.15);
            freq *= std::pow(
                2.0, layer.vibratoDepth * fadeIn * std::sin(kTwoPi * layer.vibratoRate * t) / 12.0);
        }
        // Drawn for each sample whether used or not, so the noise at a given sample does not
        // depend on the layer's other settings.
        const double white = rng.Value() * 2.0 - 1.0;
        double v = 0.0;
        if (layer.wave == Wave::Noise) {
            if (holdStep > 0) {
                holdPhase += holdStep;
                if (holdPhase >= 1.0) {
                    holdPhase -= std::floor(holdPhase);
                    holdValue = white;
                }
                v = holdValue;
            } else {
                v = white;
            }
        } else {
            for (int k = 0; k < unison; ++k) {
                v += Oscillator(layer.wave, phases[k], layer.duty);
                // The phase is accumulated instead of computed from t, so slides and vibrato bend
                // the pitch without a jump in the wave.
                phases[k] += freq * detuneRatio[k] / sampleRate;
                phases[k] -= std::floor(phases[k]);
            }
            v *= unisonGain;
            if (layer.noise > 0) v = v * (1.0 - layer.noise) + white * layer.noise;
        }
        if (layer.drive > 0) v = std::tanh(v * driveGain) * driveNorm;
        if (filtered) {
            // The tangent and powers are costly, so the cutoff moves every 8 samples. Sample 0 is
            // included, which sets the coefficients before the first Process. A sweep from 200 to
            // 3200 Hz passes 800 halfway.
            if (i % 8 == 0) {
                const double cutoff = c0 * std::pow(c1 / c0, t / seconds);
                svf.Set(cutoff, layer.filter.resonance, sampleRate);
            }
            v = svf.Process(v, layer.filter.type);
        }
        // The envelope comes after the drive, so the amount of distortion does not fall away as
        // the sound fades.
        double level = envelope(t) * layer.gain;
        // Starts at full level and dips to 1 - depth, never above full.
        if (layer.tremoloDepth > 0)
            level *=
                1.0 - layer.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * layer.tremoloRate * t));
        if (i + declick >= count) level *= static_cast<double>(count - i) / (declick + 1);
        out[first + i] += static_cast<float>(v * level);
    }
}

}  // namespace

std::optional<SynthRecord> ParseSynthRecord(const nlohmann::json& json, std::string& error,
                                            const std::vector<std::string_view>& extraKeys,
                                            bool requireDuration) {
    error.clear();
    SynthRecord record;
    Fields f(json, "", error);
    for (std::string_view k : extraKeys) f.Allow(k);
    if (f.ok() && json.contains("$type") && json["$type"] != "SoundSynth")
        f.Fail("$type", "must be \"SoundSynth\"");
    // A false result with no error means the key was absent, which matters only when the caller
    // needs a duration.
    if (!f.Number("duration", record.duration, 0.001, kMaxSynthSeconds) && f.ok() &&
        requireDuration)
        f.Fail("duration", "is missing (seconds)");
    f.Number("gain", record.gain, 0, 8);
    int64_t seed = 1;
    if (f.Integer("seed", seed, 0, INT64_MAX)) record.seed = static_cast<uint64_t>(seed);
    f.Bool("loop", record.loop);
    f.Number("crossfade", record.crossfade, 0.001, 2);
    const nlohmann::json* layers = f.Get("layers");
    if (f.ok()) {
        if (!layers || !layers->is_array() || layers->empty() || layers->size() > kMaxLayers) {
            f.Fail("layers", "must be an array of 1 to " + std::to_string(kMaxLayers) + " layers");
        } else {
            // Sized up front, so each layer starts from its defaults and the parser overwrites
            // what the record names.
            record.layers.resize(layers->size());
            for (size_t i = 0; i < layers->size() && f.ok(); ++i)
                ParseLayer((*layers)[i], "layers[" + std::to_string(i) + "]", error,
                           record.layers[i]);
        }
    }
    f.CheckUnknown();
    if (!f.ok()) return std::nullopt;
    return record;
}

std::vector<float> RenderSynth(const SynthRecord& record, int sampleRate, float frequencyScale,
                               float durationOverride) {
    const double seconds = durationOverride > 0 ? durationOverride : record.duration;
    const size_t frames = static_cast<size_t>(std::lround(seconds * sampleRate));
    size_t tail = 0;
    // The tail is at most half the clip. One second with a 0.05 s crossfade at 44100 Hz renders
    // 44100 + 2205 frames and returns the first 44100.
    if (record.loop)
        tail =
            std::min(frames / 2, static_cast<size_t>(std::lround(record.crossfade * sampleRate)));
    std::vector<float> out(frames + tail, 0.0f);
    const double renderSeconds = static_cast<double>(frames + tail) / sampleRate;
    for (size_t i = 0; i < record.layers.size(); ++i)
        RenderLayer(record.layers[i], i, record.seed, sampleRate, frequencyScale, renderSeconds,
                    out);
    if (tail > 0) {
        // Blend what would follow the end into the beginning: the last sample then runs straight
        // into the first.
        for (size_t i = 0; i < tail; ++i) {
            // The squares of sine and cosine add to 1, which holds the loudness of unrelated
            // signals steady. The start is nearly all tail, the sound that follows the last frame;
            // by the end of the blend it is nearly all the clip's own beginning.
            const double w = (static_cast<double>(i) + 0.5) / tail * (std::numbers::pi / 2);
            out[i] = static_cast<float>(out[i] * std::sin(w) + out[frames + i] * std::cos(w));
        }
        out.resize(frames);
    }
    float peak = 0.0f;
    for (float& s : out) {
        s *= record.gain;
        peak = std::max(peak, std::fabs(s));
    }
    // Too loud is scaled down rather than clipped: a clipped hit crackles.
    if (peak > 1.0f) {
        // One factor for the whole clip keeps its balance: a peak of 2 gives 0.4995. Clips that
        // peak at 1 or less keep their level.
        const float k = 0.999f / peak;
        for (float& s : out) s *= k;
    }
    return out;
}

std::optional<float> NoteFrequency(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    // Semitones above C, because octave numbers change at C and not at A.
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitones[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i >= name.size()) return std::nullopt;
    bool negative = false;
    if (name[i] == '-') {
        negative = true;
        ++i;
    }
    // Exactly one digit must remain, so "A10" and "A4x" are refused.
    if (i >= name.size() || i + 1 < name.size() || name[i] < '0' || name[i] > '9')
        return std::nullopt;
    const int octave = (name[i] - '0') * (negative ? -1 : 1);
    // A4 gives 5 * 12 + 9 = 69, the reference for 440 Hz. Accidentals may cross the octave: "B#3"
    // and "C4" both give 60.
    const int midi = (octave + 1) * 12 + semitone;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

}  // namespace engine::synth
