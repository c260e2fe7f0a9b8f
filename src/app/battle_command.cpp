#include "app/battle_command.h"

#include <memory>

#include "app/app.h"
#include "app/help_overlay.h"
#include "app/input_devices.h"
#include "app/media.h"
#include "app/options.h"
#include "app/screenshots.h"
#include "app/sound_output.h"
#include "app/video_output.h"
#include "battle/battle_runner.h"
#include "battle/hud_input.h"
#include "battle/in_game_manager.h"
#include "battle/input_gui_handle.h"
#include "common/game_controls.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/input/input_layout.h"
#include "engine/render/perf_monitor.h"
#include "engine/render/render_system.h"

namespace auraduel::app {

int RunBattleCommand(App& app, const Options& o, std::ostream& out, std::ostream& err) {
    Media* media = app.media();
    const bool window = media && media->windowed();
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
        // Read with the program's cap: a device or a huge file is refused, not swallowed.
        const engine::FileRead file = engine::ReadFileBounded(o.inputFile);
        if (!file.ok()) {
            err << "auraduel: cannot read the input script " << o.inputFile << ": the file "
                << file.why << "\n";
            return 1;
        }
        engine::InputLayout layout = DefaultInputLayout();
        // The battle's own: the struggle's bar and the pause.
        layout.AddButton(kPowerBarButton);
        layout.AddButton(kPauseButton);
        engine::InputScriptParseResult parsed = engine::ParseInputScript(file.bytes, &layout);
        // A script with a typo still plays (its bad lines are skipped); one that would play
        // nothing at all is not what was asked for.
        if (!parsed.Ok() && parsed.script.Entries().empty()) {
            err << "auraduel: the input script " << o.inputFile
                << " plays nothing: no line of it could be read (" << parsed.Summary() << ")\n";
            return 1;
        }
        if (parsed.script.Length() == 0) {
            err << "auraduel: the input script " << o.inputFile
                << " plays nothing: it has no frames\n";
            return 1;
        }
        if (!parsed.Ok()) {
            engine::Log::Warning("[Battle] " + o.inputFile + ": " + parsed.Summary() +
                                 "; those lines are skipped");
        }
        s.pilot = BattleRunner::Pilot::Script;
        s.script = std::move(parsed.script);
    }

    const bool human = s.pilot == BattleRunner::Pilot::None;
    // The player's controls are the program's, which outlive the battle.
    s.input = &app.input();

    engine::PerfMonitor perf;
    if (!o.perfLog.empty()) {
        std::string why;
        if (!perf.OpenLog(o.perfLog, &why)) {
            err << "auraduel: --perf-log: " << why << "\n";
            return 1;
        }
    }

    BattleRunner battle(app.runtime(), std::move(s));
    if (std::string e = battle.Begin(); !e.empty()) {
        err << "auraduel: cannot start the battle: " << e << "\n";
        return 1;
    }
    if (media) {
        if (window && human) {
            media->AttachInput(app.input());
            if (InputGUIHandle* controls =
                    battle.manager() ? battle.manager()->controls : nullptr) {
                controls->SetTouchControls(media->devices().touchControls());
            }
            // The controls overlay for the first six seconds.
            if (HelpOverlay* help = media->help()) help->ShowUntil(45 * 6);
        }
        media->sound().PlayMusic("Audio/Music/battle_theme");
    }
    static const engine::RenderStats kNothingDrawn;
    engine::RenderSystem* render = media ? &media->video().render() : nullptr;
    while (true) {
        if (media && !media->PumpEvents()) break;  // the player closed the window
        perf.BeginFrame();
        if (media) media->BeginFrame(battle.frames() + 1);
        const uint64_t drawn = render ? render->framesRendered() : 0;
        const bool going = battle.Step();
        if (render && render->framesRendered() != drawn)
            perf.EndFrame(render->device().stats(), render->lastDrawnRenderers());
        else
            perf.EndFrame(kNothingDrawn, 0);
        if (media) media->UpdatePerfOverlay(perf);
        if (!going) break;
        // The loading picture stays over the battle's build (panels without their fighters
        // yet) and fades out once the fighters stand on the stage.
        if (app.loadingShown()) {
            const InGameManager* m = battle.manager();
            app.FollowLoading(m && m->setupStepsDone >= InGameManager::kSetupSteps - 1);
        }
        if (media) {
            if (media->TakeDebugKnockOut()) {
                if (InGameManager* m = battle.manager()) m->SetEnemyDead();
            }
            media->EndFrame();
        }
    }
    if (std::string e = battle.setupError(); !e.empty()) {
        err << "auraduel: the battle could not be built: " << e << "\n";
        return 1;
    }
    out << battle.Summary().ToString() << "\n";
    if (o.stats) out << battle.StatsJson() << "\n";
    // The match played, but a picture asked for is missing: the run did not do all it was asked.
    if (media) {
        if (std::string e = media->screenshots().Problem(battle.frames()); !e.empty()) {
            err << "auraduel: " << e << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace auraduel::app
