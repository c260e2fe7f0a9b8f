/*
 * Draws the knockout bracket from the record TournamentManager holds and leads on to the battle,
 * the fighter choice or the main menu. Setup settles an unfinished match, LoadTournamentData then
 * fills the cells from each fighter's count of rounds won against the rounds played, and
 * ShowStatus words the same data as one line. The view keeps no bracket state of its own, so a
 * change in the data shows at the next Setup. RegisterTournamentScreens puts callbacks into
 * TournamentManager, ArcadeView and RewardView, and has to run before those start or report a
 * tournament.
 */
#include "ui/tournament_view.h"

#include "battle/battle_scene.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "services/config_data_manager.h"
#include "services/game_manager.h"
#include "services/tournament_manager.h"
#include "ui/arcade_view.h"
#include "ui/battle_views.h"
#include "ui/screen_util.h"
#include "ui/ui2d_manager.h"

namespace auraduel {
namespace {

// Serves two cases: a fighter without a table record, and a cell whose fighter is not decided yet.
constexpr const char* kPlaceholder = "000000";

void SetOn(const engine::Ref<engine::GameObject>& node, bool on) {
    if (node) node->SetActive(on);
}

// Rounds count from 0. Anything past 1 reads as the final, so a caller rules out a finished
// tournament first, as ShowStatus does.
const char* RoundName(int round) {
    switch (round) {
        case 0:
            return "FIRST ROUND";
        case 1:
            return "SECOND ROUND";
        default:
            return "FINAL";
    }
}

// Falls back to "?" when the table is not loaded or has no such id, so the status line can still
// be built.
std::string FighterName(int id) {
    const auto& table = ConfigDataManager::configWarrior;
    const ConfigWarriorRecord* r = table ? table->GetRecord(id) : nullptr;
    return r ? r->name : std::string("?");
}

}  // namespace

// --- TournamentItem ------------------------------------------------------------------------

void TournamentItem::SetData(const std::string& spr, bool isLose, bool isPlayer,
                             const std::string& name) {
    if (IMG_AVATAR) {
        IMG_AVATAR->SetSprite(spr);
        // The tint is written on both paths: a cell greyed on an earlier visit has to go back to
        // full white when it is filled with a fighter still in play.
        const float c = isLose ? TournamentView::kLoserShade : 1.0f;
        IMG_AVATAR->SetColor(engine::Color{c, c, c, 1.0f});
    }
    if (OBJ_PLAYER_MARK) OBJ_PLAYER_MARK->SetActive(isPlayer);
    if (LBL_NAME) LBL_NAME->SetText(name);
    // Undoes an earlier Hide, since HideAll switches cells off when there is no tournament.
    gameObject().SetActive(true);
}

void TournamentItem::SetUnknow(const std::string& spr) {
    SetData(spr, false, false, "");
}

void TournamentItem::Hide() {
    gameObject().SetActive(false);
}

bool TournamentItem::shown() const {
    return gameObject().activeSelf();
}

bool TournamentItem::greyed() const {
    // Red alone is enough to test, because SetData gives red, green and blue the same value.
    return IMG_AVATAR && IMG_AVATAR->color().r < 1.0f;
}

bool TournamentItem::playerMarked() const {
    return OBJ_PLAYER_MARK && OBJ_PLAYER_MARK->activeSelf();
}

std::string TournamentItem::sprite() const {
    return IMG_AVATAR ? IMG_AVATAR->spritePath() : std::string();
}

void TournamentItem::Deserialize(engine::ComponentReader& r) {
    r.ReadRef("IMG_AVATAR", IMG_AVATAR);
    r.ReadRef("OBJ_PLAYER_MARK", OBJ_PLAYER_MARK);
    r.ReadRef("LBL_NAME", LBL_NAME);
}

// --- TournamentView ------------------------------------------------------------------------

void TournamentView::Setup(const ViewParams*) {
    TournamentManager* tournament = TournamentManager::I();
    if (!tournament->tournamentData) {
        HideAll();
        ShowStatus();
        return;
    }
    // Comes before the drawing because the cells and the status line both read the rounds that
    // settling a match can change.
    tournament->CheckMatchFinish();
    LoadTournamentData();
    ShowStatus();
}

// The state without a tournament: starting a new one is the only bracket action left on screen.
void TournamentView::HideAll() {
    for (auto* row : {&firstRoundItem, &secondRoundItem, &finalRoundItem}) {
        for (auto& item : *row) {
            if (item) item->Hide();
        }
    }
    if (championItem) championItem->Hide();
    SetOn(LINE_GROUP, false);
    SetOn(BTN_START_FIGHT, false);
    SetOn(BTN_NEW_TOURNAMENT, true);
    SetOn(BTN_RESET, false);
}

std::string TournamentView::AvatarOf(int warriorId) const {
    const auto& table = ConfigDataManager::configWarrior;
    const ConfigWarriorRecord* r = table ? table->GetRecord(warriorId) : nullptr;
    return warriorAvatarPack + "/" + (r ? r->GetAvatar() : std::string(kPlaceholder));
}

// Needs tournamentData to be set. R is the number of rounds finished and c the number a fighter
// has won, so a fighter stands in a row when it won enough to reach it, and is greyed there when
// that row's round is finished but not won. With R = 2 and c = 1, the fighter is plain in the
// first row, grey in the second and absent from the final.
void TournamentView::LoadTournamentData() {
    const TournamentData& t = *TournamentManager::I()->tournamentData;
    const int R = t.currentRound;
    size_t second = 0;
    size_t final = 0;
    // Gives null past the end of a row, so a template with fewer cells shows fewer fighters
    // instead of reading out of range.
    const auto cell = [](std::vector<engine::Ref<TournamentItem>>& row, size_t i) {
        return i < row.size() ? row[i].get() : nullptr;
    };
    for (int s = 0; s < TournamentData::kSlots; ++s) {
        const TournamentWarriorData& w = t.warriorList[s];
        const std::string spr = AvatarOf(w.warriorID);
        const std::string name = FighterName(w.warriorID);
        const int c = w.currentRound;
        // Slot 0 belongs to the player; the status line and the result text read the same slot.
        const bool isPlayer = s == 0;
        if (TournamentItem* item = cell(firstRoundItem, static_cast<size_t>(s))) {
            item->SetData(spr, c == 0 && R > 0, isPlayer, name);
        }
        if (R > 0 && c > 0) {
            // Winners fill the row in slot order: if slots 0, 3, 4 and 7 won, they take cells 0 to
            // 3. The counter moves on even when the cell is missing, so later fighters keep their
            // places.
            if (TournamentItem* item = cell(secondRoundItem, second++)) {
                item->SetData(spr, c == 1 && R > 1, isPlayer, name);
            }
        }
        if (R > 1 && c > 1) {
            if (TournamentItem* item = cell(finalRoundItem, final++)) {
                item->SetData(spr, c == 2 && R > 2, isPlayer, name);
            }
        }
        if (c == 3 && championItem) championItem->SetData(spr, false, isPlayer, name);
    }
    const std::string unknown = warriorAvatarPack + "/" + kPlaceholder;
    // Rows the loop could not fill yet get placeholders, which also overwrite fighters left from
    // an earlier bracket.
    if (R == 0) {
        for (auto& item : secondRoundItem) {
            if (item) item->SetUnknow(unknown);
        }
    }
    if (R <= 1) {
        for (auto& item : finalRoundItem) {
            if (item) item->SetUnknow(unknown);
        }
    }
    // While rounds remain the player can fight or give up; once they are done only a new
    // tournament is offered, and the champion's cell keeps what the loop put there.
    const bool over = R >= TournamentData::kRounds;
    if (!over && championItem) championItem->SetUnknow(unknown);
    SetOn(BTN_START_FIGHT, !over);
    SetOn(BTN_NEW_TOURNAMENT, over);
    SetOn(BTN_RESET, !over);
    SetOn(LINE_GROUP, true);
}

void TournamentView::ShowStatus() {
    if (!LBL_STATUS) return;
    const TournamentManager* tournament = TournamentManager::I();
    if (!tournament->tournamentData) {
        LBL_STATUS->SetText("Choose a fighter and enter a tournament of eight.");
        return;
    }
    const TournamentData& t = *tournament->tournamentData;
    if (t.currentRound >= TournamentData::kRounds) {
        LBL_STATUS->SetText(t.warriorList[0].currentRound == TournamentData::kRounds
                                ? "You are the champion!"
                                : "Knocked out. Try again in a new tournament.");
        return;
    }
    LBL_STATUS->SetText(std::string(RoundName(t.currentRound)) + ": " +
                        FighterName(tournament->GetPlayerWarriorID()) + " against " +
                        FighterName(tournament->GetEnemyWarriorID()));
}

bool TournamentView::PreWalkIn() {
    UI2DManager::I()->ShowUI(UI2DManager::UI2D::TOURNAMENT);
    return true;
}

void TournamentView::WalkedIn() {
    EndCover();
}

void TournamentView::OnStartFight() {
    if (!ScreenCanAct()) return;
    // Checked before the sound, so a press with no match waiting does nothing at all.
    if (!TournamentManager::I()->HasMatchToPlay()) return;
    PlayMenuSound(MenuSoundIndex::FIGHT);
    // The match counts as started when its fight begins (the battle tells the tournament), so
    // a battle refused here costs nothing.
    GameManager* game = GameManager::I();
    // Set before OnPlay; the result rule registered below is stored under this same mode.
    game->gameMode = GameMode::TOURNAMENT;
    game->OnPlay();
}

// Does not touch tournamentData: the draw happens when the arcade screen calls its
// startNewTournament hook with the chosen fighter.
void TournamentView::OnNewTournament() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::CHOOSE);
    GameManager::I()->gameMode = GameMode::TOURNAMENT;
    CoveredSwitch(ViewIndex::ArcadeView);
}

// Takes the same road as OnNewTournament with another sound. Nothing is cleared here, so the
// bracket stands until a new one is started.
void TournamentView::OnResetTournament() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::CLICK);
    GameManager::I()->gameMode = GameMode::TOURNAMENT;
    CoveredSwitch(ViewIndex::ArcadeView);
}

void TournamentView::OnBack() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::BACK);
    CoveredBackEmptyWithView(ViewIndex::MenuView);
}

// An unknown name yields an empty function. The others capture this view and must not be called
// after it is gone.
std::function<void()> TournamentView::FindHandler(std::string_view name, int) {
    if (name == "OnStartFight") return [this] { OnStartFight(); };
    if (name == "OnNewTournament") return [this] { OnNewTournament(); };
    if (name == "OnResetTournament") return [this] { OnResetTournament(); };
    if (name == "OnBack") return [this] { OnBack(); };
    return {};
}

void TournamentView::Deserialize(engine::ComponentReader& r) {
    DeserializeView(r);
    r.ReadRef("BTN_START_FIGHT", BTN_START_FIGHT);
    r.ReadRef("BTN_NEW_TOURNAMENT", BTN_NEW_TOURNAMENT);
    r.ReadRef("BTN_RESET", BTN_RESET);
    r.ReadRef("LINE_GROUP", LINE_GROUP);
    r.ReadRef("LBL_STATUS", LBL_STATUS);
    r.Read("warriorAvatarPack", warriorAvatarPack);
    r.ReadRef("firstRoundItem", firstRoundItem);
    r.ReadRef("secondRoundItem", secondRoundItem);
    r.ReadRef("finalRoundItem", finalRoundItem);
    r.ReadRef("championItem", championItem);
}

}  // namespace auraduel

namespace auraduel {

void RegisterTournamentScreens() {
    // CheckFighterSetup returns its findings; an empty result means the fighter can be drawn.
    TournamentManager::canFight = [](int id) { return CheckFighterSetup(id).empty(); };
    ArcadeView::startNewTournament = [](int id) {
        return TournamentManager::I()->StartNewTournament(id);
    };
    RewardView::ModeRule rule;
    rule.describe = [](bool isWin) {
        std::vector<std::string> lines;
        // Existing may give null, and then the result screen gets no lines.
        const TournamentManager* tournament = TournamentManager::Existing();
        if (!tournament || !tournament->tournamentData) return lines;
        const TournamentData& t = *tournament->tournamentData;
        const int reached = t.warriorList[0].currentRound;
        // Tested first: after the final is won no rounds remain, so the next branch would not
        // match and the champion would be told of a knockout.
        if (reached == TournamentData::kRounds) {
            lines.push_back("You are the champion!");
        } else if (isWin && t.currentRound < TournamentData::kRounds) {
            // The round has already moved on when this is worded: 1 after the first win means the
            // second round comes next, 2 the final.
            lines.push_back(std::string("Through to the ") +
                            (t.currentRound == 1 ? "second round" : "final"));
        } else {
            // Rounds won name the round that was lost: 0 wins is the first, 1 the second, 2 the
            // final.
            lines.push_back(std::string("Knocked out in the ") + (reached == 0   ? "first round"
                                                                  : reached == 1 ? "second round"
                                                                                 : "final"));
        }
        return lines;
    };
    // The battle recorded the result when it was decided (a program closed on this screen
    // keeps it); next only goes back to the bracket.
    rule.record = [](bool) { return ViewIndex::TournamentView; };
    RewardView::SetModeRule(GameMode::TOURNAMENT, std::move(rule));
}

}  // namespace auraduel
