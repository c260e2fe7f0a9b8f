/*
 * Runs the game frame by frame until a quit, a failed boot, the frame limit or the end of a UI
 * script. Setup first hangs the run's helpers on objects that outlive it: the autopilot on the
 * app's input service, a scene listener on the runtime. Each pass then pumps the window's events,
 * tests the reasons to stop, lets the script act, steps the runtime and finishes the picture. One
 * frame counter, starting at 1 for the first step, times the screenshots, the help overlay and the
 * limit.
 */
#include "app/game_command.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/app.h"
#include "app/help_overlay.h"
#include "app/input_devices.h"
#include "app/media.h"
#include "app/options.h"
#include "app/screenshots.h"
#include "app/video_output.h"
#include "battle/demo_autopilot.h"
#include "battle/in_game_manager.h"
#include "battle/input_gui_handle.h"
#include "common/application.h"
#include "common/enum_names.h"
#include "common/game_config.h"
#include "engine/ads/local_ad_service.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_service.h"
#include "engine/render/render_system.h"
#include "services/data_manager.h"
#include "services/global_gui.h"
#include "services/tournament_manager.h"
#include "ui/boot_game_manager.h"
#include "ui/game_scenes.h"
#include "ui/menu_controls.h"
#include "ui/ui_script.h"
#include "ui/view_manager.h"

namespace auraduel::app {

namespace {

// A UI script is a short text; anything larger is not one.
constexpr std::uintmax_t kMaxScriptBytes = 1 << 20;
// Six seconds of 1/45 s steps: 270 frames.
constexpr int64_t kHelpFrames = 45 * 6;

}  // namespace

// Stricter than the battle's input scripts, which play on without their bad lines: here a single
// fault refuses the whole script.
std::optional<std::vector<UiScriptCommand>> LoadUiScript(const std::string& path,
                                                         std::string& why) {
    // Read as the input scripts are, so a script piped in works and a device that never ends
    // is refused at the cap.
    engine::FileRead read = engine::ReadFileBounded(path, kMaxScriptBytes);
    if (!read.ok()) {
        why = "cannot read the UI script " + path + ": the file " + read.why;
        return std::nullopt;
    }
    const std::string* text = &read.bytes;
    UiScriptParseResult parsed = ParseUiScript(*text);
    if (!parsed.Ok()) {
        // Only the first fault is quoted, to keep the message short; with three faults it ends in
        // " (and 2 more)".
        why = "the UI script " + path + " has faults: " + parsed.errors.front() +
              (parsed.errors.size() > 1
                   ? " (and " + std::to_string(parsed.errors.size() - 1) + " more)"
                   : "");
        return std::nullopt;
    }
    if (parsed.commands.empty()) {
        why = "the UI script " + path + " plays nothing: it has no commands";
        return std::nullopt;
    }
    // The commands are a member of a local, which a plain return would copy; the move hands them
    // over.
    return std::move(parsed.commands);
}

namespace {

// Writes what is still dirty: a quit must not lose the last change.
void WriteDirtyRecords() {
    // A manager that does not exist is skipped, so a quit early in the boot has nothing to write
    // for it.
    if (DataManager* data = DataManager::Existing(); data && data->_dirty) {
        data->_dirty = false;
        data->SaveGameData();
    }
    if (TournamentManager* tournament = TournamentManager::Existing();
        tournament && tournament->_dirty) {
        tournament->_dirty = false;
        tournament->SaveGameData();
    }
}

}  // namespace

// The media and the script are both optional, and each use below tests for them. The screen's line
// is printed even after a failure, next to the error on `err`.
int RunGameCommand(App& app, const Options& o, std::optional<std::vector<UiScriptCommand>> commands,
                   std::ostream& out, std::ostream& err) {
    engine::Runtime& rt = app.runtime();
    Media* media = app.media();

    // The menus' controls beside the battles': Escape, Enter, arrows, a pad's face buttons.
    MenuInput& menu = app.menu();
    if (media && media->windowed()) {
        media->AttachInput(app.input());
        media->devices().AttachMenu(menu.service());
    }

    DemoAutopilot* autopilot = nullptr;
    // Safe to call twice with the same value: the pointer tells whether the source is in place, so
    // a second "on" adds no second autopilot. Both --demo and the script's hook go through here.
    const auto setAutopilot = [&](bool on) {
        if (on && !autopilot) autopilot = &app.input().AddSource<DemoAutopilot>();
        if (!on && autopilot) {
            app.input().RemoveSource(*autopilot);
            autopilot = nullptr;
        }
    };
    setAutopilot(o.demo);

    int64_t frame = 0;
    std::unique_ptr<UiScriptRunner> script;
    if (commands) {
        UiScriptRunner::Hooks hooks;
        hooks.menuInput = &menu.service();
        hooks.battleInput = &app.input();
        hooks.autopilot = setAutopilot;
        // Holds the counter by reference, so a picture is filed under the frame running when the
        // script asks, not the one at setup.
        hooks.screenshot = [media, &frame](const std::string& path) {
            if (media) media->screenshots().TakeNow(frame, path);
        };
        script = std::make_unique<UiScriptRunner>(std::move(*commands), std::move(hooks));
    }

    // Each battle gets the on-screen controls; the first one shows the controls overlay.
    bool firstBattle = true;
    // The listener refers to this function's locals, so it has to be removed before they go out of
    // scope.
    const auto listener = rt.scenes().sceneLoaded.Add([&](engine::Scene& scene) {
        if (scene.buildIndex() != SceneIndex::Battle || !media) return;
        InGameManager* battle = InGameManager::Existing();
        if (battle && battle->controls && media->devices().touchControls()) {
            battle->controls->SetTouchControls(media->devices().touchControls());
        }
        // A battle loaded during frame 100 keeps the overlay until frame 370 begins.
        if (firstBattle && media->help()) media->help()->ShowUntil(frame + kHelpFrames);
        firstBattle = false;
    });

    engine::LocalAdService::SetOutcome(o.ads);
    // A quit request left standing would end the loop at its first check.
    Application::ResetQuit();
    // The scenes must be known before the boot scene can be asked for by its index.
    RegisterGameScenes(rt.scenes());
    rt.scenes().LoadScene(SceneIndex::BootScene);

    // How fast the game starts: the first picture after the window opened, and the first frame
    // on which the main menu takes input (no cover over it); one log line each
    // (bench/boot_time.sh reads them).
    const auto since = [media](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t - media->openedAt()).count();
    };
    bool firstFrameLogged = false, readyLogged = false;

    int exitCode = 0;
    while (true) {
        // A closed window becomes an ordinary quit request, so it leaves by the same path as the
        // quit question and the records are still written.
        if (media && !media->PumpEvents()) Application::Quit();  // the window was closed
        if (Application::IsQuitRequested()) break;
        if (BootGameManager::status == BootGameManager::Status::Failed) {
            err << "auraduel: the game cannot start: " << BootGameManager::error << "\n";
            exitCode = 1;
            break;
        }
        // Tested before the counter moves, so a limit of 100 runs frames 1 to 100 and a limit of 0
        // runs none.
        if (o.frames && frame >= *o.frames) {
            if (script && !script->finished()) {
                err << "auraduel: the UI script did not finish in " << *o.frames << " frames\n";
                exitCode = 1;
            }
            break;
        }
        ++frame;
        // Before the step, so that what the script presses is there for this very frame.
        if (script) script->Tick();
        if (media) media->BeginFrame(frame);
        rt.Step();
        if (media && !firstFrameLogged) {
            firstFrameLogged = true;
            engine::Log::Info("[App] first frame " + std::to_string(since(app.firstPictureAt())) +
                              " ms after the window opened (the loading picture); the game's "
                              "first frame " +
                              std::to_string(since(std::chrono::steady_clock::now())) + " ms");
        }
        if (app.loadingShown()) {
            const GlobalGUI* gui = GlobalGUI::Existing();
            const LoadMainMenu* cover = gui ? gui->loadMainMenu.get() : nullptr;
            // Half-transparent does not count: the loading picture may only go once the game's own
            // cover hides the scene completely, or unfinished loading would show through.
            app.FollowLoading(cover && cover->IsShown() && cover->alpha() >= 1.0f);
        }
        // The menu view can be up while an overlay still lies over it, so both are tested; the
        // flag keeps this to the first such frame.
        if (media && !readyLogged && ViewManager::Existing() &&
            ViewManager::I()->IsShown(ViewIndex::MenuView) &&
            !(GlobalGUI::Existing() && GlobalGUI::I()->IsAnyOverlayShown())) {
            readyLogged = true;
            engine::Log::Info("[App] main menu ready " +
                              std::to_string(since(std::chrono::steady_clock::now())) +
                              " ms after the window opened (frame " + std::to_string(frame) + ")");
        }
        if (media) {
            if (media->TakeDebugKnockOut()) {
                if (InGameManager* battle = InGameManager::Existing()) battle->SetEnemyDead();
            }
            media->EndFrame();
        }
        // Failure is tested before the normal end, so a script that stops on an error cannot pass
        // for one that completed.
        if (script && script->failed()) {
            err << "auraduel: the UI script failed: " << script->error() << "\n";
            exitCode = 1;
            break;
        }
        if (script && script->finished()) break;
    }
    // All the breaks of the loop lead here, so the records are written after a failed script or a
    // spent frame limit too.
    WriteDirtyRecords();
    // A picture the player asked for and did not get fails the run, as in a battle run.
    if (exitCode == 0 && media) {
        // Asked only when nothing failed before, which keeps the errors to a single line.
        if (std::string e = media->screenshots().Problem(frame, "the game"); !e.empty()) {
            err << "auraduel: " << e << "\n";
            exitCode = 1;
        }
    }

    const ViewManager* views = ViewManager::Existing();
    const std::string_view screen =
        views ? EnumToString(views->currentViewIndex) : std::string_view("NONE");
    out << "screen=" << (screen.empty() ? "NONE" : screen)
        << " scene=" << rt.scenes().activeScene().name() << " frames=" << frame << "\n";

    // The app and its runtime live on after this call. The script goes before the autopilot
    // because its hooks can still reach it.
    rt.scenes().sceneLoaded.Remove(listener);
    script.reset();
    setAutopilot(false);
    return exitCode;
}

}  // namespace auraduel::app
