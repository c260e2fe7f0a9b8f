#pragma once
// Which edges of the stage's movement box a fighter touches, as of its movement controller's last
// update. Grounded means touching the bottom edge; there is no other floor.
namespace auraduel {

struct CharacterCollisionState2D {
    bool right = false;
    bool left = false;
    bool above = false;
    bool below = false;
    bool becameGroundedThisFrame = false;
    bool wasGroundedLastFrame = false;

    // Clears the edge flags for a new update (wasGroundedLastFrame is kept).
    void Reset() { right = left = above = below = becameGroundedThisFrame = false; }
};

}  // namespace auraduel
