#pragma once
// `auraduel --battle`: one match from the command line (docs/battle.md).
#include <ostream>

namespace auraduel::app {

class App;
struct Options;

// Plays the match the options ask for on a booted app (tables loaded) and prints exactly one
// result line to `out`; a battle that cannot be built or an unreadable input file gives one
// line on `err` instead. With a window the match is drawn, with sound, and the player's side is
// played with the keyboard, a controller or the on-screen controls (unless --demo or --input
// plays it). Returns the process exit code.
int RunBattleCommand(App& app, const Options& options, std::ostream& out, std::ostream& err);

}  // namespace auraduel::app
