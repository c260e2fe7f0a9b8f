/*
 * Turns the command line into Options and holds the help text. ParseOptions walks the arguments
 * once, left to right, checking values as it reads them, and afterwards checks the combinations,
 * so the order of the options does not matter there. It prints nothing and ends nothing: a problem
 * comes back as text in the result's error, beside whatever was filled in until then, and the
 * caller must look at error before using the options.
 */
#include "app/options.h"

#include <charconv>

namespace auraduel::app {
namespace {
// Reads the text as one number of type T. All of it has to be used up, so "12x", " 5" and "+5" are
// refused, as is a number too large for T; a minus sign is taken only for signed types. `out` may
// be changed even when the answer is false ("12x" leaves 12 in it), so callers must not use it
// then.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
}  // namespace

// The defaults, ranges and accepted words here are plain text, not drawn from ParseOptions, so a
// changed option has to be changed in both places.
std::string UsageText() {
    return "Usage: auraduel [options]\n"
           "\n"
           "Without --battle the game starts on its main menu (in a window when there is a\n"
           "display; a bare start without one plays the demo match headless). A game run that\n"
           "ends prints: screen=VIEW scene=SCENE frames=N\n"
           "\n"
           "  --help            show this text and exit\n"
           "  --version         show the version and exit\n"
           "  --headless        no window and no sound; fixed time step of 1/45 s\n"
           "  --frames N        stop after N frames (N from 1)\n"
           "  --seed N          seed of the game's random source\n"
           "  --data-dir DIR    folder of the stored preferences and progress\n"
           "                    (default: the per-user folder of the game)\n"
           "  --assets DIR      asset folder (default: the installed or source assets)\n"
           "  --dump-save       print the stored progress as JSON and exit\n"
           "  --date YYYY-MM-DD the local date the game goes by (the daily reward) in place\n"
           "                    of the clock\n"
           "\n"
           "  --ui-script FILE  play the game through its screens by a UI script, headless\n"
           "                    or in a window (docs/screens.md); ends when the script does\n"
           "  --screenshot F:P  save frame F as the PNG file P (repeatable; in a --battle run\n"
           "                    F counts the battle's frames)\n"
           "  --demo            the demo autopilot plays the player's side of every battle\n"
           "  --ads MODE        what becomes of every sample video, for scripted runs:\n"
           "                    watch (default: it plays; Skip or Escape close it early),\n"
           "                    finish (it always plays to its end), skip (it is skipped at\n"
           "                    once) or fail (no video is ever ready)\n"
           "\n"
           "  --battle          play one match (in a window when there is a display) and\n"
           "                    print its result line:\n"
           "                    winner=player|computer|none frames=N player_hp=H/MAX\n"
           "                    computer_hp=H/MAX (--frames N caps the battle's frames)\n"
           "  --player ID       the player's fighter (warrior id, default 10000000)\n"
           "  --enemy ID        the computer's fighter (default 13000000)\n"
           "  --map ID          the stage (default 1)\n"
           "  --mode M          versus (default) or training (no damage, idle opponent)\n"
           "  --ai N            the computer's AI level, 0 to 4 (default 2)\n"
           "  --stats           after the result line, one JSON line of match statistics\n"
           "  --input FILE      an input script plays the player's side (docs/input.md)\n"
           "  --perf-log FILE   write each battle frame's time, draw calls, sprites and\n"
           "                    memory to FILE (CSV), e.g. to attach to a bug report\n"
           "\n"
           "Menus: the mouse or a finger; arrows or WASD move between buttons, Enter or\n"
           "Space presses, Escape goes back (asks to quit on the main menu); a pad's D-pad,\n"
           "A and B likewise.\n"
           "Battles: arrows or WASD fly, J attack, K block, L charge, U ki, I special,\n"
           "Space counter, O transform, Escape pause; Enter (or J) stops a beam struggle's\n"
           "bar; F1 the controls, F3 the performance overlay; F11 or Alt+Enter fullscreen.\n"
           "A game controller and the on-screen controls (mouse or touch) work too.\n";
}

// Reading stops at the first bad argument. A repeated option overwrites its earlier value, except
// --screenshot, which adds to a list.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. The argument is taken whatever it looks like, even with leading dashes. On false
        // the error is set already and the caller only has to return r.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            // An empty value (a variable that was never set) must not quietly mean the default.
            if (out.empty()) {
                r.error = a + " needs a value, not an empty one";
                return false;
            }
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dump-save") {
            o.dumpSave = true;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            int64_t n = 0;
            if (!ParseNumber(v, n) || n < 1) {
                r.error = "--frames takes a whole number of frames from 1, not '" + v + "'";
                return r;
            }
            o.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            if (!ParseNumber(v, o.seed)) {
                r.error = "--seed takes a non-negative whole number, not '" + v + "'";
                return r;
            }
            // Lets the caller tell a seed that was asked for, 0 included, from the default.
            o.seedGiven = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--assets") {
            if (!value(o.assets)) return r;
        } else if (a == "--date") {
            if (!value(v)) return r;
            o.date = engine::CalendarDate::Parse(v);
            // The length test insists on the full form: a day written with a one-digit month and
            // day has 8 characters and is refused even if Parse would take it.
            if (!o.date || v.size() != 10) {
                r.error = "--date takes a day as YYYY-MM-DD, not '" + v + "'";
                return r;
            }
        } else if (a == "--battle") {
            o.battle = true;
        } else if (a == "--player" || a == "--enemy" || a == "--map" || a == "--ai") {
            if (!value(v)) return r;
            int n = 0;
            // Ids are checked only for being non-negative numbers; whether such a fighter or stage
            // exists is not looked up here.
            if (!ParseNumber(v, n) || n < 0) {
                r.error = a + " takes a whole number, not '" + v + "'";
                return r;
            }
            if (a == "--ai" && n > 4) {
                r.error = "--ai takes a level from 0 to 4, not '" + v + "'";
                return r;
            }
            // The four options share the check above and differ in where the number goes. The
            // slots are optionals, so --map 0 counts as given and an absent option stays empty.
            std::optional<int>& slot = a == "--player"  ? o.playerId
                                       : a == "--enemy" ? o.enemyId
                                       : a == "--map"   ? o.mapId
                                                        : o.aiLevel;
            slot = n;
        } else if (a == "--mode") {
            if (!value(v)) return r;
            if (v != "versus" && v != "training") {
                r.error = "--mode takes versus or training, not '" + v + "'";
                return r;
            }
            o.training = v == "training";
        } else if (a == "--screenshot") {
            if (!value(v)) return r;
            // The first colon splits, so the path may hold more of them: "12:C:/a.png" is frame 12
            // and path "C:/a.png". ":a.png" fails on its empty frame number, and "12:" because
            // nothing follows the colon.
            const size_t colon = v.find(':');
            int64_t frame = 0;
            if (colon == std::string::npos || colon + 1 >= v.size() ||
                !ParseNumber(v.substr(0, colon), frame) || frame < 1) {
                r.error = "--screenshot takes FRAME:PATH with a frame from 1, not '" + v + "'";
                return r;
            }
            o.screenshots.emplace_back(frame, v.substr(colon + 1));
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--ads") {
            if (!value(v)) return r;
            if (!engine::LocalAdService::ParseOutcome(v, o.ads)) {
                r.error = "--ads takes watch, finish, skip or fail, not '" + v + "'";
                return r;
            }
        } else if (a == "--input") {
            if (!value(o.inputFile)) return r;
        } else if (a == "--perf-log") {
            if (!value(o.perfLog)) return r;
        } else if (a == "--ui-script") {
            if (!value(o.uiScript)) return r;
        } else {
            // Stray words without dashes end here too; there are no positional arguments.
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // Worked out after the loop, so --battle may come before or after these options. For the
    // optionals presence counts, not the value: --player 0 still needs --battle.
    const bool battleOnly = o.playerId || o.enemyId || o.mapId || o.aiLevel || o.training ||
                            !o.inputFile.empty() || !o.perfLog.empty() || o.stats;
    // One chain, so a single error is reported even when several combinations are wrong.
    if (battleOnly && !o.battle) {
        r.error =
            "--player, --enemy, --map, --mode, --ai, --input, --perf-log and --stats need "
            "--battle";
    } else if (o.battle && !o.uiScript.empty()) {
        r.error = "--ui-script plays the game through its screens; it does not go with --battle";
    } else if (o.demo && !o.inputFile.empty()) {
        r.error = "--demo and --input both play the player's side; choose one";
    } else if (o.frames) {
        // A screenshot after the last frame would never be taken.
        for (const auto& [frame, path] : o.screenshots) {
            // The last frame itself still counts: with --frames 100 a screenshot at 100 passes and
            // one at 101 is refused. The break keeps the message to the first one found.
            if (frame > *o.frames) {
                r.error = "--screenshot " + std::to_string(frame) + ":" + path +
                          " is after the last frame (--frames " + std::to_string(*o.frames) + ")";
                break;
            }
        }
    }
    return r;
}

}  // namespace auraduel::app
