#pragma once
// UI scripts: a small text format that plays the game through its screens the way a player
// would, for tests and `auraduel --ui-script FILE`. Buttons are pressed through the real
// pointer path (a press and a release at the button's middle), so a cover or a dialog over the
// button takes the press as it would take a finger. The format is described with examples in
// docs/screens.md; in short, one command per line, `#` starts a comment:
//
//   wait-view VersusView [FRAMES]    until that screen has walked in and no cover or video is
//                                    up
//   click VersusView/BTN_DONE        when that button can be pressed there, press it
//   tap VersusView/BTN_DONE          press at its middle now, whatever covers it
//   press UI_BACK                    one press of a menu control (UI_BACK, UI_SUBMIT, UI_UP...)
//                                    or of a battle control (PAUSE, ATK, BLOCK...)
//   hold UI_BACK FRAMES              hold it that long while the script goes on
//   wait FRAMES                      let that many frames run
//   wait-scene Battle [FRAMES]       until that scene is in (BootScene, EmptyScene, MainScene,
//                                    Battle)
//   wait-fight [FRAMES]              until the fighters have been handed control
//   wait-dialog MessageDialog [F]    until that dialog is on top
//   knockout                         the debug knock-out of the computer fighter
//   lose                             the debug knock-out of the player's fighter
//   hurt-enemy HP                    takes that much HP from the computer fighter (never all)
//   wait-video [FRAMES]              until a video (rewarded or plain) is on screen
//   autopilot on|off                 the demo autopilot plays the player's side of battles
//   screenshot PATH                  save this frame's picture (PNG)
//   expect-view MenuView             fail unless that screen is shown now
//   expect-text PATH TEXT...         fail unless the text at PATH reads TEXT (the rest of the
//                                    line, its words joined by single spaces)
//   quit                             ask the game to quit
//
// A node path starts with the name of a screen, dialog or cover (its template's root) and goes
// down by child names. Commands that do not wait run in the same frame as the ones before them,
// so two taps in a row are a double click. A wait that runs out, a path that names nothing or an
// unknown command fails the script with the line it is on.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class GameObject;
class InputService;
class VirtualPad;
}  // namespace engine

namespace auraduel {

struct UiScriptCommand {
    enum class Kind {
        WaitView,
        Click,
        Tap,
        Press,
        Hold,
        Wait,
        WaitScene,
        WaitFight,
        WaitDialog,
        Knockout,
        Lose,
        HurtEnemy,
        WaitVideo,
        Autopilot,
        Screenshot,
        ExpectView,
        ExpectText,
        Quit,
    };
    Kind kind = Kind::Wait;
    std::string argument;  // view, path, control, scene, dialog or file
    std::string text;      // expect-text: the text expected
    int64_t frames = 0;    // wait length, hold length or the limit of a wait-until
    bool on = false;       // autopilot
    int line = 0;
};

struct UiScriptParseResult {
    std::vector<UiScriptCommand> commands;
    std::vector<std::string> errors;  // "line 3: ..." for every line that was not understood
    bool Ok() const { return errors.empty(); }
};

UiScriptParseResult ParseUiScript(std::string_view text);

class UiScriptRunner {
  public:
    // The frames a wait-until gives the game by default: a minute of play.
    static constexpr int64_t kDefaultLimit = 45 * 60;

    // What the runner needs of the program around it.
    struct Hooks {
        // The menus' and the battles' input (the runner adds a pad of its own to each for press
        // and hold).
        engine::InputService* menuInput = nullptr;
        engine::InputService* battleInput = nullptr;
        std::function<void(bool on)> autopilot;
        std::function<void(const std::string& path)> screenshot;
    };

    UiScriptRunner(std::vector<UiScriptCommand> commands, Hooks hooks);
    ~UiScriptRunner();
    UiScriptRunner(const UiScriptRunner&) = delete;
    UiScriptRunner& operator=(const UiScriptRunner&) = delete;

    // Runs every command due before the next frame; call once per frame, before it runs.
    void Tick();
    bool finished() const { return next_ >= commands_.size() || failed(); }
    bool failed() const { return !error_.empty(); }
    // "line 7: click VersusView/BTN_DONE: ..." once the script failed.
    const std::string& error() const { return error_; }

    // The button a path names, or none (public for tests).
    static engine::Button* FindButton(std::string_view path);
    static engine::GameObject* FindNode(std::string_view path);

  private:
    // Runs the current command; false while it waits.
    bool Run(const UiScriptCommand& c);
    void Fail(const UiScriptCommand& c, const std::string& why);
    void PressAt(engine::Button& button);
    void ReleaseHolds();

    std::vector<UiScriptCommand> commands_;
    Hooks hooks_;
    engine::VirtualPad* pad_ = nullptr;
    engine::VirtualPad* battlePad_ = nullptr;
    // The pad a control belongs to.
    engine::VirtualPad* PadFor(const std::string& control) const;
    size_t next_ = 0;
    int64_t waited_ = 0;  // frames the current command has waited
    std::string error_;
    struct Held {
        std::string control;
        int64_t framesLeft;
        engine::VirtualPad* pad;
    };
    std::vector<Held> held_;
    int64_t pointerId_ = 900;
};

}  // namespace auraduel
