/*
 * Keeps the running tournament: loads and saves its record, draws the opponents and moves the
 * bracket on after each match. A match must first be marked as started, and only then does its
 * result count. A win plays the current round, with the other pairs decided by chance, while a
 * loss plays all rounds that are left. Changes to the bracket only set a dirty flag, and Update
 * does the writing. A stored record that cannot be used is set aside with a reason and leaves no
 * tournament running.
 */
#include "services/tournament_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "services/config_data_manager.h"
#include "services/crypto_prefs.h"

namespace auraduel {
namespace {

bool IsBossOnlyForm(int warriorId) {
    // Integer division drops the last seven digits, so 20000123 gives 2.
    return warriorId / 10000000 == TournamentManager::kBossOnlyTier;
}

bool IsInTable(int warriorId) {
    const auto& table = ConfigDataManager::configWarrior;
    return table && table->GetRecord(warriorId) != nullptr;
}

// 0 or 1, each equally likely: 1 lets the later slot of a pair advance.
bool CoinFlip() {
    return engine::Random::Global().Range(0, 2) == 1;
}

}  // namespace

void TournamentManager::Awake() {
    if (!singleton) singleton = this;
}

engine::Routine TournamentManager::DoInitalize() {
    LoadTournamentData();
    co_await engine::NextFrame();
}

// The fighter table has to be loaded before this runs. Without it IsInTable knows no fighter, and
// an intact record would be set aside as damaged.
void TournamentManager::LoadTournamentData() {
    CryptoPrefs::ReadResult read = CryptoPrefs::TryGetString(kRecordKey, "");
    const std::string next = "no tournament is running";
    if (!read.ok()) {
        tournamentData.reset();
        damaged_.SetAside(
            read.stored,
            std::string("the stored tournament cannot be read (") + ToString(read.status) + ")",
            next);
        return;
    }
    if (read.status == CryptoPrefs::ReadStatus::Default) return;  // none was ever stored
    if (read.value.size() <= kMinRecordLength) {
        tournamentData.reset();
        damaged_.SetAside(read.stored, "the stored tournament is too short to be one", next);
        return;
    }
    TournamentParseResult parsed = TournamentData::FromJson(read.value, IsInTable);
    if (!parsed.data) {
        tournamentData.reset();
        damaged_.SetAside(read.stored, "the stored tournament is damaged (" + parsed.problem + ")",
                          next);
        return;
    }
    tournamentData = *parsed.data;
}

void TournamentManager::SaveGameData() {
    if (!tournamentData) return;
    if (!damaged_.Ready()) return;
    const std::string text = tournamentData->ToJson();
    // The same limit as in loading, so nothing is written that the next load would refuse as too
    // short.
    if (text.size() <= kMinRecordLength) return;
    CryptoPrefs::SetString(kRecordKey, text);
    CryptoPrefs::Save();
}

// Several changes between two updates cost one write.
void TournamentManager::Update() {
    if (!_dirty) return;
    _dirty = false;
    SaveGameData();
}

std::vector<int> TournamentManager::DrawPool(int player_warrior) const {
    std::vector<int> pool;
    const auto& table = ConfigDataManager::configWarrior;
    if (!table) return pool;
    for (const ConfigWarriorRecord& r : table->records) {
        // The player already holds slot 0; drawing the same fighter again would break the rule
        // that nobody is in the bracket twice.
        if (r.id == player_warrior || IsBossOnlyForm(r.id)) continue;
        if (canFight && !canFight(r.id)) continue;
        pool.push_back(r.id);
    }
    return pool;
}

// When too few opponents can be drawn, it returns before touching tournamentData, so a tournament
// already there stays as it was.
bool TournamentManager::StartNewTournament(int player_warrior) {
    std::vector<int> pool = DrawPool(player_warrior);
    if (pool.size() < TournamentData::kSlots - 1) {
        engine::Log::Warning(
            "[TournamentManager] A tournament needs seven opponents ready to "
            "fight; only " +
            std::to_string(pool.size()) + " can be drawn");
        return false;
    }
    TournamentData data;
    data.warriorList[0] = TournamentWarriorData(player_warrior, 0);
    for (int s = 1; s < TournamentData::kSlots; ++s) {
        // The upper bound is exclusive, so a pool of 10 gives an index from 0 to 9. Erasing the
        // entry drawn keeps it from being drawn again.
        const int k = engine::Random::Global().Range(0, static_cast<int>(pool.size()));
        data.warriorList[s] = TournamentWarriorData(pool[k], 0);
        pool.erase(pool.begin() + k);
    }
    tournamentData = data;
    _dirty = true;
    return true;
}

int TournamentManager::GetPlayerWarriorID() const {
    return tournamentData ? tournamentData->warriorList[0].warriorID : 0;
}

int TournamentManager::GetEnemyWarriorID() const {
    // After the final the slot that matches the round is the champion, no opponent.
    if (!tournamentData || tournamentData->currentRound >= TournamentData::kRounds) return 0;
    // The first later slot that has won as many matches as rounds were played is the opponent,
    // since pairs form in slot order. With fighter rounds 1,0,0,1 at the front and currentRound 1,
    // that is slot 3.
    for (int s = 1; s < TournamentData::kSlots; ++s) {
        const TournamentWarriorData& w = tournamentData->warriorList[s];
        if (w.currentRound == tournamentData->currentRound) return w.warriorID;
    }
    return 0;
}

bool TournamentManager::HasMatchToPlay() const {
    return tournamentData && tournamentData->currentRound < TournamentData::kRounds &&
           GetEnemyWarriorID() != 0;
}

void TournamentManager::UpdateMatchStarted() {
    if (!tournamentData) return;
    tournamentData->startedAMatch = true;
    _dirty = true;
}

bool TournamentManager::IsCurrentMatch(int playerId, int npcId) const {
    return HasMatchToPlay() && playerId == GetPlayerWarriorID() && npcId == GetEnemyWarriorID();
}

void TournamentManager::MatchStarted(int playerId, int npcId) {
    // A match between other fighters than the current pair leaves the tournament alone.
    if (IsCurrentMatch(playerId, npcId)) UpdateMatchStarted();
}

void TournamentManager::ReportResult(int playerId, int npcId, bool isWin) {
    // Both ways of finishing below clear startedAMatch, so a second report of the same match is
    // ignored.
    if (!tournamentData || !tournamentData->startedAMatch || !IsCurrentMatch(playerId, npcId)) {
        return;
    }
    if (isWin) {
        FinishRound();
    } else {
        EndTournament();
    }
}

// Plays one round over the fighters with at least `threshold` wins. The walk keeps the first of a
// pair in `opener` until the second turns up. With threshold 1 and fighter rounds 1,0,0,1,0,1,1,0
// the pairs are slots (0, 3) and (5, 6), and each winner goes up to 2. Raising a winner during the
// walk is harmless, because its slot has already been passed.
void TournamentManager::FinishRoundOf(int threshold, bool isWin) {
    TournamentData& t = *tournamentData;
    int opener = -1;
    for (int s = 0; s < TournamentData::kSlots; ++s) {
        if (t.warriorList[s].currentRound < threshold) continue;
        if (opener < 0) {
            opener = s;
            continue;
        }
        int winner;
        // Slot 0 comes first, so while the player is in he is always an opener and isWin decides
        // his pair. Once he is out, every pair is a coin flip.
        if (opener == 0) {
            winner = isWin ? 0 : s;
        } else {
            winner = CoinFlip() ? s : opener;
        }
        t.warriorList[winner].currentRound += 1;
        opener = -1;
    }
    t.currentRound += 1;
}

void TournamentManager::FinishFirstRound(bool isWin) {
    if (tournamentData) FinishRoundOf(0, isWin);
}

void TournamentManager::FinishSecondRound(bool isWin) {
    if (tournamentData) FinishRoundOf(1, isWin);
}

void TournamentManager::FinishFinalRound(bool isWin) {
    if (tournamentData) FinishRoundOf(2, isWin);
}

void TournamentManager::FinishRound() {
    if (!tournamentData) return;
    // Each case passes on a threshold equal to the round being played. After the final nothing is
    // played.
    switch (tournamentData->currentRound) {
        case 0:
            FinishFirstRound(true);
            break;
        case 1:
            FinishSecondRound(true);
            break;
        case 2:
            FinishFinalRound(true);
            break;
        default:
            break;
    }
    tournamentData->startedAMatch = false;
    _dirty = true;
}

void TournamentManager::EndTournament() {
    if (!tournamentData) return;
    // These are separate tests on purpose: each call raises currentRound, so the next test then
    // holds. A loss in round 0 plays all three rounds, a loss in round 1 the last two.
    if (tournamentData->currentRound == 0) FinishFirstRound(false);
    if (tournamentData->currentRound == 1) FinishSecondRound(false);
    if (tournamentData->currentRound == 2) FinishFinalRound(false);
    tournamentData->startedAMatch = false;
    _dirty = true;
}

// A match that was started but has no recorded result counts as lost.
void TournamentManager::CheckMatchFinish() {
    if (tournamentData && tournamentData->startedAMatch) EndTournament();
}

}  // namespace auraduel
