// auraduel_mix_meter: plays seeded headless demo battles with sound and the battle music on,
// mixes what the sound card would get frame by frame (the device's own mixer on its silent
// path), and counts the samples that reach full scale. A measuring tool for the mix
// (docs/audio.md), not a test.
//
//   auraduel_mix_meter [--seconds S] [--seeds A-B] [--ai N] [--map ID] [--raw] [--assets DIR]
//
// --raw measures the mix as it was before the mix had levels and a limiter: effects and music
// both at full level, no limiter. Per match: full-scale samples (|s| >= 1 before the conversion
// to 16 bits clamps them), the worst second, the peak and the loudness (RMS) in dB below full
// scale, and how often the limiter turned the mix down.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/sound_output.h"
#include "battle/battle_runner.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "game/register_game.h"
#include "tool_util.h"

namespace {

using auraduel::BattleRunner;
using auraduel::tools::ParseInt;

constexpr const char* kUsage =
    "usage: auraduel_mix_meter [--seconds S] [--seeds A-B] [--ai N] [--map ID] [--raw]\n"
    "                          [--assets DIR]\n"
    "  Mixes S seconds (default 60) of demo battles seeded A to B (default 1-8) at AI level N\n"
    "  (default 4) and prints the full-scale samples of each. --raw: no levels, no limiter.\n";

struct Meter {
    long long fullScale = 0;
    long long worstSecond = 0;
    float peak = 0;
    double sumSquares = 0;
    long long samples = 0;
    uint64_t limited = 0;
    float deepest = 1;
};

double Db(double v) {
    return v > 0 ? 20.0 * std::log10(v) : -120.0;
}

Meter Measure(int seed, int level, int map, double seconds, bool raw) {
    engine::Runtime runtime;
    runtime.SetFixedStep(1.0 / 45.0);
    auraduel::app::SoundOutput sound(runtime, false);
    if (raw) {
        sound.device().SetLimiter(false);
        sound.device().SetCategoryVolume(engine::AudioCategory::Sfx, 1.0f);
        sound.device().SetCategoryVolume(engine::AudioCategory::Music, 1.0f);
    } else {
        sound.ApplySettings(true, true);
    }
    BattleRunner::Settings s;
    s.pilot = BattleRunner::Pilot::Demo;
    s.seed = static_cast<uint64_t>(seed);
    s.aiLevel = level;
    s.mapId = map;
    s.frameLimit = static_cast<int64_t>(seconds * 45.0) + 45 * 10;
    BattleRunner runner(runtime, s);
    Meter m;
    if (std::string e = runner.Begin(); !e.empty()) {
        std::cerr << "auraduel_mix_meter: " << e << "\n";
        return m;
    }
    sound.PlayMusic("Audio/Music/battle_theme");
    // One game frame of sound at a time, as the card would take it; a remainder carries over.
    const double perFrame = engine::AudioClip::kSampleRate / 45.0;
    std::vector<float> block(static_cast<size_t>(perFrame + 2) * 2);
    double owed = 0;
    const long long total = static_cast<long long>(seconds * engine::AudioClip::kSampleRate);
    long long mixed = 0, secondStart = 0, thisSecond = 0;
    while (mixed < total && runner.Step()) {
        owed += perFrame;
        const size_t n = static_cast<size_t>(owed);
        owed -= static_cast<double>(n);
        sound.device().Render(block.data(), n);
        for (size_t i = 0; i < n * 2; ++i) {
            const float v = std::fabs(block[i]);
            m.peak = std::max(m.peak, v);
            m.sumSquares += static_cast<double>(v) * v;
            if (v >= 1.0f) {
                ++m.fullScale;
                ++thisSecond;
            }
        }
        m.samples += static_cast<long long>(n * 2);
        mixed += static_cast<long long>(n);
        if (mixed - secondStart >= engine::AudioClip::kSampleRate) {
            m.worstSecond = std::max(m.worstSecond, thisSecond);
            thisSecond = 0;
            secondStart = mixed;
        }
    }
    m.worstSecond = std::max(m.worstSecond, thisSecond);
    m.limited = sound.device().limitedFrames();
    m.deepest = sound.device().deepestLimiterGain();
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = AURADUEL_ASSETS_DIR;
    long long first = 1, last = 8, level = 4, map = BattleRunner::kDefaultMap, seconds = 60;
    bool raw = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--raw") {
            raw = true;
        } else if (arg == "--assets" && hasValue) {
            assets = argv[++i];
        } else if (arg == "--seconds" && hasValue && ParseInt(argv[++i], seconds) && seconds > 0) {
        } else if (arg == "--ai" && hasValue && ParseInt(argv[++i], level) && level >= 0 &&
                   level <= 4) {
        } else if (arg == "--map" && hasValue && ParseInt(argv[++i], map)) {
        } else if (arg == "--seeds" && hasValue) {
            const std::string v = argv[++i];
            const size_t dash = v.find('-');
            if (dash == std::string::npos || !ParseInt(v.substr(0, dash), first) ||
                !ParseInt(v.substr(dash + 1), last) || first > last) {
                std::cerr << "auraduel_mix_meter: --seeds takes A-B, not \"" << v << "\"\n";
                return 2;
            }
        } else {
            std::cerr << "auraduel_mix_meter: bad argument \"" << arg << "\"\n" << kUsage;
            return 2;
        }
    }
    if (!std::filesystem::is_directory(assets)) {
        std::cerr << "auraduel_mix_meter: no asset folder at " << assets << "\n";
        return 2;
    }
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    engine::Resources::Instance().SetRoot(assets);
    auraduel::RegisterGame();

    std::printf("%lld s of demo battle per seed, AI level %lld, stage %lld, %s\n\n", seconds, level,
                map, raw ? "raw mix (no levels, no limiter)" : "the game's mix");
    std::printf("| seed | full-scale samples | worst second | peak | loudness (RMS) | limited |\n");
    std::printf("|---|---|---|---|---|---|\n");
    long long allFull = 0;
    for (long long seed = first; seed <= last; ++seed) {
        const Meter m = Measure(static_cast<int>(seed), static_cast<int>(level),
                                static_cast<int>(map), static_cast<double>(seconds), raw);
        allFull += m.fullScale;
        const double rms = m.samples ? std::sqrt(m.sumSquares / static_cast<double>(m.samples)) : 0;
        std::printf(
            "| %lld | %lld | %lld | %.1f dB | %.1f dB | %.1f %% of the time, down to %.1f dB |\n",
            seed, m.fullScale, m.worstSecond, Db(m.peak), Db(rms),
            m.samples ? 200.0 * static_cast<double>(m.limited) / m.samples : 0.0, Db(m.deepest));
        std::fflush(stdout);
    }
    std::printf("\nfull-scale samples in all: %lld\n", allFull);
    return 0;
}
