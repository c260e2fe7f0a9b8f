#pragma once
// Registers the melee attack and counter states of this module with the fighter's state table
// (fighter/states_factory.h): slots COUNTER_STATE, COUNTER_ACTIVE_STATE, DASH_ATTACK_STATE,
// ATTACK_COMBO_0..3_STATE and ATTACK_STRONG_STATE, player and computer twins. Call it once
// before the battle builds its fighters; calling it again is harmless.
namespace auraduel {

void RegisterSkillStates();

}  // namespace auraduel
