/*
 * Puts the pause and result screens over a battle and carries out what their buttons ask for. On
 * both screens leaving_ is cleared on the way in and set by the first accepted click, so later
 * clicks find it set and return. The result screen works in a fixed order: Setup hides the battle
 * controls, ShowResult fills the nodes, and RecordOutcome then stores the result and leaves the
 * return screen in GameManager for OnNext. What a mode describes and records comes from one shared
 * table of rules, looked up by game mode.
 */
#include "ui/battle_views.h"

#include <algorithm>
#include <map>

#include "battle/in_game_gui.h"
#include "battle/in_game_manager.h"
#include "battle/input_gui_handle.h"
#include "common/game_config.h"
#include "engine/core/color.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "fighter/base_character.h"
#include "services/ads_manager.h"
#include "services/audio_manager.h"
#include "services/config_data_manager.h"
#include "services/data_manager.h"
#include "services/game_manager.h"
#include "services/global_gui.h"
#include "ui/screen_util.h"
#include "ui/view_manager.h"

namespace auraduel {

// --- PauseView -----------------------------------------------------------------------------

bool PauseView::PreWalkIn() {
    // The flag stays true after an exit, so without this reset the same view shown again would
    // ignore both of its buttons.
    leaving_ = false;
    if (InGameManager* battle = InGameManager::Existing()) battle->PauseGame(true);
    return true;
}

void PauseView::OnResume() {
    if (leaving_ || !ViewManager::I()->IsShown(ViewIndex::PauseView)) return;
    // Set before any other step, so a second call made while the view is closing returns at the
    // test above.
    leaving_ = true;
    if (InGameManager* battle = InGameManager::Existing()) battle->PauseGame(false);
    if (InGameGUI* hud = InGameGUI::Existing()) hud->isPaused = false;
    ViewManager::BackEmptyWithView(ViewIndex::EmptyView, nullptr, nullptr);
}

void PauseView::OnExit() {
    if (leaving_ || !ViewManager::I()->IsShown(ViewIndex::PauseView)) return;
    leaving_ = true;
    PlayMenuSound(MenuSoundIndex::CLICK);
    GameManager::I()->ClearToMenu(ViewIndex::MenuView);
    // The cover is raised from the callback passed to the view switch. The lambda captures
    // nothing, so it doesn't depend on this view still existing when it runs.
    ViewManager::BackEmptyWithView(ViewIndex::EmptyView, nullptr, [] {
        if (GlobalGUI::Existing()) {
            if (LoadMainMenu* cover = GlobalGUI::I()->loadMainMenu.get()) {
                cover->ShowBackground(SceneIndex::EmptyScene);
            }
        }
    });
}

// The returned functions hold a plain pointer to this view and must not be called after it is
// destroyed. An unknown name gives an empty function, which BindButtonHandlers reports as an
// error.
std::function<void()> PauseView::FindHandler(std::string_view name, int) {
    if (name == "OnResume") return [this] { OnResume(); };
    if (name == "OnExit") return [this] { OnExit(); };
    return {};
}

// --- RewardView ----------------------------------------------------------------------------

namespace {

const char* DifficultyName(GAME_DIFFICULT d) {
    switch (d) {
        case GAME_DIFFICULT::EASY:
            return "EASY";
        case GAME_DIFFICULT::NORMAL:
            return "NORMAL";
        case GAME_DIFFICULT::HARD:
            return "HARD";
    }
    // Reached only by a value outside the three cases; the versus line then reads just
    // "Difficulty: ".
    return "";
}

// The table is built on the first call, so SetModeRule can add a rule at any moment and still find
// the versus and training entries in place.
std::map<GameMode, RewardView::ModeRule>& Rules() {
    static std::map<GameMode, RewardView::ModeRule> rules = [] {
        std::map<GameMode, RewardView::ModeRule> r;
        r[GameMode::VERSUS] = {
            [](bool) {
                return std::vector<std::string>{std::string("Difficulty: ") +
                                                DifficultyName(GameManager::I()->gameDiff)};
            },
            [](bool) { return ViewIndex::VersusView; }};
        r[GameMode::TRANING] = {
            [](bool) { return std::vector<std::string>{"Training: nobody was hurt"}; },
            [](bool) { return ViewIndex::SelectModeView; }};
        return r;
    }();
    return rules;
}

}  // namespace

void RewardView::SetModeRule(GameMode mode, ModeRule rule) {
    // The last rule set for a mode wins, and this can also replace the built-in versus and
    // training rules.
    Rules()[mode] = std::move(rule);
}

// Gives nullptr for a mode without a rule. The pointer stays good when other modes are added,
// because map entries do not move and nothing erases them; setting the same mode again changes the
// rule behind it.
const RewardView::ModeRule* RewardView::FindModeRule(GameMode mode) {
    auto it = Rules().find(mode);
    return it == Rules().end() ? nullptr : &it->second;
}

void RewardView::Setup(const ViewParams*) {
    leaving_ = false;
    if (InGameGUI::Existing()) InGameGUI::I()->HideAll();
    // The fight is over: its on-screen controls go.
    if (InputGUIHandle::Existing()) {
        if (engine::RectTransform* controls = InputGUIHandle::I()->controlsRoot) {
            controls->gameObject().SetActive(false);
        }
    }
    GameManager* game = GameManager::I();
    // The lines say what this battle did, so they are worked out before it is recorded (and
    // kept when the screen is set up again).
    ShowResult(game->isWin);
    RecordOutcome(*game);
}

void RewardView::RecordOutcome(GameManager& game) {
    if (game.recordedMatchNumber == game.matchNumber) return;  // this battle is in already
    // Marked before the work starts, so each battle is recorded once. With matchNumber 5 and
    // recordedMatchNumber 4, the call from Setup records and stores 5; the later call from OnNext
    // finds 5 and 5 and returns.
    game.recordedMatchNumber = game.matchNumber;
    if (game.gameMode == GameMode::TOURNAMENT) DataManager::I()->UpdatePlayLog(game.isWin);
    // Stays the main menu when the mode has no rule, or has one whose record function is empty.
    ViewIndex back = ViewIndex::MenuView;
    if (const ModeRule* rule = FindModeRule(game.gameMode); rule && rule->record) {
        back = rule->record(game.isWin);
    }
    // Kept in GameManager because OnNext needs it later, when its own call to RecordOutcome
    // normally returns early.
    game.matchReturnView = back;
    // Stored now: a game closed on this screen keeps what the battle won.
    DataManager::I()->SaveNow();
}

void RewardView::ShowResult(bool isWin) {
    const GameManager* game = GameManager::I();
    if (LBL_RESULT) {
        LBL_RESULT->SetText(isWin ? "YOU WIN" : "YOU LOSE");
        LBL_RESULT->SetColor(isWin ? engine::Color::FromBytes(255, 214, 74)
                                   : engine::Color::FromBytes(255, 96, 96));
    }
    if (OBJ_WIN) OBJ_WIN->SetActive(isWin);
    if (OBJ_LOSE) OBJ_LOSE->SetActive(!isWin);
    const auto& warriors = ConfigDataManager::configWarrior;
    // Fills one fighter's picture and name. A missing table or an unknown id falls back to the
    // "000000" picture and the name "?".
    const auto side = [&](int id, const engine::Ref<engine::UIImage>& image,
                          const engine::Ref<engine::Text>& name) {
        const ConfigWarriorRecord* r = warriors ? warriors->GetRecord(id) : nullptr;
        if (image) image->SetSprite("fullbody/" + (r ? r->GetFullAvatar() : std::string("000000")));
        if (name) name->SetText(r ? r->name : std::string("?"));
    };
    side(game->player_id, IMG_P1, LBL_P1_NAME);
    side(game->npc_id, IMG_P2, LBL_P2_NAME);
    // The loser's picture goes dark.
    const engine::Color lost{0.38f, 0.36f, 0.45f, 1.0f};
    // Both pictures are tinted on each call, white included, so a dark tint left by an earlier
    // result does not stay on a winner.
    if (IMG_P1) IMG_P1->SetColor(isWin ? engine::Color::white() : lost);
    if (IMG_P2) IMG_P2->SetColor(isWin ? lost : engine::Color::white());
    // HP below zero is shown as 0 and any fraction is cut off: -12 of 300 reads "HP 0 / 300".
    // Without a fighter the label is emptied, so no numbers from an earlier battle remain.
    const auto hp = [](const BaseCharacter* f, const engine::Ref<engine::Text>& label) {
        if (!label) return;
        label->SetText(f ? "HP " + std::to_string(std::max(0, static_cast<int>(f->HP()))) + " / " +
                               std::to_string(static_cast<int>(f->maxHP))
                         : std::string());
    };
    const InGameManager* battle = InGameManager::Existing() ? InGameManager::I() : nullptr;
    hp(battle ? battle->playerP1 : nullptr, LBL_P1_HP);
    hp(battle ? battle->npcP2 : nullptr, LBL_P2_HP);
    if (LBL_MODE) {
        const auto& modes = ConfigDataManager::configGameMode;
        const ConfigGameModeRecord* m =
            modes ? modes->GetRecord(static_cast<int>(game->gameMode)) : nullptr;
        LBL_MODE->SetText(m ? m->name : std::string());
    }
    if (LBL_ROWS) {
        // The lines are rebuilt for a new battle or while the current one is unrecorded. In battle
        // 7, with rowsMatch_ at 6, the first Setup builds them and then records; a second Setup
        // finds 7 in all three numbers and reuses rows_, since describe would by now see the state
        // after recording.
        if (rowsMatch_ != game->matchNumber || game->recordedMatchNumber != game->matchNumber) {
            rowsMatch_ = game->matchNumber;
            rows_.clear();
            if (const ModeRule* rule = FindModeRule(game->gameMode); rule && rule->describe) {
                for (const std::string& line : rule->describe(isWin)) {
                    // The break goes before a line and only when text is already there, so two
                    // lines give one break and none trails at the end.
                    if (!rows_.empty()) rows_ += "\n";
                    rows_ += line;
                }
            }
        }
        LBL_ROWS->SetText(rows_);
    }
}

bool RewardView::PreWalkIn() {
    if (AudioManager::Existing()) AudioManager::I()->StopFadeMusic();
    return true;
}

void RewardView::WalkedIn() {
    // A plain ad between battles: every second story result; otherwise after every win and
    // every second loss.
    AdsManager* ads = AdsManager::Existing();
    if (!ads) return;
    const GameManager* game = GameManager::I();
    // Story results take the ShowAds path whether won or lost; in the other modes a win goes to
    // ForceShow. Any counting of results is left to AdsManager, as nothing is counted here.
    if (game->gameMode == GameMode::CHALLENGES || !game->isWin) {
        ads->ShowAds();
    } else {
        ads->ForceShow();
    }
}

void RewardView::OnNext() {
    if (leaving_ || !ViewManager::I()->IsShown(ViewIndex::RewardView)) return;
    leaving_ = true;
    PlayMenuSound(MenuSoundIndex::CLICK);
    GameManager* game = GameManager::I();
    // Recorded when the screen came up; a result screen never set up has nothing recorded.
    RecordOutcome(*game);
    // The return screen is handed over before the scene change starts. RecordOutcome has set it by
    // now, either in the call above or back in Setup.
    game->ClearToMenu(game->matchReturnView);
    if (InGameManager::Existing()) InGameManager::I()->ChangeScene();
}

std::function<void()> RewardView::FindHandler(std::string_view name, int) {
    if (name == "OnNext") return [this] { OnNext(); };
    return {};
}

// ShowResult tests each of these references before using it, so one left unset is skipped and the
// rest of the screen is still filled.
void RewardView::Deserialize(engine::ComponentReader& r) {
    DeserializeView(r);
    r.ReadRef("LBL_RESULT", LBL_RESULT);
    r.ReadRef("LBL_MODE", LBL_MODE);
    r.ReadRef("LBL_P1_NAME", LBL_P1_NAME);
    r.ReadRef("LBL_P2_NAME", LBL_P2_NAME);
    r.ReadRef("LBL_P1_HP", LBL_P1_HP);
    r.ReadRef("LBL_P2_HP", LBL_P2_HP);
    r.ReadRef("LBL_ROWS", LBL_ROWS);
    r.ReadRef("IMG_P1", IMG_P1);
    r.ReadRef("IMG_P2", IMG_P2);
    r.ReadRef("OBJ_WIN", OBJ_WIN);
    r.ReadRef("OBJ_LOSE", OBJ_LOSE);
}

}  // namespace auraduel
