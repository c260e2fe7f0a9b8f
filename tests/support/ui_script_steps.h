#pragma once
// Usual steps of UI scripts, for the tests that only need to get somewhere.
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

// From the main menu to the boss screen, through the mode list.
inline constexpr const char* kMenuToBoss =
    "click MenuView/Modes/BTN_MODES\n"
    "wait-view SelectModeView\n"
    "click SelectModeView/Modes/BTN_MODE_4\n"
    "click SelectModeView/Info/BTN_GO\n"
    "wait-view BossView\n";

}  // namespace testutil
