#pragma once
// The versus and training screen: the player's fighter, then the opponent, then the stage,
// then the fight. Entered from the main menu and the mode select screen; a versus battle comes
// back to it.
//
// Handlers: "OnDone" (next step; FIGHT on the stage step), "OnResetChoose" (a step back),
// "OnBack" (a step back, or the main menu from the first step). Template fields besides the
// selection screens' (selection_view.h): "LBL_P1_NAME", "LBL_P2_NAME" (Text nodes).
#include "ui/selection_view.h"

namespace auraduel {

class VersusView : public SelectionView {
  public:
    enum class ChooseStep : int { CHOOSE_P1_WARRIOR = 0, CHOOSE_P2_WARRIOR = 1, CHOOSE_MAP = 2 };

    int currentP1Warrior = 0;
    int currentP2Warrior = 0;
    ChooseStep currentStep = ChooseStep::CHOOSE_P1_WARRIOR;
    engine::Ref<engine::Text> LBL_P1_NAME;
    engine::Ref<engine::Text> LBL_P2_NAME;

    void Setup(const ViewParams* viewParams) override;
    void WalkedIn() override;
    void ResetData();

    void OnChooseFighter(int i) override;
    void OnNeedUnlock(int i);
    void OnDone();
    void OnResetChoose();
    void OnBack();
    void OnBackKey() override { OnBack(); }

    std::function<void()> FindHandler(std::string_view name, int arg) override;
    void Deserialize(engine::ComponentReader& reader);

  protected:
    void OnLockedFighter(int i) override { OnNeedUnlock(i); }

  private:
    // The fighter in the slot of the current step can fight; tells the player when not.
    bool SlotReady(int i);
    void ShowName(bool isP1, int i);
    // The enemy's preview as a shadow (before the enemy step) or in full colour.
    void ShowEnemyHidden(bool hidden);
    bool defaultsChosen_ = false;
};

}  // namespace auraduel
