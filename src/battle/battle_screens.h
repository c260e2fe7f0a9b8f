#pragma once
// How the battle reaches its screens without depending on them: the in-game view group (ui/,
// PauseView and RewardView) implements this, and whoever registers the battle scene passes it in
// (RegisterBattleScene). The screens in turn call the battle directly (InGameManager::PauseGame,
// ChangeScene, InGameGUI::HideAll), since ui/ sits above battle/.
//
// Without screens (a headless battle, a test) the pause button freezes and resumes the battle
// by itself, and a match ends when the closing sequence reaches the reward screen's moment.
#include <string>

namespace auraduel {

class BattleScreens {
  public:
    virtual ~BattleScreens() = default;
    // The pause button was pressed: the pause screen walks in (and pauses the battle).
    virtual void ShowPauseScreen() = 0;
    // The pause screen is asked for or on show, or closed in this very frame (the key press
    // that resumed the battle must not pause it again).
    virtual bool IsPauseScreenUp() const = 0;
    // The closing sequence of a decided match is over: the reward screen walks in.
    virtual void ShowRewardScreen() = 0;
    // The battle was refused while it was being built, before its fight: its data did not load
    // or read (`reason`, one sentence, as in InGameManager::setupError). The message dialog says
    // so and the game goes back to where the player came from. By default nothing happens.
    virtual void ShowSetupError(const std::string& reason) { (void)reason; }
};

}  // namespace auraduel
