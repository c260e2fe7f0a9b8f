/*
 * Runs the versus setup as three steps held in currentStep: the player's fighter, the enemy, then
 * the map. OnDone goes one step forward, OnResetChoose one back, and OnBack leaves the screen only
 * from the first. OnChooseFighter works on the slot that the current step names, so currentStep
 * has to be set before it is called. The picks are list indexes; the last OnDone turns them into
 * record ids on GameManager and starts play.
 */
#include "ui/versus_view.h"

#include "engine/resources/component_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "services/config_data_manager.h"
#include "services/game_manager.h"
#include "ui/screen_util.h"
#include "ui/selection_items.h"
#include "ui/ui2d_manager.h"

namespace auraduel {

void VersusView::Setup(const ViewParams* viewParams) {
    UI2DManager::I()->ShowUI(UI2DManager::UI2D::VERSUS);
    SelectionView::Setup(viewParams);
    if (!defaultsChosen_) {
        // A fresh screen suggests an opponent other than the player's own fighter (the first
        // fighter that can be played), rather than a mirror match.
        defaultsChosen_ = true;
        // With player 0 and fighter 1 locked, this settles on 2 if that one is unlocked and ready.
        // When none qualifies the enemy stays as it was, and as the flag is already set, later
        // calls do not look again.
        for (int i = 0; i < fighterCount(); ++i) {
            if (i != currentP1Warrior && IsFighterUnlocked(i) && IsFighterReady(i)) {
                currentP2Warrior = i;
                break;
            }
        }
    }
}

void VersusView::WalkedIn() {
    ResetData();
    EndCover();
}

void VersusView::ResetData() {
    // Set first, as OnChooseFighter reads it to find the slot. currentP2Warrior keeps its value
    // through the reset, so the dark preview and the enemy step both start from the last choice.
    currentStep = ChooseStep::CHOOSE_P1_WARRIOR;
    OnChooseFighter(currentP1Warrior);
    MarkStage(currentMap);
    // Until the enemy is picked its preview is a shadow of the last choice.
    ShowEnemyHidden(true);
    if (LBL_P2_NAME) LBL_P2_NAME->SetText("???");
    SetDoneLabel("NEXT");
    FreezeLayout();
}

// Hiding loads the picture of currentP2Warrior and tints it nearly black. Showing only puts the
// colour back to white, so the caller must have set the picture already, as OnChooseFighter does.
void VersusView::ShowEnemyHidden(bool hidden) {
    engine::UIImage* preview = UI2DManager::I()->versusPlayer2.get();
    if (!preview) return;
    if (hidden) {
        const ConfigWarriorRecord* r = Warrior(currentP2Warrior);
        UI2DManager::I()->ShowVersusPlayer2Choose(r ? r->GetFullAvatar()
                                                    : std::string(UI2DManager::kPlaceholder));
    }
    preview->SetColor(hidden ? engine::Color{0.06f, 0.05f, 0.12f, 0.92f} : engine::Color::white());
}

void VersusView::ShowName(bool isP1, int i) {
    const engine::Ref<engine::Text>& label = isP1 ? LBL_P1_NAME : LBL_P2_NAME;
    if (!label) return;
    const ConfigWarriorRecord* r = Warrior(i);
    label->SetText(r ? r->name : std::string("???"));
}

// Does not test for locks: SlotReady does that in OnDone. An index out of range, a missing record
// or a call in the map step changes nothing.
void VersusView::OnChooseFighter(int i) {
    if (i < 0 || i >= fighterCount()) return;
    const ConfigWarriorRecord* r = Warrior(i);
    if (!r) return;
    const bool isP1 = currentStep == ChooseStep::CHOOSE_P1_WARRIOR;
    if (currentStep == ChooseStep::CHOOSE_MAP) return;
    int& slot = isP1 ? currentP1Warrior : currentP2Warrior;
    if (isP1) {
        UI2DManager::I()->ShowVersusPlayer1Choose(r->GetFullAvatar());
    } else {
        UI2DManager::I()->ShowVersusPlayer2Choose(r->GetFullAvatar());
        ShowEnemyHidden(false);
    }
    // The old mark is cleared before the new one is set, so picking the same fighter again (slot
    // 3, i 3) leaves it marked. slot must take i only after the old item has been looked up.
    if (slot >= 0 && slot < fighterCount()) {
        if (CharacterItem* old = fighterList[slot].get()) old->SetChoosed(false, isP1);
    }
    if (CharacterItem* item = fighterList[i].get()) item->SetChoosed(true, isP1);
    slot = i;
    ShowName(isP1, i);
}

void VersusView::OnNeedUnlock(int i) {
    const ConfigWarriorRecord* r = Warrior(i);
    if (!r || r->unlock_stage <= 0) return;
    ShowMessage("You need to finish STAGE " + std::to_string(r->unlock_stage) +
                " on STORY MODE to unlock this warrior!!");
}

// For a locked fighter TellNotReady is not asked. With an unlock_stage of 0 or less OnNeedUnlock
// shows nothing, but the answer is still false.
bool VersusView::SlotReady(int i) {
    if (!IsFighterUnlocked(i)) {
        OnNeedUnlock(i);
        return false;
    }
    return !TellNotReady(i);
}

void VersusView::OnDone() {
    if (!ScreenCanAct()) return;
    switch (currentStep) {
        case ChooseStep::CHOOSE_P1_WARRIOR:
            PlayMenuSound(MenuSoundIndex::CLICK);
            if (!SlotReady(currentP1Warrior)) return;
            if (LBL_DESCRIPTION) LBL_DESCRIPTION->SetText("Choose your enemy");
            currentStep = ChooseStep::CHOOSE_P2_WARRIOR;
            // The player's item is reset before the enemy is chosen, so with the same fighter in
            // both slots the enemy's mark is set last.
            if (CharacterItem* item = fighterList[currentP1Warrior].get()) item->ResetChoosed();
            OnChooseFighter(currentP2Warrior);
            break;
        case ChooseStep::CHOOSE_P2_WARRIOR:
            PlayMenuSound(MenuSoundIndex::CLICK);
            if (!SlotReady(currentP2Warrior)) return;
            if (LBL_DESCRIPTION) LBL_DESCRIPTION->SetText("Choose your map");
            currentStep = ChooseStep::CHOOSE_MAP;
            SlidePanels(true, true);
            SetDoneLabel("FIGHT!");
            break;
        case ChooseStep::CHOOSE_MAP: {
            PlayMenuSound(MenuSoundIndex::FIGHT);
            const ConfigBattleMapRecord* map = Stage(currentMap);
            const ConfigWarriorRecord* p1 = Warrior(currentP1Warrior);
            const ConfigWarriorRecord* p2 = Warrior(currentP2Warrior);
            // Nothing reaches GameManager unless the map and both fighters have records, and the
            // three ids are in place before OnPlay.
            if (!map || !p1 || !p2) return;
            GameManager* game = GameManager::I();
            game->map_id = map->id;
            game->player_id = p1->id;
            game->npc_id = p2->id;
            game->OnPlay();
            break;
        }
    }
}

void VersusView::OnResetChoose() {
    if (!ScreenCanAct()) return;
    switch (currentStep) {
        case ChooseStep::CHOOSE_P1_WARRIOR:
            break;
        case ChooseStep::CHOOSE_P2_WARRIOR:
            if (LBL_DESCRIPTION) LBL_DESCRIPTION->SetText("Choose your fighter");
            currentStep = ChooseStep::CHOOSE_P1_WARRIOR;
            if (CharacterItem* item = fighterList[currentP2Warrior].get()) item->ResetChoosed();
            OnChooseFighter(currentP1Warrior);
            SetDoneLabel("NEXT");
            break;
        case ChooseStep::CHOOSE_MAP:
            if (LBL_DESCRIPTION) LBL_DESCRIPTION->SetText("Choose your enemy");
            currentStep = ChooseStep::CHOOSE_P2_WARRIOR;
            SlidePanels(false, true);
            SetDoneLabel("NEXT");
            break;
    }
}

// From the map step two calls lead back to the first step, and a third goes to the main menu.
void VersusView::OnBack() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::BACK);
    if (currentStep == ChooseStep::CHOOSE_P1_WARRIOR) {
        CoveredSwitch(ViewIndex::MenuView);
    } else {
        OnResetChoose();
    }
}

std::function<void()> VersusView::FindHandler(std::string_view name, int) {
    if (name == "OnDone") return [this] { OnDone(); };
    if (name == "OnResetChoose") return [this] { OnResetChoose(); };
    if (name == "OnBack") return [this] { OnBack(); };
    return {};
}

void VersusView::Deserialize(engine::ComponentReader& r) {
    DeserializeSelection(r);
    r.ReadRef("LBL_P1_NAME", LBL_P1_NAME);
    r.ReadRef("LBL_P2_NAME", LBL_P2_NAME);
}

}  // namespace auraduel
