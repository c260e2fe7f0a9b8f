/*
 * Works out how long a landed blow pauses the fighters and reads the feel values from the battle
 * settings.
 */
#include "fighter/battle_feel.h"

#include <algorithm>

#include "fighter/data_reader.h"

namespace auraduel {

float BattleFeel::HitStopFor(HitDamageType damage) const {
    if (!hitStop) return 0.0f;
    const float steps = static_cast<float>(std::max(static_cast<int>(damage), 1));
    // With the defaults, a damage value of 2 gives 0.05 + 0.025 × 2 = 0.1 s; from 6 up the 0.2 s
    // cap holds, and values below 1 count as 1.
    return std::min(hitStopMax, hitStopBase + hitStopPerDamage * steps);
}

void ReadRecord(DataReader& r, const nlohmann::json& j, BattleFeel& out) {
    r.OptionalField(j, "hitStop", out.hitStop);
    r.OptionalField(j, "hitStopBase", out.hitStopBase);
    r.OptionalField(j, "hitStopPerDamage", out.hitStopPerDamage);
    r.OptionalField(j, "hitStopMax", out.hitStopMax);
    r.OptionalField(j, "flashTime", out.flashTime);
    r.OptionalField(j, "shudder", out.shudder);
    r.OptionalField(j, "separationSpeed", out.separationSpeed);
    // Negating the whole test refuses a NaN too, since it fails any >= comparison.
    if (r.ok() &&
        !(out.hitStopBase >= 0.0f && out.hitStopPerDamage >= 0.0f && out.hitStopMax >= 0.0f &&
          out.flashTime >= 0.0f && out.shudder >= 0.0f && out.separationSpeed >= 0.0f)) {
        r.Fail("times, sizes and speeds must not be negative");
    }
}

}  // namespace auraduel
