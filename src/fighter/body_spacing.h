#pragma once
// Two fighters' bodies do not stay inside each other. Free flight (the move states) passes
// through the opponent, and a lunge that starts inside the opponent's body cannot see it (a ray
// from inside a box meets nothing), so without this two fighters could hover through each other
// trading blows that cannot land. Where the two body boxes overlap, both are eased apart
// sideways, so they end up side by side where their attacks reach.
//
//   KeepBodiesApart(player, computer, feel.separationSpeed, dt);   // once a frame
//
// Each moves at most `speed` × dt, kept inside the stage box; one that stands against a side of
// the box leaves the rest of the way to the other. Fighters at the same x part with the first
// one going left. Nothing moves while either fighter is dashing (a dash lands next to its
// target on purpose, and its attack follows), dead, paused or in a hit stop. The fighters'
// velocity is left alone: the parting is not their own movement.
namespace auraduel {

class BaseCharacter;

// Returns how far the two were moved apart this call (0 when they did not overlap).
float KeepBodiesApart(BaseCharacter& a, BaseCharacter& b, float speed, float dt);

}  // namespace auraduel
