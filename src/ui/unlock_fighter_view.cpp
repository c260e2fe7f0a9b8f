/*
 * Fills the unlock screen from the fighter id in GameManager and leads on from it. Setup sets the
 * picture and the name, PreWalkIn brings up the UNLOCK preview group, and OnOK picks the next
 * screen from the same id.
 */
#include "ui/unlock_fighter_view.h"

#include "engine/resources/component_registry.h"
#include "engine/ui/text.h"
#include "services/config_data_manager.h"
#include "services/game_manager.h"
#include "ui/daily_login_dialog.h"
#include "ui/screen_util.h"
#include "ui/ui2d_manager.h"
#include "ui/view_manager.h"

namespace auraduel {

void UnlockFighterView::Setup(const ViewParams*) {
    const int id = GameManager::I()->showUnlockWarrior;
    const auto& table = ConfigDataManager::configWarrior;
    const ConfigWarriorRecord* r = table ? table->GetRecord(id) : nullptr;
    // An id the table does not know shows the placeholder, never an empty frame.
    UI2DManager::I()->ShowUnlockWarrior(r ? r->GetFullAvatar() : "000000");
    if (LBL_NAME) LBL_NAME->SetText(r ? r->name : "");
}

bool UnlockFighterView::PreWalkIn() {
    UI2DManager::I()->ShowUI(UI2DManager::UI2D::UNLOCK);
    return true;
}

void UnlockFighterView::WalkedIn() {
    EndCover();
}

// The mode is set before the target is chosen, so it holds on both ways out. An id equal to
// kFirstReward gives MenuView without GetView being asked; an id that is neither reward gives
// ChallengesView only if GetView finds it.
void UnlockFighterView::OnOK() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::CLICK);
    GameManager* game = GameManager::I();
    game->gameMode = GameMode::CHALLENGES;
    const int id = game->showUnlockWarrior;
    const bool fromLogin =
        id == DailyLoginDialog::kFirstReward || id == DailyLoginDialog::kSecondReward;
    // The challenge screen may not be in the group (yet): the main menu then.
    const ViewIndex back = !fromLogin && ViewManager::GetView(ViewIndex::ChallengesView)
                               ? ViewIndex::ChallengesView
                               : ViewIndex::MenuView;
    CoveredBackEmptyWithView(back);
}

// An unknown name gives an empty function, which must be tested before it is called.
std::function<void()> UnlockFighterView::FindHandler(std::string_view name, int) {
    if (name == "OnOK") return [this] { OnOK(); };
    return {};
}

void UnlockFighterView::Deserialize(engine::ComponentReader& r) {
    DeserializeView(r);
    r.ReadRef("LBL_NAME", LBL_NAME);
}

}  // namespace auraduel
