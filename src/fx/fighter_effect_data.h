#pragma once
// The effect items a fighter form brings with it: which effect templates its aura, dust, streak,
// smoke, ground impact and block spark use and where they appear. The fighter template's
// FighterEffectSpam holds the defaults; a tuning asset's optional "effectData" names only the
// items its form does differently (a boss's larger aura, a heavy fighter's wider dust), and a
// form that names none wears the template's again. See docs/fighter_data.md.
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace auraduel {

struct FighterEffectItem {
    std::string template_;  // JSON "template": resource path; empty spawns nothing
    engine::Vector3 offset;
};

// Each member left out keeps the fighter template's item.
struct FighterEffectData {
    std::optional<FighterEffectItem> auraItem;
    std::optional<FighterEffectItem> chargeKiGround1Item;
    std::optional<FighterEffectItem> chargeKiGround2Item;
    std::optional<FighterEffectItem> tranformAuraItem;
    std::optional<FighterEffectItem> superAuraFx;
    std::optional<FighterEffectItem> jumpFXItem;
    std::optional<FighterEffectItem> moveFXItem;
    std::optional<FighterEffectItem> smokeFXItem;
    std::optional<FighterEffectItem> groundSmash;
    std::optional<FighterEffectItem> blockFxItem;
};

}  // namespace auraduel
