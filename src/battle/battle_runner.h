#pragma once
// One battle from the command line or a test: sets the match in GameManager, feeds the player's
// side from the demo autopilot or an input script, loads the battle scene and steps it until
// the closing sequence has reached the reward screen or a frame limit runs out.
//
//   BattleRunner::Settings s;            // defaults: Ryvan against Mireth on stage 1, AI 2
//   s.pilot = BattleRunner::Pilot::Demo;
//   BattleRunner battle(runtime, s);
//   if (std::string e = battle.Begin(); !e.empty()) { ...report e... }
//   while (battle.Step()) {}
//   std::cout << battle.Summary().ToString() << "\n";
//
// The runtime should run at the fixed 1/45 s step. The game tables must be loaded (boot does
// it); without a boot (tests) Begin loads any that are missing. The component and state
// registrations (RegisterFighterComponents, RegisterBattleDataComponents, RegisterSkillStates) are
// the caller's, as in the program's start-up.
#include <cstdint>
#include <memory>
#include <string>

#include "common/game_enums.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"

namespace engine {
class InputPump;
class Runtime;
}  // namespace engine

namespace auraduel {

class InGameManager;
class DemoAutopilot;

// The one line a finished run prints.
struct BattleSummary {
    enum class Winner { None, Player, Computer };
    Winner winner = Winner::None;
    int64_t frames = 0;
    int playerHp = 0, playerMaxHp = 0;
    int computerHp = 0, computerMaxHp = 0;

    // "winner=player|computer|none frames=N player_hp=H/MAX computer_hp=H/MAX". HP below zero
    // (the blow that killed went past it) shows as 0.
    std::string ToString() const;
};

class BattleRunner {
  public:
    // Fighters and stage that have their assets today.
    static constexpr int kDefaultPlayer = 10000000;  // Ryvan
    static constexpr int kDefaultEnemy = 13000000;   // Mireth
    static constexpr int kDefaultMap = 1;
    static constexpr int kDefaultAiLevel = 2;
    // A match that never ends (training, two passive sides) stops here: 5 minutes of play.
    static constexpr int64_t kDefaultFrameLimit = 45 * 60 * 5;

    enum class Pilot { None, Demo, Script };

    struct Settings {
        int playerId = kDefaultPlayer;
        int npcId = kDefaultEnemy;
        int mapId = kDefaultMap;
        GameMode mode = GameMode::VERSUS;
        int aiLevel = kDefaultAiLevel;
        Pilot pilot = Pilot::None;
        engine::InputScript script;  // played when pilot is Script
        int64_t frameLimit = kDefaultFrameLimit;
        uint64_t seed = 1;
        // Seed engine::Random::Global() with `seed` in Begin (a program that seeded at boot and
        // wants the boot's draws to count may say false).
        bool reseed = true;
        // The player's controls when the program owns them for the whole run (and samples them
        // every frame); none: the runner makes and samples its own for this battle. The pilot's
        // source is added to it for the battle and taken away with the runner.
        engine::InputService* input = nullptr;
    };

    BattleRunner(engine::Runtime& runtime, Settings settings);
    ~BattleRunner();
    BattleRunner(const BattleRunner&) = delete;
    BattleRunner& operator=(const BattleRunner&) = delete;

    // Checks the ids and assets, sets the match and switches the battle scene in. Returns why
    // the battle cannot be played (one sentence), or empty.
    std::string Begin();
    // Runs one battle frame. False once the run is over (then it does nothing).
    bool Step();
    bool IsOver() const;
    // Battle frames run so far (the frame that switched the scene in is not one).
    int64_t frames() const { return frames_; }
    // Set when the build stopped on a fault (the manager's setupError).
    std::string setupError() const;

    InGameManager* manager() const;
    DemoAutopilot* autopilot() const { return autopilot_; }
    engine::InputService& input() { return *input_; }
    BattleSummary Summary() const;
    // The match's statistics as one JSON line: {"player": {...}, "computer": {...},
    // "struggles": N}, each side with hits, damage, blocks, counters, normal, special,
    // ultimate (ki moves fired by kind), struggles_won and max_combo.
    std::string StatsJson() const;

  private:
    engine::Runtime& runtime_;
    Settings settings_;
    engine::InputService ownInput_;
    engine::InputService* input_ = nullptr;  // ownInput_ or the program's
    engine::InputSource* pilot_ = nullptr;   // the source this runner added
    engine::InputService* previousInput_ = nullptr;
    std::unique_ptr<engine::InputPump> pump_;
    DemoAutopilot* autopilot_ = nullptr;
    int64_t frames_ = 0;
    bool begun_ = false;
};

}  // namespace auraduel
