#pragma once
// The whole game: boot, the main menu, the battles and back, in a window or headless, until
// the player quits (the quit question, a closed window), --frames runs out or a UI script ends.
// The dirty records are written before it returns. docs/screens.md.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ui/ui_script.h"

namespace auraduel::app {

class App;
struct Options;

// The commands of the UI script at `path`, or none with the reason in `why` (a missing or
// unreadable file, one larger than 1 MiB, a line that is not understood).
std::optional<std::vector<UiScriptCommand>> LoadUiScript(const std::string& path, std::string& why);

// Runs the game on `app` (built with its media, booted by nothing yet), with `script` when one
// was given, and prints, at the end, one line on `out`: "screen=VIEW scene=SCENE frames=N" (the
// screen on show, the scene in and the frames run). A boot that fails, a script that fails or
// does not finish in --frames give one line on `err` and a non-zero exit code.
int RunGameCommand(App& app, const Options& options,
                   std::optional<std::vector<UiScriptCommand>> script, std::ostream& out,
                   std::ostream& err);

}  // namespace auraduel::app
