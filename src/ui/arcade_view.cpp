/*
 * Walks the player through choosing a fighter and then a stage, with currentStep deciding what the
 * done and back buttons mean. WalkedIn puts the screen at the fighter step; OnDone moves on to the
 * stage step and, from there, writes both ids to the GameManager and starts the fight. In
 * tournament mode there is no stage step: OnDone hands the fighter to startNewTournament and
 * switches to the tournament screen. MarkFighter changes currentWarrior together with the
 * portrait, the item markers and the name.
 */
#include "ui/arcade_view.h"

#include "engine/resources/component_registry.h"
#include "engine/ui/text.h"
#include "services/config_data_manager.h"
#include "services/game_manager.h"
#include "ui/screen_util.h"
#include "ui/selection_items.h"
#include "ui/ui2d_manager.h"
#include "ui/view_manager.h"

namespace auraduel {

bool ArcadeView::PreWalkIn() {
    UI2DManager::I()->ShowUI(UI2DManager::UI2D::ARCADE);
    return true;
}

void ArcadeView::WalkedIn() {
    // Setup cleared every marker: the choices are marked again, whatever their index (the
    // choose handlers skip a tap on the fighter or stage already chosen).
    MarkFighter(currentWarrior);
    MarkStage(currentMap);
    currentStep = ChooseStep::CHOOSE_WARRIOR;
    SetDoneLabel(GameManager::I()->gameMode == GameMode::TOURNAMENT ? "START" : "NEXT");
    FreezeLayout();
    EndCover();
}

void ArcadeView::OnChooseFighter(int i) {
    // A repeated tap is dropped, except on index 0, which is also the starting value: choosing 3
    // twice marks once, choosing 0 twice marks twice.
    if (i == currentWarrior && currentWarrior != 0) return;
    MarkFighter(i);
}

void ArcadeView::MarkFighter(int i) {
    // The former choice stays when the index is out of range or has no record.
    if (i < 0 || i >= fighterCount()) return;
    const ConfigWarriorRecord* r = Warrior(i);
    if (!r) return;
    UI2DManager::I()->ShowArcadePlayerChoose(r->GetFullAvatar());
    // Off before on: re-marking the current fighter, as WalkedIn does, must end with its marker
    // set.
    if (CharacterItem* old = fighterList[currentWarrior].get()) old->SetChoosed(false, true);
    if (CharacterItem* item = fighterList[i].get()) item->SetChoosed(true, true);
    currentWarrior = i;
    if (LBL_NAME) LBL_NAME->SetText(r->name);
}

void ArcadeView::OnLockedFighter(int) {
    ShowMessage("This warrior hasn't unlocked!!");
}

void ArcadeView::OnDone() {
    if (!ScreenCanAct()) return;
    if (currentStep == ChooseStep::CHOOSE_WARRIOR) {
        PlayMenuSound(MenuSoundIndex::CLICK);
        // Marking does not check the lock, so it is checked before going on.
        if (!IsFighterUnlocked(currentWarrior)) {
            OnLockedFighter(currentWarrior);
            return;
        }
        if (TellNotReady(currentWarrior)) return;
        if (GameManager::I()->gameMode == GameMode::TOURNAMENT) {
            ChooseWarriorForTournament();
            return;
        }
        SlidePanels(true, true);
        if (LBL_DESCRIPTION) LBL_DESCRIPTION->SetText("Choose your map");
        currentStep = ChooseStep::CHOOSE_MAP;
        SetDoneLabel("FIGHT!");
        return;
    }
    PlayMenuSound(MenuSoundIndex::FIGHT);
    const ConfigBattleMapRecord* map = Stage(currentMap);
    const ConfigWarriorRecord* warrior = Warrior(currentWarrior);
    // Both records are needed before either id is written, so a missing one leaves the game's
    // choice as it was.
    if (!map || !warrior) return;
    GameManager* game = GameManager::I();
    game->map_id = map->id;
    game->player_id = warrior->id;
    game->OnPlay();
}

void ArcadeView::ChooseWarriorForTournament() {
    const ConfigWarriorRecord* warrior = Warrior(currentWarrior);
    if (!warrior) return;
    // Tested before the draw, so a new bracket is not started without a screen to show it.
    if (!startNewTournament || !ViewManager::GetView(ViewIndex::TournamentView)) {
        ShowMessage("The tournament cannot be started yet.");
        return;
    }
    if (!startNewTournament(warrior->id)) {
        ShowMessage("There are not enough fighters ready for a tournament.");
        return;
    }
    PlayMenuSound(MenuSoundIndex::CLICK);
    CoveredSwitch(ViewIndex::TournamentView);
}

// currentWarrior and currentMap are kept, so going back does not lose the choices.
void ArcadeView::OnResetChoose() {
    currentStep = ChooseStep::CHOOSE_WARRIOR;
    if (LBL_DESCRIPTION) LBL_DESCRIPTION->SetText("Choose your fighter");
    SlidePanels(false, true);
    SetDoneLabel(GameManager::I()->gameMode == GameMode::TOURNAMENT ? "START" : "NEXT");
}

void ArcadeView::OnBack() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::BACK);
    if (currentStep == ChooseStep::CHOOSE_MAP) {
        OnResetChoose();
        return;
    }
    CoveredSwitch(GameManager::I()->gameMode == GameMode::TOURNAMENT ? ViewIndex::TournamentView
                                                                     : ViewIndex::SelectModeView);
}

void ArcadeView::OnShop() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::CLICK);
    CoveredSwitch(ViewIndex::ShopView);
}

std::function<void()> ArcadeView::FindHandler(std::string_view name, int) {
    if (name == "OnDone") return [this] { OnDone(); };
    if (name == "OnResetChoose") return [this] { OnResetChoose(); };
    if (name == "OnBack") return [this] { OnBack(); };
    if (name == "OnShop") return [this] { OnShop(); };
    // An unknown name gives an empty function.
    return {};
}

void ArcadeView::Deserialize(engine::ComponentReader& r) {
    DeserializeSelection(r);
    r.ReadRef("LBL_NAME", LBL_NAME);
}

}  // namespace auraduel
