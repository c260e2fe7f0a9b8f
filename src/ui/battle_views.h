#pragma once
// The screens over a battle: the pause screen and the result screen (the in-game group).
//
// PauseView: handlers "OnResume" (back resumes too) and "OnExit" (to the main menu; the match is
// not recorded). The battle is frozen while it is shown.
//
// RewardView: the result of the match, and "OnNext", which leaves the battle for the screen the
// mode returns to. The outcome is recorded when the screen first comes up, once per battle
// (GameManager::matchNumber), and stored at once: a double click on next, the screen set up
// again, or the game closed on it neither loses nor repeats what the battle won. What a mode
// shows and records is a RewardView::ModeRule; versus and training have theirs, and the story,
// boss and tournament modes add theirs with SetModeRule. A mode without a rule shows the result
// and returns to the main menu. Plain ads between battles start when the screen has walked in.
// Template fields: "LBL_RESULT", "LBL_MODE", "LBL_P1_NAME", "LBL_P2_NAME", "LBL_P1_HP",
// "LBL_P2_HP", "LBL_ROWS" (Text nodes), "IMG_P1", "IMG_P2" (Image nodes), "OBJ_WIN", "OBJ_LOSE"
// (nodes shown with the result).
#include <functional>
#include <string>
#include <vector>

#include "common/game_enums.h"
#include "engine/core/object.h"
#include "ui/view.h"

namespace engine {
class GameObject;
class Text;
class UIImage;
}  // namespace engine

namespace auraduel {

class GameManager;

class PauseView : public View {
  public:
    bool PreWalkIn() override;
    void OnResume();
    void OnExit();
    void OnBackKey() override { OnResume(); }
    std::function<void()> FindHandler(std::string_view name, int arg) override;

  private:
    bool leaving_ = false;
};

class RewardView : public View {
  public:
    struct ModeRule {
        // Lines under the result ("Difficulty: NORMAL", "Stage 4 cleared!"), worked out before
        // the outcome is recorded.
        std::function<std::vector<std::string>(bool isWin)> describe;
        // Records the outcome (once per battle, when the result screen first comes up); returns
        // the screen to come back to.
        std::function<ViewIndex(bool isWin)> record;
    };
    static void SetModeRule(GameMode mode, ModeRule rule);
    static const ModeRule* FindModeRule(GameMode mode);

    engine::Ref<engine::Text> LBL_RESULT, LBL_MODE, LBL_P1_NAME, LBL_P2_NAME, LBL_P1_HP, LBL_P2_HP,
        LBL_ROWS;
    engine::Ref<engine::UIImage> IMG_P1, IMG_P2;
    engine::Ref<engine::GameObject> OBJ_WIN, OBJ_LOSE;

    void Setup(const ViewParams* viewParams) override;
    bool PreWalkIn() override;
    void WalkedIn() override;
    void OnNext();
    std::function<void()> FindHandler(std::string_view name, int arg) override;
    void Deserialize(engine::ComponentReader& reader);

  private:
    void ShowResult(bool isWin);
    void RecordOutcome(GameManager& game);
    bool leaving_ = false;
    std::string rows_;
    int rowsMatch_ = -1;
};

}  // namespace auraduel
