#pragma once
// One knock-out tournament of eight fighters over three rounds, and its stored JSON text.
//
// The bracket is fixed by slot order: the first round pairs slots (0, 1), (2, 3), (4, 5),
// (6, 7); in round r the fighters still in (those whose currentRound is at least r) are paired
// two by two in slot order, so each group of 2^(r+1) consecutive slots holds one match. Slot 0
// is the player. The stored record's form is in docs/tournament.md.
#include <array>
#include <functional>
#include <optional>
#include <string>

namespace auraduel {

struct TournamentWarriorData {
    int warriorID = 0;
    // Matches this fighter has won: 0 first round, 1 second round, 2 final, 3 champion.
    int currentRound = 0;

    TournamentWarriorData() = default;
    TournamentWarriorData(int warrior_id, int round) : warriorID(warrior_id), currentRound(round) {}
    bool operator==(const TournamentWarriorData&) const = default;
};

struct TournamentParseResult;

struct TournamentData {
    static constexpr int kSlots = 8;
    static constexpr int kRounds = 3;  // currentRound 3: the tournament is over

    // The round being played: 0 first round, 1 second round, 2 final, 3 over.
    int currentRound = 0;
    std::array<TournamentWarriorData, kSlots> warriorList{};
    // The player's match of this round has begun and its result has not been recorded.
    bool startedAMatch = false;

    bool operator==(const TournamentData&) const = default;

    // Compact JSON, members in the order currentRound, warriorList, startedAMatch.
    std::string ToJson() const;

    // Reads a stored text. A record that is not JSON, lacks the eight slots, has a round out of
    // range, a bracket that no sequence of matches gives, the same fighter twice, or a fighter
    // that `knownFighter` does not know (when given) is refused, with the reason. Members it does
    // not know (such as type annotations) are ignored; a missing round or start flag reads as 0
    // or false.
    static TournamentParseResult FromJson(const std::string& text,
                                          const std::function<bool(int)>& knownFighter);

    // Why this bracket cannot have come from playing the tournament, or empty when it can.
    std::string CheckBracket() const;
};

struct TournamentParseResult {
    std::optional<TournamentData> data;
    std::string problem;  // why the text was refused; names a member, never its value
};

}  // namespace auraduel
