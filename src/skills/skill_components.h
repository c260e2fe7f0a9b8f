#pragma once
// Template names of the skill objects, the power bar and the sound cue, for the skill and HUD
// templates. Call once at boot (the program's and the tests' battle set-up do); harmless again.
namespace auraduel {

void RegisterSkillComponents();

}  // namespace auraduel
