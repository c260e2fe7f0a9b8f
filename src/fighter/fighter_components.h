#pragma once
// Makes the fighter's components usable in templates ("Characters/PLAYER", "Characters/AI"):
// PlayerControl, NpcControl, FighterMoveController2D, CheckAtkCollider, HitboxArea, and the
// battle components a fighter template carries (AudioHandle, FighterEffectSpam, GhostEffect,
// CharacterOutline, BOTControl). Also registers the engine's BoxCollider2D and Animator. Call once
// at boot (and in tests that instantiate fighter templates); calling it again is harmless.
namespace auraduel {

void RegisterFighterComponents();

}  // namespace auraduel
