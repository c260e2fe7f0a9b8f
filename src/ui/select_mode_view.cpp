/*
 * Lets the player look through the game modes and start one. Selecting a mode changes
 * currentGameMode alone and redraws the texts; OnGo is what copies it to GameManager and switches
 * to the screen ScreenOf names. The difficulty works differently: OnChangeDiff writes it straight
 * into GameManager, and OnGo saves it. ShowMode draws the mode and ends with ShowDifficult, which
 * has the last word on the reward text.
 */
#include "ui/select_mode_view.h"

#include "engine/render/render_fields.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "services/config_data_manager.h"
#include "services/data_manager.h"
#include "services/game_manager.h"
#include "ui/screen_util.h"
#include "ui/ui2d_manager.h"
#include "ui/view_manager.h"

namespace auraduel {

// Setup uses this to test whether a mode can be opened and OnGo to open it, so a button's state
// and its destination agree. A value that matches no case ends at VersusView through the final
// return.
ViewIndex SelectModeView::ScreenOf(GameMode mode) {
    switch (mode) {
        case GameMode::BOSS:
            return ViewIndex::BossView;
        case GameMode::CHALLENGES:
            return ViewIndex::ChallengesView;
        case GameMode::TOURNAMENT:
            return ViewIndex::TournamentView;
        case GameMode::VERSUS:
        case GameMode::TRANING:
            return ViewIndex::VersusView;
    }
    return ViewIndex::VersusView;
}

void SelectModeView::Setup(const ViewParams*) {
    if (LBL_MONEY) LBL_MONEY->SetText("x" + std::to_string(DataManager::I()->money()));
    for (size_t i = 0; i < IMG_BTN_MODE.size(); ++i) {
        engine::UIImage* image = IMG_BTN_MODE[i].get();
        // The Button is looked up on the same node as the picture. A missing picture or Button
        // gives null, which SetButtonAvailable ignores.
        engine::Button* b = image ? image->GetComponent<engine::Button>() : nullptr;
        SetButtonAvailable(b, ViewManager::GetView(ScreenOf(static_cast<GameMode>(i))) != nullptr);
    }
    if (BTN_SHOP) BTN_SHOP->SetActive(ViewManager::GetView(ViewIndex::ShopView) != nullptr);
    // currentGameMode is not reset here, so a view that is set up again shows the mode selected
    // last.
    ShowMode();
}

bool SelectModeView::PreWalkIn() {
    UI2DManager::I()->ShowUI(UI2DManager::UI2D::SELECTMODE);
    return true;
}

void SelectModeView::WalkedIn() {
    EndCover();
}

// Without a table or a record the texts keep what they showed before, while the highlight and the
// difficulty are still updated.
void SelectModeView::ShowMode() {
    const auto& table = ConfigDataManager::configGameMode;
    const ConfigGameModeRecord* record =
        table ? table->GetRecord(static_cast<int>(currentGameMode)) : nullptr;
    if (record) {
        if (LBL_MODE_NAME) LBL_MODE_NAME->SetText(record->name);
        if (LBL_RULE) LBL_RULE->SetText(record->rule);
        if (LBL_REWARD) {
            LBL_REWARD->SetText(record->reward < 0 ? "x???" : "x" + std::to_string(record->reward));
        }
    }
    for (size_t i = 0; i < IMG_BTN_MODE.size() && i < 5; ++i) {
        if (engine::UIImage* image = IMG_BTN_MODE[i].get()) {
            // List positions are compared with the mode's number, so the pictures must stand in
            // GameMode order. Unselected ones are set back to white, which clears the previous
            // highlight.
            image->SetColor(static_cast<int>(i) == static_cast<int>(currentGameMode)
                                ? choosedColor
                                : engine::Color::white());
        }
    }
    // Must come after the record's texts: for versus it replaces the record's reward with that of
    // the difficulty, for example "x200" on NORMAL.
    ShowDifficult();
}

// Only versus shows a difficulty; other modes hide the button and keep the reward ShowMode wrote.
// The texts start out as those of HARD, so that case has nothing to set.
void SelectModeView::ShowDifficult() {
    if (currentGameMode != GameMode::VERSUS) {
        if (BTN_DIFF) BTN_DIFF->SetActive(false);
        return;
    }
    if (BTN_DIFF) BTN_DIFF->SetActive(true);
    const char* diff = "DIFFICULT: HARD";
    const char* reward = "x300";
    switch (GameManager::I()->gameDiff) {
        case GAME_DIFFICULT::EASY:
            diff = "DIFFICULT: EASY";
            reward = "x100";
            break;
        case GAME_DIFFICULT::NORMAL:
            diff = "DIFFICULT: NORMAL";
            reward = "x200";
            break;
        case GAME_DIFFICULT::HARD:
            break;
    }
    if (LBL_DIFF) LBL_DIFF->SetText(diff);
    if (LBL_REWARD) LBL_REWARD->SetText(reward);
}

void SelectModeView::OnSelectMode(int mode) {
    // The argument comes from the template, so it is checked before the cast; 0 to 4 are the five
    // modes.
    if (mode < 0 || mode > 4) return;
    PlayMenuSound(MenuSoundIndex::CHOOSE);
    currentGameMode = static_cast<GameMode>(mode);
    ShowMode();
}

// Steps round EASY, NORMAL, HARD and back to EASY. Only ShowDifficult is needed afterwards, as the
// name, the rule and the highlight do not depend on the difficulty.
void SelectModeView::OnChangeDiff() {
    PlayMenuSound(MenuSoundIndex::CLICK);
    GameManager* game = GameManager::I();
    switch (game->gameDiff) {
        case GAME_DIFFICULT::EASY:
            game->gameDiff = GAME_DIFFICULT::NORMAL;
            break;
        case GAME_DIFFICULT::NORMAL:
            game->gameDiff = GAME_DIFFICULT::HARD;
            break;
        case GAME_DIFFICULT::HARD:
            game->gameDiff = GAME_DIFFICULT::EASY;
            break;
    }
    ShowDifficult();
}

// The mode and difficulty are settled before the switch is asked for, so the next screen finds
// them ready.
void SelectModeView::OnGo() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::CLICK);
    GameManager::I()->gameMode = currentGameMode;
    // Training saves the difficulty too, although its button is hidden there; the value is
    // whatever GameManager holds at that moment. Leaving through OnBack or OnShop does not save
    // it.
    if (currentGameMode == GameMode::VERSUS || currentGameMode == GameMode::TRANING) {
        DataManager::I()->SaveGameDiff();
    }
    CoveredSwitch(ScreenOf(currentGameMode));
}

void SelectModeView::OnBack() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::BACK);
    // The history is cleared on the way, so the menu becomes a starting point again and does not
    // lead back here.
    CoveredBackEmptyWithView(ViewIndex::MenuView);
}

void SelectModeView::OnShop() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::CLICK);
    CoveredBackEmptyWithView(ViewIndex::ShopView);
}

// The argument of OnSelectMode is fixed at lookup, so five buttons can share one handler name. An
// unknown name gives an empty function.
std::function<void()> SelectModeView::FindHandler(std::string_view name, int arg) {
    if (name == "OnSelectMode") return [this, arg] { OnSelectMode(arg); };
    if (name == "OnChangeDiff") return [this] { OnChangeDiff(); };
    if (name == "OnGo") return [this] { OnGo(); };
    if (name == "OnBack") return [this] { OnBack(); };
    if (name == "OnShop") return [this] { OnShop(); };
    return {};
}

void SelectModeView::Deserialize(engine::ComponentReader& r) {
    DeserializeView(r);
    r.ReadRef("LBL_MONEY", LBL_MONEY);
    r.ReadRef("LBL_MODE_NAME", LBL_MODE_NAME);
    r.ReadRef("LBL_REWARD", LBL_REWARD);
    r.ReadRef("LBL_RULE", LBL_RULE);
    r.ReadRef("IMG_BTN_MODE", IMG_BTN_MODE);
    r.Read("choosedColor", choosedColor);
    r.ReadRef("LBL_DIFF", LBL_DIFF);
    r.ReadRef("BTN_DIFF", BTN_DIFF);
    r.ReadRef("BTN_SHOP", BTN_SHOP);
}

}  // namespace auraduel
