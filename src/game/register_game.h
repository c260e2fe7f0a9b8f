#pragma once
// The game's composition root: everything the game registers before it builds anything, in one
// place, for the program, the tests, the tools and the benchmarks alike.
//
//   RegisterGame();   // once, before the first template is instantiated; again is harmless
//
// It registers every template component (the engine's and each game module's), the state
// makers of the modules above the fighter (skills), and the frame order below. Scenes are
// registered per runtime by whoever runs them (RegisterBattleScene).
namespace auraduel {

// The frame's phases, in the order the runtime runs them (engine/core/update_phases.h); within
// a phase, creation order. docs/architecture.md ("The frame") tells what each fighter sees of
// the other. Before these, the engine's systems sample the input (the input service, with the
// demo autopilot or a script); after Update come the routines, then LateUpdate in the same
// phase order, then the tweens, destruction and rendering.
enum FramePhase : int {
    kServices = 0,         // everything not named below: services, pools, the battle manager
    kPlayerFighter = 1,    // the player's input record, then its state (decided from input)
    kComputerFighter = 2,  // the computer's state (decided by its AI), then its alert reset
    kMovement = 3,         // both fighters' ground and edge flags, from this frame's moves
    kHits = 4,             // attack boxes against hurt boxes, after both fighters moved
    kSkills = 5,           // skills in flight and other pausable battle objects
    kAnimation = 6,        // animators (LateUpdate: poses, events, attack boxes of the next frame)
    kHud = 7,              // the panels, banners and on-screen controls
    kCamera = 8,           // framing this frame's positions, then the shake
    kEffects = 9,          // after-images, outlines, effects, scenery that follows the camera
};

void RegisterGame();

// The frame-order table alone (RegisterGame includes it): for tests that build objects by hand.
void RegisterFrameOrder();

}  // namespace auraduel
