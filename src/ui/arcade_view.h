#pragma once
// One fighter, then a stage: the screen the tournament (fighter only: it starts a new bracket)
// and the other single-fighter modes use.
//
// Handlers: "OnDone", "OnResetChoose", "OnBack", "OnShop". Template fields besides the
// selection screens' (selection_view.h): "LBL_NAME" (Text node: the chosen fighter's name).
#include "ui/selection_view.h"

namespace auraduel {

class ArcadeView : public SelectionView {
  public:
    enum class ChooseStep : int { CHOOSE_WARRIOR = 0, CHOOSE_MAP = 1 };

    int currentWarrior = 0;
    ChooseStep currentStep = ChooseStep::CHOOSE_WARRIOR;
    engine::Ref<engine::Text> LBL_NAME;

    // Starts the tournament with the chosen fighter (false: it could not be drawn, the old one
    // stays); installed with the tournament screen. Without it a tournament cannot be started
    // here.
    static inline std::function<bool(int warriorId)> startNewTournament;

    bool PreWalkIn() override;
    void WalkedIn() override;

    void OnChooseFighter(int i) override;
    void OnDone();
    void OnResetChoose();
    void OnBack();
    void OnShop();
    void OnBackKey() override { OnBack(); }

    std::function<void()> FindHandler(std::string_view name, int arg) override;
    void Deserialize(engine::ComponentReader& reader);

  protected:
    void OnLockedFighter(int i) override;

  private:
    void ChooseWarriorForTournament();
    void MarkFighter(int i);
};

}  // namespace auraduel
