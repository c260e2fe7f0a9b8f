#pragma once
// The program: it owns, for the whole run, the runtime at the fixed 1/45 s step, the player's
// input service and the menus' controls (sampled at the start of every frame), and, when there
// is a picture to show, the media (media.h). All of it is built before boot and lives until the
// program quits; a command (the whole game, or one battle) runs on top of it.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class InputPump;
class InputService;
class Runtime;
}  // namespace engine

namespace auraduel {
class MenuInput;
}

namespace auraduel::app {

class LoadingPicture;

class Media;

// Parses the command line and runs the program; returns the process exit code.
int Main(int argc, char** argv);

class App {
  public:
    struct Settings {
        bool media = false;   // build the media (a window, or a headless picture)
        bool window = false;  // try a window for the picture
        bool sound = false;   // open the sound card in a window
        std::vector<std::pair<int64_t, std::string>> screenshots;
    };

    explicit App(Settings settings);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    engine::Runtime& runtime() { return *runtime_; }
    engine::InputService& input() { return *input_; }
    // The menus' controls (ui/menu_controls.h), sampled every frame like the player's input.
    MenuInput& menu() { return *menu_; }
    // None when the run shows no picture.
    Media* media() { return media_.get(); }
    // The loading picture after the art was painted: every game frame while it is up, with
    // whether the game's own cover is opaque under it (then it fades out and goes); a battle
    // run takes it away at once with covered true frame after frame.
    void FollowLoading(bool covered);
    bool loadingShown() const { return loading_ != nullptr; }
    // When the loading picture was first shown (the first frame of a window).
    std::chrono::steady_clock::time_point firstPictureAt() const { return firstPictureAt_; }

    // The boot: the persistent services, the game tables, then the save, at most `frameLimit`
    // frames (none: the boot's own bound). Returns the frames it took; none when it did not
    // finish. Applies the player's sound settings to the media afterwards.
    std::optional<int64_t> Boot(std::optional<int64_t> frameLimit);

  private:
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::InputService> input_;
    std::unique_ptr<engine::InputPump> pump_;
    std::unique_ptr<MenuInput> menu_;
    std::unique_ptr<Media> media_;
    std::chrono::steady_clock::time_point firstPictureAt_;
    std::unique_ptr<LoadingPicture> loading_;
};

}  // namespace auraduel::app
