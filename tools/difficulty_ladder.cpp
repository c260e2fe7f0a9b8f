// auraduel_ladder: plays N seeded headless matches of the demo autopilot against the computer at
// each AI level and prints how often the autopilot wins, how often the computer lands a blow,
// and how long the fights stall. A measuring tool for tuning the AI levels (docs/ai.md), not a
// test: it asserts nothing and takes as long as the matches take.
//
//   auraduel_ladder [--matches N] [--first-seed S] [--levels 0,1,2,3,4] [--map ID]
//                   [--player ID] [--enemy ID] [--assets DIR] [--trace LEVEL:SEED]
//
// Columns per level: autopilot wins, the share of matches in which the computer landed at least
// one damaging blow, the computer's blows per match, the mean match length, the longest stretch
// of the fight in which nobody lost HP (worst match of the level; a fighter's freeze for a
// transformation or a long skill does not count towards it), and the share of fight frames in
// which the two bodies overlapped outside dashes (a dash lands next to its target on purpose)
// and freezes. --trace prints one line per fight frame of one match
// (positions, states, HP) for finding what a stall is made of.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle_runner.h"
#include "battle/in_game_manager.h"
#include "common/enum_names.h"
#include "common/game_controls.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_layout.h"
#include "engine/input/input_script.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/resources/resources.h"
#include "fighter/base_character.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fighter/state_id.h"
#include "game/register_game.h"
#include "tool_util.h"

namespace {

using auraduel::BaseCharacter;
using auraduel::BattleRunner;
using auraduel::BattleSummary;
using auraduel::tools::ParseInt;

constexpr const char* kUsage =
    "usage: auraduel_ladder [--matches N] [--first-seed S] [--levels 0,1,2,3,4] [--map ID]\n"
    "                       [--player ID] [--enemy ID] [--assets DIR] [--trace LEVEL:SEED]\n"
    "                       [--standing-player | --script FILE]\n"
    "  Plays N seeded demo-autopilot matches per AI level (default 40 from seed 1) and prints\n"
    "  the win table. --trace prints every fight frame of one match instead, with\n"
    "  --standing-player a player who never touches the controls, with --script an input\n"
    "  script (docs/input.md) playing the player.\n";

struct MatchStats {
    bool playerWon = false;
    int computerBlows = 0;    // times the player's HP fell
    int64_t fightFrames = 0;  // from the fight's start to the knock-out
    int64_t longestStall = 0;
    int64_t overlapFrames = 0;
    int64_t longestInside = 0;  // the longest run of overlapping frames (outside dashes)
};

bool Dashing(const BaseCharacter& f) {
    const auraduel::StateID s = f.currentStateID();
    return s == auraduel::StateID::DASH_STATE || s == auraduel::StateID::DASH_ATTACK_STATE;
}

bool Overlapping(const BaseCharacter& a, const BaseCharacter& b) {
    const auto half = [](const BaseCharacter& f) {
        const engine::BoxCollider2D* box = f.moveHandler ? f.moveHandler->bodyBoxCollider : nullptr;
        return box ? box->size * 0.5f : engine::Vector2{20.0f, 45.0f};
    };
    const engine::Vector3 pa = a.Position(), pb = b.Position();
    const engine::Vector2 ha = half(a), hb = half(b);
    return std::fabs(pa.x - pb.x) < ha.x + hb.x && std::fabs(pa.y - pb.y) < ha.y + hb.y;
}

// The player's side: the demo autopilot, or (for a trace) nobody or an input script.
struct PlayerSide {
    bool standing = false;
    const engine::InputScript* script = nullptr;
};

MatchStats PlayMatch(const BattleRunner::Settings& base, int level, uint64_t seed, bool trace,
                     PlayerSide side = {}) {
    engine::Runtime runtime;
    runtime.SetFixedStep(1.0 / 45.0);
    BattleRunner::Settings s = base;
    s.aiLevel = level;
    s.seed = seed;
    s.pilot = BattleRunner::Pilot::Demo;
    if (side.script) {
        s.pilot = BattleRunner::Pilot::Script;
        s.script = *side.script;
    } else if (side.standing) {
        s.pilot = BattleRunner::Pilot::None;
    }
    BattleRunner runner(runtime, s);
    MatchStats m;
    if (std::string e = runner.Begin(); !e.empty()) {
        std::cerr << "auraduel_ladder: " << e << "\n";
        return m;
    }
    int lastPlayerHp = -1, lastComputerHp = -1;
    int64_t stall = 0, inside = 0;
    while (runner.Step()) {
        const auraduel::InGameManager* igm = runner.manager();
        if (!igm || !igm->isFightStarted || igm->isBattleEnd) continue;
        const BaseCharacter* p = igm->playerP1;
        const BaseCharacter* c = igm->npcP2;
        if (!p || !c) continue;
        const int php = p->HP(), chp = c->HP();
        ++m.fightFrames;
        if (lastPlayerHp >= 0 && php < lastPlayerHp) ++m.computerBlows;
        const bool changed = lastPlayerHp >= 0 && (php != lastPlayerHp || chp != lastComputerHp);
        // A fighter's freeze (a transformation, a long skill) is a show, not a stall.
        const bool frozen = p->_isPause || c->_isPause;
        if (changed) {
            stall = 0;
        } else if (!frozen) {
            ++stall;
        }
        m.longestStall = std::max(m.longestStall, stall);
        // A dash lands right next to its target on purpose; elsewhere bodies should not meet.
        if (!Dashing(*p) && !Dashing(*c) && !frozen && Overlapping(*p, *c)) {
            ++m.overlapFrames;
            m.longestInside = std::max(m.longestInside, ++inside);
        } else if (!frozen) {
            inside = 0;
        }
        lastPlayerHp = php;
        lastComputerHp = chp;
        if (trace) {
            const engine::Vector3 a = p->Position(), b = c->Position();
            std::printf("%6lld  P(%7.1f,%6.1f) %-22s %5d   C(%7.1f,%6.1f) %-22s %5d%s\n",
                        static_cast<long long>(m.fightFrames), a.x, a.y,
                        std::string(auraduel::EnumToString(p->currentStateID())).c_str(), php, b.x,
                        b.y, std::string(auraduel::EnumToString(c->currentStateID())).c_str(), chp,
                        frozen ? "  frozen" : "");
        }
    }
    m.playerWon = runner.Summary().winner == BattleSummary::Winner::Player;
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = AURADUEL_ASSETS_DIR;
    long long matches = 40, firstSeed = 1;
    std::vector<int> levels = {0, 1, 2, 3, 4};
    BattleRunner::Settings base;
    int traceLevel = -1;
    PlayerSide side;
    engine::InputScript script;
    long long traceSeed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        long long n = 0;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--training") {
            base.mode = auraduel::GameMode::TRANING;
        } else if (arg == "--standing-player") {
            side.standing = true;
        } else if (arg == "--script" && hasValue) {
            std::ifstream file(argv[++i], std::ios::binary);
            std::ostringstream text;
            text << file.rdbuf();
            const engine::InputLayout layout = auraduel::DefaultInputLayout();
            engine::InputScriptParseResult parsed = engine::ParseInputScript(text.str(), &layout);
            if (!file || !parsed.Ok()) {
                std::cerr << "auraduel_ladder: cannot use the script " << argv[i] << "\n";
                return 2;
            }
            script = std::move(parsed.script);
            side.script = &script;
        } else if (arg == "--assets" && hasValue) {
            assets = argv[++i];
        } else if (arg == "--matches" && hasValue && ParseInt(argv[++i], matches) && matches > 0) {
        } else if (arg == "--first-seed" && hasValue && ParseInt(argv[++i], firstSeed)) {
        } else if (arg == "--map" && hasValue && ParseInt(argv[++i], n)) {
            base.mapId = static_cast<int>(n);
        } else if (arg == "--player" && hasValue && ParseInt(argv[++i], n)) {
            base.playerId = static_cast<int>(n);
        } else if (arg == "--enemy" && hasValue && ParseInt(argv[++i], n)) {
            base.npcId = static_cast<int>(n);
        } else if (arg == "--levels" && hasValue) {
            levels.clear();
            std::stringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');) {
                if (!ParseInt(item, n) || n < 0 || n > 4) {
                    std::cerr << "auraduel_ladder: levels are 0 to 4, not \"" << item << "\"\n";
                    return 2;
                }
                levels.push_back(static_cast<int>(n));
            }
        } else if (arg == "--trace" && hasValue) {
            const std::string v = argv[++i];
            const size_t colon = v.find(':');
            long long lv = 0;
            if (colon == std::string::npos || !ParseInt(v.substr(0, colon), lv) ||
                !ParseInt(v.substr(colon + 1), traceSeed) || lv < 0 || lv > 4) {
                std::cerr << "auraduel_ladder: --trace takes LEVEL:SEED, not \"" << v << "\"\n";
                return 2;
            }
            traceLevel = static_cast<int>(lv);
        } else {
            std::cerr << "auraduel_ladder: bad argument \"" << arg << "\"\n" << kUsage;
            return 2;
        }
    }
    if (!std::filesystem::is_directory(assets)) {
        std::cerr << "auraduel_ladder: no asset folder at " << assets << "\n";
        return 2;
    }
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    engine::Resources::Instance().SetRoot(assets);
    auraduel::RegisterGame();

    if (traceLevel >= 0) {
        const MatchStats m =
            PlayMatch(base, traceLevel, static_cast<uint64_t>(traceSeed), true, side);
        std::printf("winner=%s computer_blows=%d longest_stall=%.1fs\n",
                    m.playerWon ? "player" : "computer", m.computerBlows, m.longestStall / 45.0);
        return 0;
    }

    std::printf("%lld matches per level, seeds %lld-%lld, demo autopilot against the computer\n\n",
                matches, firstSeed, firstSeed + matches - 1);
    std::printf(
        "| AI level | autopilot wins | computer lands a blow | computer blows / match | "
        "match length | longest stall | bodies overlapping | longest inside each other |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (int level : levels) {
        int wins = 0, landed = 0;
        long long blows = 0, frames = 0, overlap = 0, worstStall = 0, worstInside = 0;
        for (long long k = 0; k < matches; ++k) {
            const MatchStats m =
                PlayMatch(base, level, static_cast<uint64_t>(firstSeed + k), false);
            wins += m.playerWon;
            landed += m.computerBlows > 0;
            blows += m.computerBlows;
            frames += m.fightFrames;
            overlap += m.overlapFrames;
            worstStall = std::max<long long>(worstStall, m.longestStall);
            worstInside = std::max<long long>(worstInside, m.longestInside);
        }
        const double n = static_cast<double>(matches);
        std::printf(
            "| %d | %d/%lld (%.0f %%) | %.0f %% | %.1f | %.1f s | %.1f s | %.1f %% | %.2f s |\n",
            level, wins, matches, 100.0 * wins / n, 100.0 * landed / n, blows / n,
            frames / n / 45.0, worstStall / 45.0,
            frames ? 100.0 * static_cast<double>(overlap) / static_cast<double>(frames) : 0.0,
            worstInside / 45.0);
        std::fflush(stdout);
    }
    return 0;
}
