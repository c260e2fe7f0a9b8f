#pragma once
// The versus screen's usual steps in a UI script, for the tests that only need some battle.
#include <string>

namespace testutil {

// Ryvan against Mireth on stage `stage` (1: Cinder Plateau, 2: Glasswater Bay), from the versus
// screen's first step up to the start being asked for.
inline std::string PickVersusFight(int stage) {
    return "click VersusView/FighterPanel/Content/Fighter_10000000\n"
           "click VersusView/BTN_DONE\n"
           "click VersusView/FighterPanel/Content/Fighter_13000000\n"
           "click VersusView/BTN_DONE\n"
           "wait 25\n"
           "click VersusView/StagePanel/Content/Stage_" +
           std::to_string(stage) +
           "\n"
           "click VersusView/BTN_DONE\n";
}

}  // namespace testutil
