/*
 * Builds a small engine runtime for a test, starts the view and dialog managers in it and records
 * the hooks that the fixture screens and dialogs receive. SetUp prepares resources and component
 * classes first, then creates the managers and runs a few frames, so a test body begins with an
 * empty journal. The recorders write to the static Journal, which reads the frame number from the
 * runtime owned by FrameworkTest. TearDown destroys that runtime and clears the static state that
 * would outlive it.
 */
#pragma once
// The view and dialog frameworks on small fixture groups (tests/fixtures/flow/UI): screens and
// dialogs that write every hook they get, with the frame it came in, to one journal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/enum_names.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/component_registry.h"
#include "engine/resources/resources.h"
#include "ui/dialog_manager.h"
#include "ui/game_scenes.h"
#include "ui/view_manager.h"

namespace auraduel::testing {

struct Journal {
    static inline std::vector<std::string> lines;
    // Not owned; set in SetUp and null between tests, when entries get frame 0.
    static inline const engine::Runtime* runtime = nullptr;
    static void Write(const std::string& who, const char* hook) {
        lines.push_back(who + "." + hook + "@" +
                        std::to_string(runtime ? runtime->clock().frameCount : 0));
    }
    // The entries that start with `prefix`, without their frame.
    static std::vector<std::string> Hooks(const std::string& prefix = "") {
        std::vector<std::string> out;
        for (const std::string& l : lines) {
            // Matches at the start of the entry only; an empty prefix takes every line.
            if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(0, l.find('@')));
        }
        return out;
    }
    // Gives the frame of the first entry equal to the whole name: "MessageDialog.WalkIn@12" gives
    // 12. A result of 0 can also mean that the hook never came.
    static uint64_t FrameOf(const std::string& entry) {
        for (const std::string& l : lines) {
            if (l.substr(0, l.find('@')) == entry) return std::stoull(l.substr(l.find('@') + 1));
        }
        return 0;
    }
};

// The name comes from viewID at each call, so one class can stand for many screens.
class RecordingView : public View {
  public:
    std::string Name() const { return std::string(EnumToString(viewID)); }
    void Setup(const ViewParams*) override { Journal::Write(Name(), "Setup"); }
    bool PreWalkIn() override {
        Journal::Write(Name(), "PreWalkIn");
        return true;
    }
    bool PreWalkOut() override {
        Journal::Write(Name(), "PreWalkOut");
        return true;
    }
    void WalkedIn() override { Journal::Write(Name(), "WalkedIn"); }
    void WalkedOut() override { Journal::Write(Name(), "WalkedOut"); }
    void Deserialize(engine::ComponentReader& r) { DeserializeView(r); }
};

class RecordingDialog : public BaseDialog {
  public:
    std::string Name() const { return std::string(EnumToString(dialogID)); }
    void Setup(const DialogParams*) override { Journal::Write(Name(), "Setup"); }
    void WalkIn() override { Journal::Write(Name(), "WalkIn"); }
    void WalkOut() override { Journal::Write(Name(), "WalkOut"); }
    void Deserialize(engine::ComponentReader& r) { DeserializeDialog(r); }
};

class FrameworkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Resources::Instance().SetRoot(std::string(AURADUEL_TEST_FIXTURES) + "/flow");
        // Component classes are registered before the managers start, since the fixture groups
        // name them.
        RegisterUiComponents();
        engine::ComponentRegistry::Register<RecordingView>("RecordingView");
        engine::ComponentRegistry::Register<RecordingDialog>("RecordingDialog");
        runtime = std::make_unique<engine::Runtime>();
        runtime->SetFixedStep(1.0 / 45.0);
        Journal::lines.clear();
        Journal::runtime = runtime.get();
        ViewManager::stackView.clear();
        engine::GameObject* root = engine::GameObject::Create("Managers");
        views = engine::GameObject::Create("ViewManager", &root->transform())
                    ->AddComponent<ViewManager>();
        dialogs = engine::GameObject::Create("DialogManager", &root->transform())
                      ->AddComponent<DialogManager>();
        views->StartCoroutine(views->DoInitalize());
        dialogs->StartCoroutine(dialogs->DoInitalize());
        // Lets both initialization coroutines finish; the hooks they cause are then dropped from
        // the journal.
        runtime->RunFrames(5);
        Journal::lines.clear();
    }

    void TearDown() override {
        // The runtime goes first, while the resources its objects use are still loaded. The views
        // and dialogs pointers are invalid from here on.
        runtime.reset();
        Journal::runtime = nullptr;
        ViewManager::stackView.clear();
        engine::Resources::Instance().UnloadAll();
    }

    void Step(int frames = 1) { runtime->RunFrames(frames); }
    // Switches and lets the walk finish.
    void SwitchAndSettle(ViewIndex v) {
        ViewManager::SwitchView(v);
        // Six frames at the fixed step are about 0.13 s of game time.
        Step(6);
    }

    std::unique_ptr<engine::Runtime> runtime;
    ViewManager* views = nullptr;
    DialogManager* dialogs = nullptr;
};

}  // namespace auraduel::testing
