#include "app/app.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "app/battle_command.h"
#include "app/game_command.h"
#include "app/loading_picture.h"
#include "app/media.h"
#include "app/options.h"
#include "app/screenshots.h"
#include "app/sound_output.h"
#include "art/art_library.h"
#include "battle/hud_input.h"
#include "common/build_settings.h"
#include "common/game_config.h"
#include "common/game_controls.h"
#include "common/global_data.h"
#include "engine/core/local_date.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/input/input_pump.h"
#include "engine/input/input_service.h"
#include "engine/io/prefs.h"
#include "engine/resources/resources.h"
#include "fighter/input_manager.h"
#include "game/register_game.h"
#include "services/config_data_manager.h"
#include "services/data_manager.h"
#include "services/game_manager.h"
#include "ui/menu_controls.h"

namespace auraduel::app {
namespace fs = std::filesystem;

namespace {

constexpr double kFrameStep = 1.0 / 45.0;
// Boot loads six tables one per frame and the save in one more; this bounds a broken boot.
constexpr int kBootFrameLimit = 600;

// The asset folder: --assets, else an installed copy beside the binary, else the source tree's.
fs::path FindAssets(const Options& o, const char* argv0) {
    if (!o.assets.empty()) return o.assets;
    std::error_code ec;
    const fs::path exe = fs::weakly_canonical(fs::path(argv0), ec);
    if (!ec) {
        for (const fs::path& candidate :
             {exe.parent_path() / "../share/auraduel/assets", exe.parent_path() / "assets"}) {
            if (fs::is_directory(candidate / "DataTable", ec))
                return fs::weakly_canonical(candidate, ec);
        }
    }
    return build::kSourceAssets;
}

// The stored-preferences folder: --data-dir (created if needed), else the per-user folder.
fs::path FindDataDir(const Options& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    if (char* pref = SDL_GetPrefPath("AuraDuel", "auraduel")) {
        fs::path p = pref;
        SDL_free(pref);
        return p;
    }
    engine::Log::Warning(std::string("[App] No per-user folder (") + SDL_GetError() +
                         "); progress is kept in ./auraduel-data");
    return "auraduel-data";
}

// Boot for this build: the persistent services and the tables, then the save. The full boot
// scene with the menu comes with the screens.
engine::Routine BootRoutine(bool& done) {
    co_await ConfigDataManager::I()->ProgressLoadConfig();
    co_await DataManager::I()->DoInitalize();
    done = true;
}

void BuildBootScene(engine::Scene&) {
    engine::GameObject* root = engine::GameObject::Create("GlobalData");
    root->AddComponent<GlobalData>();
    engine::GameObject::Create("ConfigDataManager", &root->transform())
        ->AddComponent<ConfigDataManager>();
    engine::GameObject::Create("DataManager", &root->transform())->AddComponent<DataManager>();
    engine::GameObject::Create("GameManager", &root->transform())->AddComponent<GameManager>();
}

// A real display: SDL's offscreen and dummy drivers start anywhere, so they do not count.
bool DisplayAvailable() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool ok = SDL_GetNumVideoDisplays() > 0 && driver != "offscreen" && driver != "dummy";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

}  // namespace

App::App(Settings settings)
    : runtime_(std::make_unique<engine::Runtime>()),
      input_(std::make_unique<engine::InputService>()),
      pump_(std::make_unique<engine::InputPump>(*input_)) {
    runtime_->SetFixedStep(kFrameStep);
    runtime_->clock().targetFrameRate = 45;
    input_->RegisterNames(kDefaultTouchAxes, kDefaultTouchButtons);
    input_->RegisterButton(kPauseButton);
    runtime_->AddSystem(pump_.get());
    menu_ = std::make_unique<MenuInput>(*runtime_);
    InputManager::SetInputService(input_.get());
    if (settings.media) {
        Media::Settings ms;
        ms.window = settings.window;
        ms.sound = settings.sound;
        ms.screenshots = std::move(settings.screenshots);
        media_ = std::make_unique<Media>(*runtime_, std::move(ms));
        // Every picture of the game is painted from its description here, once, behind a
        // loading picture whose bar follows the painting: the window shows the start at once.
        loading_ = std::make_unique<LoadingPicture>(*runtime_, *media_);
        ArtLibrary& art = ArtLibrary::Instance();
        art.progress = [this](float done) { loading_->Show(done * 0.8f); };
        art.LoadCatalog("Art/Catalog");
        art.progress = nullptr;
        firstPictureAt_ = loading_->firstShownAt();
    }
}

void App::FollowLoading(bool covered) {
    if (!loading_ || loading_->Follow(covered, static_cast<float>(kFrameStep))) return;
    loading_.reset();
    engine::Log::Info("[App] the loading picture is gone (frame " +
                      std::to_string(runtime_->clock().frameCount) + ")");
}

App::~App() {
    loading_.reset();
    DataManager::soundSettingsChanged = nullptr;
    if (InputManager::GetInputService() == input_.get()) InputManager::SetInputService(nullptr);
    runtime_->RemoveSystem(pump_.get());
    // The media's systems leave the runtime before it goes; the scenes' objects go with it. The
    // menus' controls outlive the window events that reach them.
    media_.reset();
    menu_.reset();
    runtime_.reset();
}

std::optional<int64_t> App::Boot(std::optional<int64_t> frameLimit) {
    engine::Runtime& rt = *runtime_;
    rt.scenes().Register(SceneIndex::BootScene, "BootScene", BuildBootScene);
    rt.scenes().LoadScene(SceneIndex::BootScene);
    rt.Step();  // the boot scene switches in at the end of this frame

    bool booted = false;
    rt.StartRoutine(BootRoutine(booted), "Boot");
    int64_t frames = 1;
    const int64_t limit =
        frameLimit ? std::min<int64_t>(*frameLimit, kBootFrameLimit) : kBootFrameLimit;
    while (!booted && frames < limit) {
        rt.Step();
        ++frames;
    }
    if (!booted) return std::nullopt;
    if (media_) {
        // The sound output follows the settings now and whenever they change.
        SoundOutput& sound = media_->sound();
        DataManager::soundSettingsChanged = [&sound] {
            const DataManager* data = DataManager::Existing();
            if (!data) return;
            sound.ApplySettings(data->IsSoundOn(), data->IsMusicOn(), data->SoundVolume(),
                                data->MusicVolume());
        };
        DataManager::soundSettingsChanged();
    }
    return frames;
}

int Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "auraduel: " << parsed.error << "\nTry 'auraduel --help'.\n";
        return 2;
    }
    Options o = parsed.options;
    if (o.help) {
        std::cout << UsageText();
        return 0;
    }
    if (o.version) {
        std::cout << "auraduel " << build::kVersion << "\n";
        return 0;
    }

    // A bare start opens the game on its main menu in a window; without a display it shows the
    // demo match headless. The game and --battle open a window unless --headless says otherwise.
    bool window = false;
    if (!o.headless && !o.dumpSave) {
        if (DisplayAvailable()) {
            window = true;
        } else if (args.empty()) {
            std::cout << "No display found: playing the demo match headless.\n";
            o.battle = o.demo = true;
        } else {
            std::cout << "No display found: running headless.\n";
        }
    }
    const bool gameRun = !o.battle && !o.dumpSave;
    // A UI script is read and checked before anything is built: a bad one costs nothing.
    std::optional<std::vector<UiScriptCommand>> script;
    if (gameRun && !o.uiScript.empty()) {
        std::string why;
        script = LoadUiScript(o.uiScript, why);
        if (!script) {
            std::cerr << "auraduel: " << why << "\n";
            return 1;
        }
    }

    const fs::path assets = FindAssets(o, argc > 0 ? argv[0] : "auraduel");
    std::error_code ec;
    if (!fs::is_directory(assets, ec)) {
        std::cerr << "auraduel: no asset folder at " << assets.string() << " (use --assets DIR)\n";
        return 1;
    }
    const fs::path dataDir = FindDataDir(o);
    fs::create_directories(dataDir, ec);
    if (ec) {
        std::cerr << "auraduel: cannot use the data folder " << dataDir.string() << ": "
                  << ec.message() << "\n";
        return 1;
    }

    // A picture that cannot be written is known before the run: say so before playing it.
    for (const auto& [frame, path] : o.screenshots) {
        if (std::string why = Screenshots::CheckPath(path); !why.empty()) {
            std::cerr << "auraduel: cannot write the screenshot " << path << ": " << why << "\n";
            return 1;
        }
    }

    const uint64_t seed = o.seedGiven ? o.seed : std::random_device{}();
    engine::Random::Global().Seed(seed);
    engine::LocalDate::SetOverride(o.date);
    if (!o.dumpSave) engine::Log::Info("[App] seed=" + std::to_string(seed));

    RegisterGame();
    engine::Resources::Instance().SetRoot(assets);
    engine::Prefs::Instance().Open(dataDir);

    int exitCode = 0;
    {
        // The window, UI, tweens and sound exist before boot, so that everything built later
        // finds them. Screenshots need the picture even headless.
        App::Settings as;
        // The game always has its picture (the screens lay out and take pointers on it), headless
        // too; a battle run only for a window or screenshots.
        as.media = gameRun || (o.battle && !o.dumpSave && (window || !o.screenshots.empty()));
        as.window = window;
        as.sound = window;
        as.screenshots = o.screenshots;
        App app(std::move(as));

        if (gameRun) {
            exitCode = RunGameCommand(app, o, std::move(script), std::cout, std::cerr);
        } else {
            // --frames counts the battle's own frames in a battle run, not the boot's.
            const std::optional<int64_t> booted = app.Boot(std::nullopt);
            if (!booted) {
                std::cerr << "auraduel: boot did not finish\n";
                exitCode = 1;
            } else if (o.dumpSave) {
                // A store that could not be read holds nothing this run knows: printing a new
                // player's record would pass it off as the player's progress.
                if (const std::string& why = engine::Prefs::Instance().ReadProblem();
                    !why.empty()) {
                    std::cerr << "auraduel: cannot print the stored progress: " << why << "\n";
                    exitCode = 1;
                } else {
                    std::cout << DataManager::I()->saveData.ToJson() << "\n";
                }
            } else {
                exitCode = RunBattleCommand(app, o, std::cout, std::cerr);
            }
        }
    }
    engine::Prefs::Instance().Save();
    SDL_Quit();
    return exitCode;
}

}  // namespace auraduel::app
