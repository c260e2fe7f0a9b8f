/*
 * Prepares a match and starts the way into battle, then reacts when the menu or battle scene has
 * loaded. OnPlay lets CompleteMatch fill in what the mode decides, has battleCheck judge the
 * finished fields and only then asks the cover to enter the battle; a reason found on the way goes
 * through Refuse. The match fields are shared state: what CompleteMatch does not set for a mode
 * must have been written by the caller beforehand. In a tournament, player_id and npc_id also
 * identify the match when its start and result are reported, so they must not change in between.
 */
#include "services/game_manager.h"

#include "common/enum_names.h"
#include "common/game_config.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "services/audio_manager.h"
#include "services/config_data_manager.h"
#include "services/data_manager.h"
#include "services/global_gui.h"
#include "services/tournament_manager.h"
#include "services/view_navigator.h"

namespace auraduel {

void GameManager::Awake() {
    if (!singleton) singleton = this;
    // The listener captures this, so its id is kept for OnDestroy; left registered, it would be
    // called on a destroyed object.
    loadedListener_ = runtime().scenes().sceneLoaded.Add(
        [this](engine::Scene& scene) { OnLevelFinishedLoading(scene); });
}

void GameManager::OnDestroy() {
    runtime().scenes().sceneLoaded.Remove(loadedListener_);
}

engine::Routine GameManager::DoInitalize() {
    // Only the first menu opens by this value; ClearToMenu replaces it before later returns.
    defaultViewIndex = ViewIndex::MenuView;
    gameDiff = DataManager::I()->GetGameDiff();
    co_await engine::NextFrame();
}

void GameManager::OnLevelFinishedLoading(engine::Scene& scene) {
    if (scene.buildIndex() == SceneIndex::MainScene) {
        ViewNavigator* flow = viewNavigator;
        // The cover is lifted and the menu music started only in the callback of SwitchView, so
        // without a navigator neither happens here.
        if (!flow) {
            engine::Log::Error("[GameManager] The menu scene is in but there is no view manager");
            return;
        }
        flow->SwitchView(defaultViewIndex, [] {
            if (GlobalGUI::Existing() && GlobalGUI::I()->loadMainMenu) {
                GlobalGUI::I()->loadMainMenu->HideBackground();
            }
            if (AudioManager::Existing()) AudioManager::I()->PlayMusic(MusicIndex::MENU);
        });
    } else if (scene.buildIndex() == SceneIndex::Battle) {
        if (AudioManager::Existing()) AudioManager::I()->PlayMusic(MusicIndex::BATTLE);
    }
}

// An empty result means the match is ready. Tournament and story stages set both fighters, the map
// and the AI level; a boss fight sets only the opponent and the AI level, versus only the AI
// level, and TRANING nothing.
std::string GameManager::CompleteMatch() {
    switch (gameMode) {
        case GameMode::TOURNAMENT: {
            const TournamentManager* tournament = TournamentManager::Existing();
            // Tested before any field is written, so a refusal leaves the fighters and the map as
            // they were.
            if (!tournament || !tournament->HasMatchToPlay()) {
                return "there is no tournament match to play";
            }
            player_id = tournament->GetPlayerWarriorID();
            npc_id = tournament->GetEnemyWarriorID();
            RandomEnemyAI();
            RandomMap();
            break;
        }
        case GameMode::VERSUS:
            RandomVersusEnemyAI();
            break;
        case GameMode::CHALLENGES: {
            const int id = DataManager::I()->saveData.challengesID;
            const auto& table = ConfigDataManager::configChallenges;
            const ConfigChallengesRecord* r = table ? table->GetRecord(id) : nullptr;
            // Stage ids count from 0 but are shown from 1: id 12 is named as stage 13.
            // UpdateChallenges does not stop at the end of the table, so a finished story can end
            // up here.
            if (!r) return "there is no story stage " + std::to_string(id + 1) + " to play";
            map_id = r->map_id;
            player_id = r->player_id;
            npc_id = r->enemy_id;
            enemyAILv = r->difficult;
            break;
        }
        case GameMode::BOSS: {
            const int id = DataManager::I()->saveData.bossData.bossID;
            const auto& table = ConfigDataManager::configBoss;
            const ConfigBossRecord* r = table ? table->GetRecord(id) : nullptr;
            if (!r) return "there is no boss " + std::to_string(id + 1) + " to fight";
            // The opponent is the record's boss_id; bossID in the save is only the key of the
            // record.
            npc_id = r->boss_id;
            enemyAILv = r->difficult;
            break;
        }
        case GameMode::TRANING:
            break;
    }
    return {};
}

void GameManager::Refuse(const std::string& reason) {
    engine::Log::Warning("[GameManager] The battle cannot start: " + reason);
    if (onPlayRefused) onPlayRefused(reason);
}

bool GameManager::OnPlay() {
    LoadBattle* cover = GlobalGUI::Existing() ? GlobalGUI::I()->loadBattle.get() : nullptr;
    // Tested before CompleteMatch, which could otherwise draw another map and AI level for the
    // battle already being entered.
    if (cover && cover->IsShown()) return false;  // already on the way
    // The power-up is bought for one story battle: it never carries into another mode.
    if (gameMode != GameMode::CHALLENGES) isUsedBoostItem = false;
    if (std::string why = CompleteMatch(); !why.empty()) {
        Refuse(why);
        return false;
    }
    // Runs after CompleteMatch because it judges the fields that were just filled in.
    if (battleCheck) {
        if (std::string why = battleCheck(); !why.empty()) {
            Refuse(why);
            return false;
        }
    }
    // A missing cover passes the first test above, so a reason that concerns the match itself is
    // reported before this one.
    if (!cover) {
        Refuse("the battle cover is missing from the boot scene");
        return false;
    }
    loadDirection = GameLoadDirection::MENU_TO_INGAME;
    if (!cover->EnterBattle([] {
            if (ViewNavigator* flow = GameManager::I()->viewNavigator) {
                flow->SwitchView(ViewIndex::EmptyView, nullptr);
            }
        })) {
        return false;
    }
    // Counted only once the cover has accepted, so refused attempts use up no number. The first
    // battle gets 1, which differs from the initial recordedMatchNumber of -1.
    ++matchNumber;
    return true;
}

// Up to 10 matches the level follows experience: 0 to 5 played give 0, 6 to 10 give 1. That branch
// also keeps a count of 0 away from the division. The division is between integers, so 11 wins in
// 11 matches give 1 and level 4, while 10 wins in 11 give 0 and a random level.
void GameManager::RandomEnemyAI() {
    const GameSaveData& save = DataManager::I()->saveData;
    const int plays = save.totalPlayMatch;
    const int wins = save.totalWinMatch;
    if (plays <= 10) {
        enemyAILv = plays >= 6 ? 1 : 0;
    } else if (wins / plays >= 1) {
        enemyAILv = 4;
    } else {
        enemyAILv = engine::Random::Global().Range(0, 2);
    }
}

void GameManager::RandomVersusEnemyAI() {
    switch (gameDiff) {
        case GAME_DIFFICULT::EASY:
            enemyAILv = 0;
            break;
        case GAME_DIFFICULT::HARD:
            enemyAILv = 4;
            break;
        case GAME_DIFFICULT::NORMAL: {
            const int r = engine::Random::Global().Range(0, 100);
            // The draw is split at 40 and 90: 39 gives level 1, 40 and 89 give 2, and 90 gives 3.
            enemyAILv = r < 40 ? 1 : r < 90 ? 2 : 3;
            break;
        }
    }
}

void GameManager::RandomMap() {
    const auto& maps = ConfigDataManager::configBattleMap;
    const int count = maps ? static_cast<int>(maps->records.size()) : 0;
    // The number is drawn from the size of the table and not looked up in it, so map ids have to
    // run from 1 without gaps. With an empty or absent table map_id keeps its value.
    if (count > 0) map_id = engine::Random::Global().Range(1, count + 1);
}

// Only notes where to go and loads nothing; it has to be called before the menu scene is in,
// because OnLevelFinishedLoading reads defaultViewIndex at that moment.
void GameManager::ClearToMenu(ViewIndex defaultView) {
    isUsedBoostItem = false;
    defaultViewIndex = defaultView;
    loadDirection = GameLoadDirection::INGAME_TO_MENU;
}

void GameManager::OnMatchStarted() {
    if (gameMode != GameMode::TOURNAMENT) return;
    if (TournamentManager* tournament = TournamentManager::Existing()) {
        tournament->MatchStarted(player_id, npc_id);
    }
}

void GameManager::OnMatchDecided(bool playerWon) {
    if (gameMode != GameMode::TOURNAMENT) return;
    if (TournamentManager* tournament = TournamentManager::Existing()) {
        tournament->ReportResult(player_id, npc_id, playerWon);
    }
}

void GameManager::ResetNewMatch() {
    loadDirection = GameLoadDirection::INGAME_TO_INGAME;
    // The power-up was paid for the battle just left, so the next one starts without it.
    isUsedBoostItem = false;
}

}  // namespace auraduel
