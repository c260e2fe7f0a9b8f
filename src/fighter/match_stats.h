#pragma once
// What each side did in a match, counted as it happens: the battle's summary prints it
// (`auraduel --battle --stats`) and the result screen can show it. It lives in the battle's
// context; whoever sees an event adds to it (the fighters their hits, the ki-move states their
// moves, the beams their struggles).
#include <algorithm>

#include "fighter/fighter_enums.h"

namespace auraduel {

struct SideStats {
    int hits = 0;      // hits that took HP from the opponent (training: that would have)
    int damage = 0;    // HP taken from the opponent
    int blocks = 0;    // opponent's hits this side blocked
    int counters = 0;  // opponent's hits this side caught with a counter
    int normal = 0;    // ki moves fired (their object out), by kind
    int special = 0;
    int ultimate = 0;
    int struggles_won = 0;
    int max_combo = 0;  // most hits in a row before the opponent got out of its hit states
    int combo = 0;      // the current run

    void AddHit(int hpTaken) {
        ++hits;
        damage += std::max(0, hpTaken);
        max_combo = std::max(max_combo, ++combo);
    }
};

struct MatchStats {
    SideStats player;    // TEAM::BLUE
    SideStats computer;  // TEAM::RED
    int struggles = 0;

    SideStats& Of(TEAM team) { return team == TEAM::BLUE ? player : computer; }
    const SideStats& Of(TEAM team) const { return team == TEAM::BLUE ? player : computer; }
    SideStats& OpponentOf(TEAM team) { return team == TEAM::BLUE ? computer : player; }
};

}  // namespace auraduel
