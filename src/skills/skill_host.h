#pragma once
// What the skill objects ask of the battle beyond what the fighters do (fighter/battle_host.h):
// the power bar a beam struggle is settled on. The battle's host implements it next to
// BattleHost (battle/in_game_manager.h); a skill object reaches it through its battle's host, so
// the skills module does not depend on the battle module.
#include "fighter/base_object.h"
#include "fighter/battle_context.h"
#include "fighter/battle_host.h"

namespace auraduel {

class PowerBar;

class SkillHost {
  public:
    virtual ~SkillHost() = default;
    // The battle screen's bar; none when the battle has no HUD.
    virtual PowerBar* StrugglePowerBar() = 0;
};

// The skill services of `object`'s battle; none outside a battle or when its host offers none.
inline SkillHost* SkillHostOf(const BaseObject& object) {
    BattleContext* battle = object.battle();
    return battle ? dynamic_cast<SkillHost*>(battle->host) : nullptr;
}

}  // namespace auraduel
