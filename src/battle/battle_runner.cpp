/*
 * Drives one battle from setup to result. Begin checks the setup, writes the match into
 * GameManager, installs the input service with its optional pilot and switches the scene in; Step
 * then runs one frame at a time until IsOver says stop. Results are not stored here: Summary,
 * StatsJson and setupError read the live InGameManager, so they must be asked while its scene
 * still exists. The destructor undoes the input changes, so the runner has to outlive the battle
 * it feeds.
 */
#include "battle/battle_runner.h"

#include <nlohmann/json.hpp>

#include "battle/hud_input.h"
#include "fighter/match_stats.h"

#include <algorithm>
#include <array>

#include "battle/battle_scene.h"
#include "battle/demo_autopilot.h"
#include "battle/in_game_gui.h"
#include "battle/in_game_manager.h"
#include "common/game_config.h"
#include "common/game_controls.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/input/input_pump.h"
#include "engine/input/scripted_input_source.h"
#include "fighter/base_character.h"
#include "fighter/input_manager.h"
#include "services/config_data_manager.h"
#include "services/data_manager.h"
#include "services/game_manager.h"

namespace auraduel {

std::string BattleSummary::ToString() const {
    const char* w = winner == Winner::Player     ? "player"
                    : winner == Winner::Computer ? "computer"
                                                 : "none";
    return std::string("winner=") + w + " frames=" + std::to_string(frames) +
           " player_hp=" + std::to_string(std::max(playerHp, 0)) + "/" +
           std::to_string(playerMaxHp) + " computer_hp=" + std::to_string(std::max(computerHp, 0)) +
           "/" + std::to_string(computerMaxHp);
}

// Members are built in the order the class declares them, and this relies on it: settings_ and
// ownInput_ come before input_, and input_ before the pump that samples it. The input pointer is
// read from settings_ because the parameter has been moved from.
BattleRunner::BattleRunner(engine::Runtime& runtime, Settings settings)
    : runtime_(runtime),
      settings_(std::move(settings)),
      input_(settings_.input ? settings_.input : &ownInput_),
      pump_(std::make_unique<engine::InputPump>(*input_)) {}

BattleRunner::~BattleRunner() {
    // Puts the earlier service back only while this runner's own is still installed; one set by
    // somebody else since then stays.
    if (begun_ && InputManager::GetInputService() == input_) {
        InputManager::SetInputService(previousInput_);
    }
    // A service owned by the program outlives the runner and would otherwise keep this battle's
    // pilot as a source.
    if (pilot_) input_->RemoveSource(*pilot_);
    runtime_.RemoveSystem(pump_.get());
}

namespace {

// Loads a table boot did not: a table boot tried and could not load has said why once, and
// stays empty rather than saying it again.
template <class Table>
void EnsureTable(std::shared_ptr<Table>& table) {
    if (!table && !ConfigDataManager::loadTried) table = ConfigDataManager::LoadTable<Table>();
}

}  // namespace

// The checks come before the random generator, the match record and the input are touched, so a
// refused setup leaves those as they were and the call can be repeated. After a success, further
// calls return empty without doing anything.
std::string BattleRunner::Begin() {
    if (begun_) return {};
    EnsureTable(ConfigDataManager::configBattleMap);
    EnsureTable(ConfigDataManager::configGameMode);
    EnsureTable(ConfigDataManager::configWarriorPower);
    EnsureTable(ConfigDataManager::configWarrior);
    EnsureTable(ConfigDataManager::configChallenges);
    EnsureTable(ConfigDataManager::configBoss);
    if (settings_.aiLevel < 0 || settings_.aiLevel > 4) {
        return "the AI level must be 0 to 4, not " + std::to_string(settings_.aiLevel);
    }
    if (std::string e = CheckBattleSetup(settings_.playerId, settings_.npcId, settings_.mapId);
        !e.empty()) {
        return e;
    }

    if (settings_.reseed) engine::Random::Global().Seed(settings_.seed);
    // The match record and the save live across scenes (under GlobalData when the program
    // booted); one made here must survive the switch to the battle scene too.
    engine::SceneManager& scenes = runtime_.scenes();
    const std::array<engine::Component*, 2> services = {GameManager::I(), DataManager::I()};
    for (engine::Component* service : services) {
        if (service->gameObject().scene() != &scenes.persistentScene()) {
            scenes.DontDestroyOnLoad(&service->gameObject());
        }
    }
    GameManager* game = GameManager::I();
    game->player_id = settings_.playerId;
    game->npc_id = settings_.npcId;
    game->map_id = settings_.mapId;
    game->gameMode = settings_.mode;
    game->enemyAILv = settings_.aiLevel;
    game->isUsedBoostItem = false;

    input_->RegisterNames(kDefaultTouchAxes, kDefaultTouchButtons);
    RegisterBattleButtons(*input_);  // the struggle's bar and the pause, for scripts and pilots
    if (settings_.pilot == Pilot::Demo) {
        // Both pointers name the same source: autopilot_ is for callers who want the concrete
        // type, pilot_ is what the destructor removes for either kind of pilot.
        autopilot_ = &input_->AddSource<DemoAutopilot>();
        pilot_ = autopilot_;
    } else if (settings_.pilot == Pilot::Script) {
        pilot_ = &input_->AddSource<engine::ScriptedInputSource>(settings_.script);
    }
    previousInput_ = InputManager::GetInputService();
    InputManager::SetInputService(input_);
    // The program samples its own controls every frame; the runner samples only its own.
    if (input_ == &ownInput_) runtime_.AddSystem(pump_.get());

    // A registration made earlier is kept together with the screens it was given; the one made
    // here has none.
    if (!scenes.HasScene(SceneIndex::Battle)) RegisterBattleScene(scenes);
    scenes.LoadScene(SceneIndex::Battle);
    runtime_.Step();  // the scene switches in at the end of this frame
    begun_ = true;
    return {};
}

// Asks whether an instance exists before calling I(), so a query outside a battle yields null.
InGameManager* BattleRunner::manager() const {
    return InGameManager::IsInstanceValid() ? InGameManager::I() : nullptr;
}

// Empty means either no fault or no manager; IsOver is true without a manager, which tells the two
// apart.
std::string BattleRunner::setupError() const {
    const InGameManager* m = manager();
    return m ? m->setupError : std::string();
}

// A runner that has not begun counts as over, so a Step loop after a refused Begin ends without
// running a frame. A missing manager or a setup fault also ends the run, since no fight can
// follow.
bool BattleRunner::IsOver() const {
    if (!begun_ || frames_ >= settings_.frameLimit) return true;
    const InGameManager* m = manager();
    if (!m || !m->setupError.empty()) return true;
    // A decided match is not enough: isBattleEnd may be set while the closing sequence still needs
    // frames, so the run waits for the reward flag.
    return m->gui && m->gui->isShowReward;
}

// Tested before the frame so that a finished run does not advance, and after it so that the last
// frame already returns false. With a frameLimit of 3 and no earlier end, the calls return true,
// true, false and frames() stays at 3.
bool BattleRunner::Step() {
    if (IsOver()) return false;
    runtime_.Step();
    ++frames_;
    return !IsOver();
}

namespace {

nlohmann::ordered_json SideJson(const SideStats& s) {
    return {{"hits", s.hits},          {"damage", s.damage},
            {"blocks", s.blocks},      {"counters", s.counters},
            {"normal", s.normal},      {"special", s.special},
            {"ultimate", s.ultimate},  {"struggles_won", s.struggles_won},
            {"max_combo", s.max_combo}};
}

}  // namespace

std::string BattleRunner::StatsJson() const {
    InGameManager* m = manager();
    // Without a manager a default MatchStats is printed, so the JSON keeps the same keys.
    const MatchStats stats = m ? m->context().stats : MatchStats{};
    nlohmann::ordered_json j = {{"player", SideJson(stats.player)},
                                {"computer", SideJson(stats.computer)},
                                {"struggles", stats.struggles}};
    return j.dump();
}

BattleSummary BattleRunner::Summary() const {
    BattleSummary s;
    s.frames = frames_;
    const InGameManager* m = manager();
    if (!m) return s;
    // Until the match is decided isPlayerWin is not consulted, so a run cut off by the frame limit
    // before that reports None.
    if (m->isBattleEnd) {
        s.winner = m->isPlayerWin ? BattleSummary::Winner::Player : BattleSummary::Winner::Computer;
    }
    if (const BaseCharacter* p = m->playerP1) {
        s.playerHp = p->HP();
        s.playerMaxHp = p->maxHP;
    }
    if (const BaseCharacter* c = m->npcP2) {
        s.computerHp = c->HP();
        s.computerMaxHp = c->maxHP;
    }
    return s;
}

}  // namespace auraduel
