#pragma once
// What the content checker needs from the rest of the game, shared by the tool and the tests:
// the component registrations the program makes at start-up, and the fighter animation rules
// (content/animation_rules.h) as the checker's controller rules.
#include "battle/content_check.h"

namespace auraduel::content {

// Registers every component and state the game's templates use, as the program does.
void RegisterGameForContentCheck();

// The animation rules: state loops, rig-only keys, attack boxes and hit records against the
// form's tuning, and every keyed path a node of each fighter template.
ContentCheckOptions::ControllerRules AnimationControllerRules();

}  // namespace auraduel::content
