#pragma once
// Makes the fighter module's components usable in templates ("Characters/PLAYER",
// "Characters/AI"): PlayerControl, NpcControl, FighterMoveController2D, CheckAtkCollider and
// HitboxArea. The rest of what a fighter template carries is registered by its own module; the
// game registers everything at once with RegisterGame() (game/register_game.h). Calling it
// again is harmless.
namespace auraduel {

void RegisterFighterComponents();

}  // namespace auraduel
