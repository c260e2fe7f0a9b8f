#include "app/battle_command.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "app/media_stack.h"
#include "app/options.h"
#include "battle/battle_runner.h"
#include "battle/in_game_manager.h"
#include "common/game_controls.h"
#include "engine/core/log.h"
#include "engine/input/input_layout.h"

namespace auraduel::app {

int RunBattleCommand(engine::Runtime& runtime, const Options& o, bool window, std::ostream& out,
                     std::ostream& err) {
    BattleRunner::Settings s;
    s.playerId = o.playerId.value_or(BattleRunner::kDefaultPlayer);
    s.npcId = o.enemyId.value_or(BattleRunner::kDefaultEnemy);
    s.mapId = o.mapId.value_or(BattleRunner::kDefaultMap);
    s.mode = o.training ? GameMode::TRANING : GameMode::VERSUS;
    s.aiLevel = o.aiLevel.value_or(BattleRunner::kDefaultAiLevel);
    if (o.frames) {
        s.frameLimit = *o.frames;
    } else if (window) {
        s.frameLimit = 45LL * 60 * 60;  // a person plays: an hour before the safety stop
    }
    // The program seeded the random source at start-up; the boot's draws stay part of the run.
    s.reseed = false;
    if (o.demo) {
        s.pilot = BattleRunner::Pilot::Demo;
    } else if (!o.inputFile.empty()) {
        std::ifstream file(o.inputFile, std::ios::binary);
        if (!file) {
            err << "auraduel: cannot read the input script " << o.inputFile << "\n";
            return 1;
        }
        std::ostringstream text;
        text << file.rdbuf();
        engine::InputLayout layout;
        for (std::string_view a : auraduel::kDefaultTouchAxes) layout.AddAxis(a);
        for (std::string_view b : auraduel::kDefaultTouchButtons) layout.AddButton(b);
        engine::InputScriptParseResult parsed = engine::ParseInputScript(text.str(), &layout);
        if (!parsed.Ok()) {
            engine::Log::Warning("[Battle] " + o.inputFile + ": " + parsed.Summary() +
                                 "; those lines are skipped");
        }
        s.pilot = BattleRunner::Pilot::Script;
        s.script = std::move(parsed.script);
    }

    // The window, UI, tweens and sound exist before the battle scene is built, so that the HUD
    // and the effects find them. Screenshots need the picture even headless.
    std::unique_ptr<MediaStack> media;
    if (window || !o.screenshots.empty()) {
        MediaStack::Settings ms;
        ms.window = window;
        ms.sound = window;
        ms.screenshots = o.screenshots;
        media = std::make_unique<MediaStack>(runtime, std::move(ms));
    }
    const bool human = s.pilot == BattleRunner::Pilot::None;

    BattleRunner battle(runtime, std::move(s));
    if (std::string e = battle.Begin(); !e.empty()) {
        err << "auraduel: cannot start the battle: " << e << "\n";
        return 1;
    }
    if (media) {
        if (media->windowed() && human) media->AttachInput(battle.input());
        media->PlayMusic("Audio/Music/battle_theme");
    }
    while (true) {
        if (media && !media->PumpEvents()) break;  // the player closed the window
        if (media) media->BeginFrame(battle.frames() + 1);
        if (!battle.Step()) break;
        if (media) {
            if (media->TakeDebugKnockOut()) InGameManager::I()->SetEnemyDead();
            media->EndFrame();
        }
    }
    if (std::string e = battle.setupError(); !e.empty()) {
        err << "auraduel: the battle could not be built: " << e << "\n";
        return 1;
    }
    out << battle.Summary().ToString() << "\n";
    return 0;
}

}  // namespace auraduel::app
