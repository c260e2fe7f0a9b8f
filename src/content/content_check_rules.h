#pragma once
// The fighter animation rules (content/animation_rules.h) as the checker's controller rules,
// shared by the tool and the tests. Both register the game first (RegisterGame, the program's
// own composition root), so the checker instantiates templates as the game does.
#include "content/content_check.h"

namespace auraduel::content {

// The animation rules: state loops, rig-only keys, attack boxes and hit records against the
// form's tuning, and every keyed path a node of each fighter template.
ContentCheckOptions::ControllerRules AnimationControllerRules();

}  // namespace auraduel::content
