#pragma once
// The program's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/local_ad_service.h"
#include "engine/core/local_date.h"

namespace auraduel::app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool dumpSave = false;
    std::optional<int64_t> frames;  // stop after this many frames
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;  // empty: the per-user folder
    std::string assets;   // empty: the installed or source assets
    // --date YYYY-MM-DD: the local date the game goes by (the daily reward), in place of the
    // device's clock.
    std::optional<engine::CalendarDate> date;

    // --battle: one match, in a window or headless, ending with a one-line summary
    // (app/battle_command.h).
    bool battle = false;
    std::optional<int> playerId;  // --player ID (warrior id)
    std::optional<int> enemyId;   // --enemy ID
    std::optional<int> mapId;     // --map ID
    bool training = false;        // --mode training (default versus)
    std::optional<int> aiLevel;   // --ai 0..4
    bool demo = false;            // --demo: the autopilot plays the player's side
    std::string inputFile;        // --input FILE: an input script plays the player's side
    bool stats = false;           // --stats: a JSON line of match statistics after the result
    // --screenshot FRAME:PATH (repeatable): frame (from 1; a battle's own frames in a --battle
    // run) and the PNG to write.
    std::vector<std::pair<int64_t, std::string>> screenshots;
    // --perf-log FILE: one CSV line per battle frame (time, draw calls, sprites, memory).
    std::string perfLog;

    // --ui-script FILE: a UI script plays the game through its screens (docs/screens.md).
    std::string uiScript;
    // --ads watch|finish|skip|fail: what becomes of every sample video (docs/ads.md).
    engine::LocalAdService::Outcome ads = engine::LocalAdService::Outcome::Watch;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace auraduel::app
