#pragma once
// The record of the match being set up or played. Menu screens write it, the battle reads it.
#include "common/game_enums.h"
#include "common/singleton_mono.h"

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

    // The screens (ui/ViewManager hands itself over at boot); none without screens. See
    // view_navigator.h.
    ViewNavigator* viewNavigator = nullptr;
};

}  // namespace auraduel
