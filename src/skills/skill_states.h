#pragma once
// Registers the melee attack and counter states of this module with the fighter's state table
// (fighter/states_factory.h): slots COUNTER_STATE, COUNTER_ACTIVE_STATE, DASH_ATTACK_STATE,
// ATTACK_COMBO_0..3_STATE, ATTACK_STRONG_STATE and the ki moves NORMAL_KI_SKILL_STATE,
// ULTIMATE_KI_SKILL_STATE and SPECIAL_KI_SKILL_STATE, player and computer twins. Call it once
// before the battle builds its fighters; calling it again is harmless.
namespace auraduel {

void RegisterSkillStates();

}  // namespace auraduel
