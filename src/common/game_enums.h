/*
 * Gives the shared enumerations fixed int values, so adding an enumerator does not renumber the
 * others.
 */
#pragma once
// Enumerations shared by the fighters, the services and the screens.

namespace auraduel {

enum class GameMode : int { TOURNAMENT = 0, VERSUS = 1, CHALLENGES = 2, TRANING = 3, BOSS = 4 };

enum class GAME_DIFFICULT : int { EASY = 0, NORMAL = 1, HARD = 2 };

enum class GameLoadDirection : int { MENU_TO_INGAME = 0, INGAME_TO_MENU = 1, INGAME_TO_INGAME = 2 };

// Not contiguous: 6 and 7 name no view and NONE is -1, so a loop or array over these values must
// allow for gaps.
enum class ViewIndex : int {
    NONE = -1,
    EmptyView = 0,
    MenuView = 1,
    ArcadeView = 2,
    VersusView = 3,
    PrepareFightView = 4,
    UnlockFighterView = 5,
    PauseView = 8,
    HelpView = 9,
    SelectModeView = 10,
    ShopView = 11,
    RewardView = 12,
    IAPShopView = 13,
    TutorialView = 14,
    ChallengesView = 15,
    BossView = 16,
    TournamentView = 17,
};

enum class ViewGroupIndex : int { MainViewGroup = 0, InGameViewGroup = 1 };

}  // namespace auraduel
