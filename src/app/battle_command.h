#pragma once
// `auraduel --battle`: one match, headless, from the command line (docs/battle.md).
#include <ostream>

namespace engine {
class Runtime;
}

namespace auraduel::app {

struct Options;

// Plays the match the options ask for on a booted runtime (tables loaded) and prints exactly one
// result line to `out`; a battle that cannot be built or an unreadable input file gives one
// line on `err` instead. With `window` the match is drawn in a window, with sound, and the
// player's side is played with the keyboard, a controller or the on-screen controls (unless
// --demo or --input plays it). Returns the process exit code.
int RunBattleCommand(engine::Runtime& runtime, const Options& options, bool window,
                     std::ostream& out, std::ostream& err);

}  // namespace auraduel::app
