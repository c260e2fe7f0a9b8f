#pragma once
// The record of the match being set up or played, and the way between the menu scene and the
// battle scene. Menu screens write the match fields and call OnPlay; the battle reads them; the
// result and pause screens name the screen to come back to with ClearToMenu.
//
// OnLevelFinishedLoading follows the engine's scene-loaded notification: when the menu scene is
// in it switches to defaultViewIndex (through viewNavigator) and, once that screen has walked in,
// lifts the loading cover and starts the menu music; when the battle scene is in it starts the
// battle music.
#include <functional>
#include <string>

#include "common/game_enums.h"
#include "common/singleton_mono.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"

namespace engine {
class Scene;
}

namespace auraduel {

class ViewNavigator;

class GameManager : public SingletonMono<GameManager> {
  public:
    int player_id = 0;
    int npc_id = 0;
    int map_id = 0;
    bool isWin = false;
    GameMode gameMode = GameMode::TOURNAMENT;
    ViewIndex defaultViewIndex = ViewIndex::EmptyView;
    GameLoadDirection loadDirection = GameLoadDirection::MENU_TO_INGAME;
    GAME_DIFFICULT gameDiff = GAME_DIFFICULT::EASY;
    bool isUsedBoostItem = false;
    int showUnlockWarrior = 0;
    int enemyAILv = 0;

    // Each battle OnPlay starts gets the next number. The result screen records a battle's
    // outcome once, for its number, and remembers the screen the mode returns to.
    int matchNumber = 0;
    int recordedMatchNumber = -1;
    ViewIndex matchReturnView = ViewIndex::MenuView;

    // The screens (ui/ViewManager hands them over at boot); none without screens. See
    // view_navigator.h.
    ViewNavigator* viewNavigator = nullptr;

    // Boot step: the menu opens on MenuView; the difficulty from the stored settings.
    engine::Routine DoInitalize();
    void OnLevelFinishedLoading(engine::Scene& scene);

    // Completes the match for the mode and starts the way into the battle behind the battle
    // cover. Refused (false) while the cover is already up (a second click), and when the
    // battle cannot be built: then `battleCheck`'s reason goes to the log and to
    // `onPlayRefused` (the message dialog), the cover never shows and the player stays on the
    // screen they were on.
    bool OnPlay();
    void RandomEnemyAI();
    void RandomVersusEnemyAI();
    void RandomMap();
    void ClearToMenu(ViewIndex defaultView);
    void ResetNewMatch();

    // The battle tells the match record when the fight has begun (the fighters have control) and
    // when it is decided; the modes that keep a record of their matches (the tournament) take
    // them from here.
    void OnMatchStarted();
    void OnMatchDecided(bool playerWon);

    // Why the match now set in the fields cannot be built, in one sentence for the player, or
    // empty when it can. Installed by the battle layer; none means every match is playable.
    static inline std::function<std::string()> battleCheck;
    // Shown the reason when OnPlay refuses a match (the screen layer shows the message dialog).
    static inline std::function<void(const std::string&)> onPlayRefused;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // Fills in what the mode decides; the reason when a record it needs is missing.
    std::string CompleteMatch();
    void Refuse(const std::string& reason);

    engine::Event<engine::Scene&>::Id loadedListener_ = 0;
};

}  // namespace auraduel
