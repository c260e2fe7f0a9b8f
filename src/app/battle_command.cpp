#include "app/battle_command.h"

#include <fstream>
#include <sstream>

#include "app/options.h"
#include "battle/battle_data_components.h"
#include "battle/battle_runner.h"
#include "battle/hud_components.h"
#include "engine/core/log.h"
#include "engine/input/default_touch_controls.h"
#include "engine/input/input_layout.h"
#include "fighter/fighter_components.h"
#include "skills/skill_states.h"

namespace auraduel::app {

int RunBattleCommand(engine::Runtime& runtime, const Options& o, std::ostream& out,
                     std::ostream& err) {
    RegisterFighterComponents();
    RegisterHudComponents();
    RegisterBattleDataComponents();
    RegisterSkillStates();

    BattleRunner::Settings s;
    s.playerId = o.playerId.value_or(BattleRunner::kDefaultPlayer);
    s.npcId = o.enemyId.value_or(BattleRunner::kDefaultEnemy);
    s.mapId = o.mapId.value_or(BattleRunner::kDefaultMap);
    s.mode = o.training ? GameMode::TRANING : GameMode::VERSUS;
    s.aiLevel = o.aiLevel.value_or(BattleRunner::kDefaultAiLevel);
    if (o.frames) s.frameLimit = *o.frames;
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
        for (std::string_view a : engine::kDefaultTouchAxes) layout.AddAxis(a);
        for (std::string_view b : engine::kDefaultTouchButtons) layout.AddButton(b);
        engine::InputScriptParseResult parsed = engine::ParseInputScript(text.str(), &layout);
        if (!parsed.Ok()) {
            engine::Log::Warning("[Battle] " + o.inputFile + ": " + parsed.Summary() +
                                 "; those lines are skipped");
        }
        s.pilot = BattleRunner::Pilot::Script;
        s.script = std::move(parsed.script);
    }

    BattleRunner battle(runtime, std::move(s));
    if (std::string e = battle.Begin(); !e.empty()) {
        err << "auraduel: cannot start the battle: " << e << "\n";
        return 1;
    }
    while (battle.Step()) {
    }
    if (std::string e = battle.setupError(); !e.empty()) {
        err << "auraduel: the battle could not be built: " << e << "\n";
        return 1;
    }
    out << battle.Summary().ToString() << "\n";
    return 0;
}

}  // namespace auraduel::app
