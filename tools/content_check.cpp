// auraduel_content_check [--assets DIR] [--table-modes]: checks that every battle the game can
// start has all its assets (ki moves included), and lists the fighters and stages still to come
// (docs/content.md). Prints the report; exits 0 when there is no error, 1 when there is, 2 on a bad
// command line.
#include <filesystem>
#include <iostream>
#include <string>

#include "content/content_check.h"
#include "content/content_check_rules.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "game/register_game.h"

namespace {

constexpr const char* kUsage =
    "usage: auraduel_content_check [--assets DIR] [--table-modes]\n"
    "  Checks the fighters and stages of the game tables in DIR (default: the source tree's\n"
    "  assets) and prints one line per fault. Exit status 0 when every battle that can be\n"
    "  started has all its assets.\n"
    "  --table-modes  (the default) the story stages and bosses start battles: what they\n"
    "                 name must be complete\n";

}  // namespace

int main(int argc, char** argv) {
    std::string assets = AURADUEL_ASSETS_DIR;
    auraduel::ContentCheckOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (arg == "--table-modes") {
            options.tableModesStartBattles = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "auraduel_content_check: unknown argument \"" << arg << "\"\n" << kUsage;
            return 2;
        }
    }
    if (!std::filesystem::is_directory(assets)) {
        std::cerr << "auraduel_content_check: no asset folder at " << assets << "\n";
        return 2;
    }
    engine::Resources::Instance().SetRoot(assets);
    auraduel::RegisterGame();

    options.controllerRules = auraduel::content::AnimationControllerRules();
    const auraduel::ContentReport report = auraduel::CheckContent(options);
    std::cout << report.ToString();
    return report.ok() ? 0 : 1;
}
