#pragma once
// The one current tournament (tournament_data.h), kept across restarts in the encrypted store
// under "TOURNAMENT_DATA": every change marks it dirty and the next per-frame Update writes it
// and flushes the store. Boot loads it once (DoInitalize, after the match record).
//
// A stored record that cannot be read, or that the bracket rules refuse (tournament_data.h),
// is no tournament: its text is copied aside as "TOURNAMENT_DATA.damaged-<n>.txt" and one line
// says why; the stored entry is only replaced once that copy exists.
//
// The draw: slot 0 is the player's fighter; the seven others are drawn from the fighter table
// in table order, leaving out the player's fighter, the boss-only forms (tier 9 of the id
// scheme, docs/tables.md: they belong to the boss mode) and every fighter `canFight` refuses
// (its battle content is not complete), so every match of the bracket can be played. Locked
// fighters are drawn too: a tournament is a chance to meet them.
//
// A match counts as started when its fight begins (MatchStarted, from the battle through the
// match record), not when it is asked for: a battle refused before its fight costs nothing. Its
// result is recorded as soon as the battle knows it (ReportResult). A started match whose result
// never came (the game closed, the battle left from the pause screen) is lost: the tournament
// screen ends it on its next visit (CheckMatchFinish).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/singleton_mono.h"
#include "engine/core/routine.h"
#include "services/damaged_record.h"
#include "services/tournament_data.h"

namespace auraduel {

class TournamentManager : public SingletonMono<TournamentManager> {
  public:
    static constexpr const char* kRecordKey = "TOURNAMENT_DATA";
    // Stored texts of this length or less are no tournament.
    static constexpr size_t kMinRecordLength = 10;
    static constexpr int kBossOnlyTier = 9;

    // Whether a fighter's battle can be built (installed by the screen layer with the battle's
    // check); none means every fighter can fight.
    static inline std::function<bool(int warriorId)> canFight;

    bool _dirty = false;
    std::optional<TournamentData> tournamentData;

    // Boot step: loads the stored tournament, then waits one frame.
    engine::Routine DoInitalize();
    void LoadTournamentData();
    void SaveGameData();
    void SetDirty() { _dirty = true; }

    // The fighters a bracket for `player_warrior` is drawn from, in table order.
    std::vector<int> DrawPool(int player_warrior) const;
    // Replaces the tournament by a new one. Refused (false, the old one stays, a warning line)
    // when fewer than seven fighters can be drawn beside the player's.
    bool StartNewTournament(int player_warrior);

    int GetPlayerWarriorID() const;
    // The player's opponent in the current round: the first of slots 1..7 still in this round;
    // 0 when there is none (no tournament, or it is over).
    int GetEnemyWarriorID() const;
    // The tournament is running and the player still has a match to play.
    bool HasMatchToPlay() const;

    void UpdateMatchStarted();
    // The fight between these two fighters has begun: when it is the current match of the
    // tournament, it counts as started.
    void MatchStarted(int playerId, int npcId);
    // The started match between these two fighters is decided: a win finishes the round, a loss
    // ends the tournament. Anything else (no started match, other fighters) records nothing.
    void ReportResult(int playerId, int npcId, bool isWin);

    // The player won the current round's match.
    void FinishRound();
    // The player lost: every remaining match is decided at once, the tournament ends.
    void EndTournament();
    // A started match whose result never arrived is lost.
    void CheckMatchFinish();
    void FinishFirstRound(bool isWin);
    void FinishSecondRound(bool isWin);
    void FinishFinalRound(bool isWin);

  protected:
    void Awake() override;
    void Update() override;

  private:
    // Pairs the fighters still in `threshold`'s round in slot order and moves each winner on.
    void FinishRoundOf(int threshold, bool isWin);
    bool IsCurrentMatch(int playerId, int npcId) const;

    DamagedRecordKeeper damaged_{"TournamentManager", kRecordKey};
};

}  // namespace auraduel
