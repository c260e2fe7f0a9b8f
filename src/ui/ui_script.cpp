/*
 * Turns a script of one command per line into a list, then plays that list against the running
 * game. ParseUiScript checks screen, dialog, scene and control names up front, so the runner can
 * rely on them. Tick takes the commands in order: Run returns true when one is done and false
 * while it waits, and waited_ counts the ticks spent waiting. Clicks and taps go through the UI
 * system's pointer input, press and hold through virtual pads added to the menu and battle input.
 * The first failure ends the script.
 */
#include "ui/ui_script.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "battle/in_game_manager.h"
#include "common/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_service.h"
#include "engine/input/virtual_pad.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "fighter/base_character.h"
#include "services/global_gui.h"
#include "ui/dialog_manager.h"
#include "ui/menu_controls.h"
#include "ui/screen_util.h"
#include "ui/view_manager.h"

namespace auraduel {

namespace {

using Kind = UiScriptCommand::Kind;

struct Verb {
    std::string_view word;
    Kind kind;
    int args;           // words after the verb it needs (0 or 1)
    bool numberNeeded;  // a frame count must follow
    bool numberAllowed;
};

// The number means what its kind makes of it: a length for wait and hold, HP for hurt-enemy, a
// limit for click and the other waits. With "click VersusView/BTN_DONE 90" the limit is 90 waited
// ticks instead of the default 2700. A row that needs a number must allow it too, because the
// parser tests numberAllowed as soon as a further word is there.
constexpr Verb kVerbs[] = {
    {"wait-view", Kind::WaitView, 1, false, true},
    {"click", Kind::Click, 1, false, true},
    {"tap", Kind::Tap, 1, false, false},
    {"press", Kind::Press, 1, false, false},
    {"hold", Kind::Hold, 1, true, true},
    {"wait", Kind::Wait, 0, true, true},
    {"wait-scene", Kind::WaitScene, 1, false, true},
    {"wait-fight", Kind::WaitFight, 0, false, true},
    {"wait-dialog", Kind::WaitDialog, 1, false, true},
    {"knockout", Kind::Knockout, 0, false, false},
    {"lose", Kind::Lose, 0, false, false},
    {"hurt-enemy", Kind::HurtEnemy, 0, true, true},
    {"wait-video", Kind::WaitVideo, 0, false, true},
    {"autopilot", Kind::Autopilot, 1, false, false},
    {"screenshot", Kind::Screenshot, 1, false, false},
    {"expect-view", Kind::ExpectView, 1, false, false},
    {"expect-text", Kind::ExpectText, 1, false, false},
    {"quit", Kind::Quit, 0, false, false},
};

// True only when the whole word is a decimal number from 0 to 3888000, which is a day at 45 frames
// a second. "12x" stops short of the end and "-5" is out of range. By then -5 has already been
// written to out, so the caller must drop the command on false.
bool ParseFrames(const std::string& word, int64_t& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0 && out <= 45LL * 60 * 60 * 24;
}

bool Contains(std::string_view name, std::initializer_list<std::string_view> known) {
    for (std::string_view k : known) {
        if (k == name) return true;
    }
    return false;
}

}  // namespace

// A line with an error is left out of commands and reading goes on, so one pass reports each bad
// line with its first problem. Look at errors before running the result: the commands alone may
// have gaps.
UiScriptParseResult ParseUiScript(std::string_view text) {
    UiScriptParseResult r;
    std::istringstream in{std::string(text)};
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        // Cuts at the first # even inside a word, so neither a path nor an expected text can hold
        // one. The line number has already gone up, so blank and comment lines still count in
        // messages.
        if (const auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        const auto bad = [&](const std::string& why) {
            r.errors.push_back("line " + std::to_string(line) + ": " + why);
        };
        const Verb* verb = nullptr;
        for (const Verb& v : kVerbs) {
            if (v.word == w[0]) verb = &v;
        }
        if (!verb) {
            bad("'" + w[0] + "' is not a command");
            continue;
        }
        UiScriptCommand c;
        c.kind = verb->kind;
        c.line = line;
        c.frames = verb->kind == Kind::Wait ? 0 : UiScriptRunner::kDefaultLimit;
        size_t at = 1;
        if (verb->args == 1) {
            if (w.size() < 2) {
                bad(w[0] + " needs " + (verb->kind == Kind::Screenshot ? "a file" : "a name"));
                continue;
            }
            c.argument = w[at++];
        }
        // Takes all the words that are left, so the number checks below find nothing and a text
        // like "100" stays text. No words after the path means that the label is expected to be
        // empty.
        if (c.kind == Kind::ExpectText) {
            // The rest of the line is the text, its words joined by single spaces.
            for (; at < w.size(); ++at) c.text += (c.text.empty() ? "" : " ") + w[at];
        }
        if (at < w.size()) {
            if (!verb->numberAllowed || !ParseFrames(w[at], c.frames)) {
                bad("'" + w[at] + "' is not expected after " + w[0]);
                continue;
            }
            ++at;
        } else if (verb->numberNeeded) {
            bad(w[0] + " needs a number of frames");
            continue;
        }
        if (at < w.size()) {
            bad("'" + w[at] + "' is not expected after " + w[0]);
            continue;
        }
        if (c.kind == Kind::Autopilot) {
            if (c.argument != "on" && c.argument != "off") {
                bad("autopilot takes on or off, not '" + c.argument + "'");
                continue;
            }
            c.on = c.argument == "on";
        }
        // Run dereferences the result of the same EnumFromString calls without a test, for screens
        // here and for dialogs below. These checks are what makes that valid, so a new kind that
        // takes such a name needs one too.
        if ((c.kind == Kind::WaitView || c.kind == Kind::ExpectView) &&
            !EnumFromString<ViewIndex>(c.argument)) {
            bad("'" + c.argument + "' is not a screen");
            continue;
        }
        if (c.kind == Kind::WaitDialog && !EnumFromString<DialogIndex>(c.argument)) {
            bad("'" + c.argument + "' is not a dialog");
            continue;
        }
        if (c.kind == Kind::WaitScene &&
            !Contains(c.argument, {"BootScene", "EmptyScene", "MainScene", "Battle"})) {
            bad("'" + c.argument + "' is not a scene (BootScene, EmptyScene, MainScene, Battle)");
            continue;
        }
        // PadFor later picks the pad by the UI_ prefix, so a control added to this list goes to
        // the battle input unless its name starts that way.
        if ((c.kind == Kind::Press || c.kind == Kind::Hold) &&
            !Contains(c.argument,
                      {MenuControls::kBack, MenuControls::kSubmit, MenuControls::kUp,
                       MenuControls::kDown, MenuControls::kLeft, MenuControls::kRight, "PAUSE",
                       "ATK", "BLOCK", "CHARGE", "KI", "SPECIAL", "TELEPORT", "TRANSFORM_POWER"})) {
            bad("'" + c.argument + "' is not a menu or battle control");
            continue;
        }
        r.commands.push_back(std::move(c));
    }
    return r;
}

// Either input service may be null: its pad then stays null, and press and hold for it do nothing.
// A service that is given must outlive the runner, whose destructor takes the pad out through it.
UiScriptRunner::UiScriptRunner(std::vector<UiScriptCommand> commands, Hooks hooks)
    : commands_(std::move(commands)), hooks_(std::move(hooks)) {
    if (hooks_.menuInput) pad_ = &hooks_.menuInput->AddSource<engine::VirtualPad>();
    if (hooks_.battleInput) battlePad_ = &hooks_.battleInput->AddSource<engine::VirtualPad>();
}

UiScriptRunner::~UiScriptRunner() {
    if (pad_ && hooks_.menuInput) hooks_.menuInput->RemoveSource(*pad_);
    if (battlePad_ && hooks_.battleInput) hooks_.battleInput->RemoveSource(*battlePad_);
}

engine::VirtualPad* UiScriptRunner::PadFor(const std::string& control) const {
    return control.rfind("UI_", 0) == 0 ? pad_ : battlePad_;
}

// Splits at the first slash: VersusView/PANEL/BTN looks for a canvas object named VersusView and
// hands PANEL/BTN to its transform. A path without a slash names the canvas object itself. When
// the child is missing the loop goes on, as another canvas may have the same name; null means that
// none matched.
engine::GameObject* UiScriptRunner::FindNode(std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view root = path.substr(0, slash);
    if (!engine::Runtime::HasCurrent()) return nullptr;
    std::vector<engine::Canvas*> canvases;
    engine::Runtime::Current().FindObjectsOfType(canvases);
    for (engine::Canvas* c : canvases) {
        engine::GameObject& go = c->gameObject();
        if (go.name() != root) continue;
        if (slash == std::string_view::npos) return &go;
        if (engine::Transform* t = go.transform().Find(path.substr(slash + 1))) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

engine::Button* UiScriptRunner::FindButton(std::string_view path) {
    engine::GameObject* go = FindNode(path);
    return go ? go->GetComponent<engine::Button>() : nullptr;
}

// Sends down and up at the centre of the button's screen rectangle without asking what lies on
// top. Each press takes a new pointer id (900, 901 and so on), so two presses in one tick do not
// share one. Without a UI system or a rectangle nothing is sent.
void UiScriptRunner::PressAt(engine::Button& button) {
    engine::UISystem* ui = engine::UISystem::Current();
    const auto* rect = button.GetComponent<engine::RectTransform>();
    if (!ui || !rect) return;
    const engine::Vector2 at = rect->screenRect().center();
    const int64_t id = pointerId_++;
    ui->input().PointerDown(id, at);
    ui->input().PointerUp(id, at);
}

// A non-empty error_ is the failed state itself, so setting it also makes finished() true. Run may
// still return true after this; Tick tests failed() before it moves on.
void UiScriptRunner::Fail(const UiScriptCommand& c, const std::string& why) {
    error_ = "line " + std::to_string(c.line) + ": " + why;
}

// An entry met at 0 is released and falls to -1, and erase_if drops it in the same call, so no
// entry is released twice.
void UiScriptRunner::ReleaseHolds() {
    for (Held& h : held_) {
        if (h.framesLeft-- <= 0 && h.pad) h.pad->Release(h.control);
    }
    std::erase_if(held_, [](const Held& h) { return h.framesLeft < 0; });
}

// Called again each tick for the same command until it returns true or fails. The waiting kinds
// test their condition before the limit, so even a limit of 0 gets one try.
bool UiScriptRunner::Run(const UiScriptCommand& c) {
    const auto overLimit = [&] {
        if (waited_ < c.frames) return false;
        return true;
    };
    switch (c.kind) {
        case Kind::WaitView: {
            const ViewIndex v = *EnumFromString<ViewIndex>(c.argument);
            const bool covered =
                (GlobalGUI::Existing() && GlobalGUI::I()->IsAnyOverlayShown()) || IsVideoShowing();
            if (ViewManager::Existing() && ViewManager::I()->IsShown(v) && !covered) {
                return true;
            }
            if (overLimit()) Fail(c, "wait-view " + c.argument + ": not shown in time");
            return false;
        }
        case Kind::Click:
        case Kind::Tap: {
            engine::Button* b = FindButton(c.argument);
            // tap presses without waiting and fails at once if the path leads to no button. click
            // keeps trying, since the button may turn up, become active or be uncovered later.
            if (c.kind == Kind::Tap) {
                if (!b) {
                    Fail(c, "tap " + c.argument + ": no button there");
                } else {
                    PressAt(*b);
                }
                return true;
            }
            engine::UISystem* ui = engine::UISystem::Current();
            const auto* rect = b ? b->GetComponent<engine::RectTransform>() : nullptr;
            if (b && ui && rect && b->isActiveAndEnabled()) {
                // Against the screens as they are now (a dialog shown since the last layout
                // covers the button already).
                ui->UpdateLayout();
                const engine::UIHit hit = ui->HitTest(rect->screenRect().center());
                // The press goes out only when the hit test at the button's own centre finds this
                // same button and it is interactable; otherwise the next tick tries again.
                if (hit.button == b && hit.buttonInteractable) {
                    PressAt(*b);
                    return true;
                }
            }
            if (overLimit()) {
                Fail(c, "click " + c.argument +
                            (b ? ": it could not be pressed in time" : ": no button there"));
            }
            return false;
        }
        case Kind::Press:
            if (engine::VirtualPad* pad = PadFor(c.argument)) pad->Tap(c.argument);
            return true;
        case Kind::Hold:
            if (engine::VirtualPad* pad = PadFor(c.argument)) {
                pad->Hold(c.argument);
                held_.push_back({c.argument, c.frames, pad});
            }
            return true;
        case Kind::Wait:
            // With "wait 3" this is false at waited_ 0, 1 and 2 and true at 3, so three ticks end
            // here; "wait 0" passes straight through.
            return waited_ >= c.frames;
        case Kind::WaitScene: {
            if (engine::Runtime::HasCurrent() &&
                engine::Runtime::Current().scenes().activeScene().name() == c.argument) {
                return true;
            }
            if (overLimit()) Fail(c, "wait-scene " + c.argument + ": not loaded in time");
            return false;
        }
        case Kind::WaitFight:
            if (InGameManager::Existing() && InGameManager::I()->isFightStarted) return true;
            if (overLimit()) Fail(c, "wait-fight: the fight did not start in time");
            return false;
        case Kind::WaitDialog: {
            const DialogIndex d = *EnumFromString<DialogIndex>(c.argument);
            const BaseDialog* top =
                DialogManager::Existing() ? DialogManager::I()->TopDialog() : nullptr;
            if (top && top->dialogID == d) return true;
            if (overLimit()) Fail(c, "wait-dialog " + c.argument + ": not shown in time");
            return false;
        }
        case Kind::Knockout:
            if (!InGameManager::Existing() || !InGameManager::I()->npcP2) {
                Fail(c, "knockout: no battle is running");
            } else {
                InGameManager::I()->SetEnemyDead();
            }
            return true;
        case Kind::Lose:
            if (!InGameManager::Existing() || !InGameManager::I()->playerP1) {
                Fail(c, "lose: no battle is running");
            } else {
                InGameManager::I()->playerP1->SetHP(0);
            }
            return true;
        case Kind::HurtEnemy:
            if (!InGameManager::Existing() || !InGameManager::I()->npcP2) {
                Fail(c, "hurt-enemy: no battle is running");
            } else {
                BaseCharacter* enemy = InGameManager::I()->npcP2;
                const int hp = enemy->HP();
                // Here frames is an amount of HP. The floor of 1 keeps this from being a
                // knock-out: 100 HP less 30 leaves 70, less 500 leaves 1.
                enemy->SetHP(std::max<int64_t>(hp - c.frames, 1));
            }
            return true;
        case Kind::WaitVideo:
            if (IsVideoShowing()) return true;
            if (overLimit()) Fail(c, "wait-video: no video came up in time");
            return false;
        case Kind::ExpectText: {
            engine::GameObject* go = FindNode(c.argument);
            const engine::Text* label = go ? go->GetComponent<engine::Text>() : nullptr;
            if (!label) {
                Fail(c, "expect-text " + c.argument + ": no text there");
            } else if (label->text() != c.text) {
                Fail(c, "expect-text " + c.argument + ": it reads \"" + label->text() +
                            "\", not \"" + c.text + "\"");
            }
            return true;
        }
        case Kind::Autopilot:
            if (hooks_.autopilot) hooks_.autopilot(c.on);
            return true;
        case Kind::Screenshot:
            if (hooks_.screenshot) hooks_.screenshot(c.argument);
            return true;
        case Kind::ExpectView: {
            const ViewIndex v = *EnumFromString<ViewIndex>(c.argument);
            if (!ViewManager::Existing() || !ViewManager::I()->IsShown(v)) {
                Fail(c, "expect-view " + c.argument + ": another screen is shown");
            }
            return true;
        }
        case Kind::Quit:
            Application::Quit();
            return true;
    }
    return true;
}

// ReleaseHolds stands outside the loop, so held controls still run down while a command waits and
// after the script has ended, as long as Tick is called.
void UiScriptRunner::Tick() {
    ReleaseHolds();
    // Runs commands until one waits, fails or takes a screenshot. waited_ goes back to 0 with each
    // step, so the next command starts with its full limit. On a failure next_ stays on the
    // failing command.
    while (!finished()) {
        const UiScriptCommand& c = commands_[next_];
        if (!Run(c)) {
            ++waited_;
            return;
        }
        if (failed()) return;
        ++next_;
        waited_ = 0;
        // A picture shows the frame as the commands before it left it: what follows waits for
        // the next frame.
        if (c.kind == Kind::Screenshot) return;
    }
}

}  // namespace auraduel
