#pragma once
// How blows feel and how close bodies may come: the pause on a landed melee blow (both fighters
// stop for a moment, longer for a heavier blow), the flash and shudder of the struck fighter,
// and how fast two overlapping bodies are pushed apart. The battle settings asset holds the
// values ("battleFeel" in InGame/IngameGlobalSetting); a fighter outside a battle uses these
// defaults.
#include <nlohmann/json_fwd.hpp>

#include "fighter/hit_data.h"

namespace auraduel {

class DataReader;

struct BattleFeel {
    // The pause on a landed melee blow. Off in a few tests that count frames; on for players.
    bool hitStop = true;
    float hitStopBase = 0.05f;        // seconds for any landed blow
    float hitStopPerDamage = 0.025f;  // and this much more per step of its damage multiplier
    float hitStopMax = 0.2f;          // the heaviest blows stop no longer than this
    // The struck fighter brightens for this long, fading out, and shudders during the pause.
    float flashTime = 0.14f;
    float shudder = 2.5f;  // world units either way
    // Overlapping bodies move apart at up to this speed each (world units per second).
    float separationSpeed = 420.0f;

    // The pause for a blow of that damage multiplier: 0 when the pause is off.
    float HitStopFor(HitDamageType damage) const;
};

// Every member is optional; the others keep their defaults.
void ReadRecord(DataReader& reader, const nlohmann::json& json, BattleFeel& out);

}  // namespace auraduel
