// The view framework on recording screens: the history of switches and backs, the hook order
// and its frames, a screen the group does not hold, a switch during a walk, a group swap during
// a walk, and which atlases a walk-out releases.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "art/art_library.h"
#include "engine/render/sprite.h"
#include "framework_rig.h"
#include "ui/view_group.h"

namespace auraduel::testing {
namespace {

using V = ViewIndex;
constexpr V A = V::MenuView, B = V::VersusView, C = V::SelectModeView;

class ViewFramework : public FrameworkTest {};

TEST_F(ViewFramework, TheHistoryFollowsSwitchesAndReturns) {
    struct Case {
        const char* name;
        std::vector<V> switches;  // from the empty screen just loaded
        std::vector<V> history;
    };
    const Case cases[] = {
        {"A B C", {A, B, C}, {V::EmptyView, A, B}},
        {"C back to B pops", {A, B, C, B}, {V::EmptyView, A}},
        {"then back to A pops", {A, B, C, B, A}, {V::EmptyView}},
        {"only the top is matched", {A, B, C, A}, {V::EmptyView, A, B, C}},
        {"to the current screen pushes it", {A, A}, {V::EmptyView, A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewManager::BackEmptyWithView(V::EmptyView, nullptr, nullptr);
        Step(6);
        ViewManager::stackView.clear();
        for (V v : c.switches) SwitchAndSettle(v);
        EXPECT_EQ(ViewManager::stackView, c.history);
        EXPECT_TRUE(views->IsShown(c.switches.back()));
    }
    // BackEmptyWithView leaves exactly the screen that was current.
    SwitchAndSettle(B);
    ViewManager::BackEmptyWithView(A, nullptr, nullptr);
    Step(6);
    EXPECT_EQ(ViewManager::stackView, std::vector<V>{B});
}

TEST_F(ViewFramework, AFirstSwitchAfterALoadWalksInWithoutAWalkOutOrHistory) {
    // The set-up's DoInitalize switched to the empty screen on a fresh group.
    EXPECT_TRUE(ViewManager::stackView.empty());
    EXPECT_TRUE(views->IsShown(V::EmptyView));
    runtime->StartRoutine(views->DoSwitchViewGroup(ViewGroupIndex::MainViewGroup));
    Step(3);
    Journal::lines.clear();
    ViewManager::SwitchView(A);
    Step(3);
    EXPECT_EQ(Journal::Hooks(), (std::vector<std::string>{"MenuView.Setup", "MenuView.PreWalkIn",
                                                          "MenuView.WalkedIn"}));
    EXPECT_TRUE(ViewManager::stackView.empty());
}

TEST_F(ViewFramework, OneSwitchRunsTheHooksInOrderAndWalksInOnTheFifthFrame) {
    SwitchAndSettle(A);
    Journal::lines.clear();
    bool actionRan = false;
    uint64_t actionFrame = 0;
    const uint64_t request = runtime->clock().frameCount;
    ViewManager::SwitchView(B, [&] {
        actionRan = true;
        actionFrame = runtime->clock().frameCount;
    });
    Step(4);
    EXPECT_FALSE(actionRan);
    EXPECT_FALSE(views->IsShown(B));
    Step(1);
    EXPECT_TRUE(actionRan);
    EXPECT_EQ(actionFrame, request + 5);
    EXPECT_EQ(Journal::FrameOf("VersusView.WalkedIn"), request + 5);
    EXPECT_EQ(Journal::Hooks(), (std::vector<std::string>{
                                    "MenuView.PreWalkOut", "MenuView.WalkedOut", "VersusView.Setup",
                                    "VersusView.PreWalkIn", "VersusView.WalkedIn"}));
    // Shown and hidden is the canvas; both screens stay built.
    EXPECT_TRUE(ViewManager::GetView(B)->IsVisible());
    EXPECT_FALSE(ViewManager::GetView(A)->IsVisible());
    EXPECT_NE(ViewManager::GetView(A), nullptr);
}

TEST_F(ViewFramework, AScreenTheGroupDoesNotHoldLogsAndLeavesTheScreenEmpty) {
    SwitchAndSettle(A);
    engine::LogCapture log;
    SwitchAndSettle(V::HelpView);
    EXPECT_TRUE(log.Contains("[ViewManager] Not found HelpView"));
    EXPECT_EQ(views->currentView.get(), nullptr);
    EXPECT_FALSE(ViewManager::GetView(A)->IsVisible());
    EXPECT_EQ(ViewManager::stackView, (std::vector<V>{V::EmptyView, A}));  // the update stands
    // The next switch works again.
    SwitchAndSettle(B);
    EXPECT_TRUE(views->IsShown(B));
}

TEST_F(ViewFramework, ASwitchDuringAWalkStartsFromWhereTheStoppedOneWas) {
    SwitchAndSettle(A);
    Journal::lines.clear();
    ViewManager::SwitchView(B);
    Step(2);  // A is walking out, still current
    ViewManager::SwitchView(C);
    Step(6);
    EXPECT_TRUE(views->IsShown(C));
    EXPECT_TRUE(Journal::Hooks("VersusView").empty());  // B was never prepared
    EXPECT_FALSE(ViewManager::GetView(B)->IsVisible());
    // A walked out twice and is in the history twice.
    EXPECT_EQ(ViewManager::stackView, (std::vector<V>{V::EmptyView, A, A}));
}

TEST_F(ViewFramework, AGroupSwapStopsTheWalksOfTheOldGroup) {
    SwitchAndSettle(A);
    ViewManager::SwitchView(B);
    Step(1);
    Journal::lines.clear();
    bool done = false;
    runtime->StartRoutine([](ViewManager* m, bool& d) -> engine::Routine {
        co_await m->DoSwitchViewGroup(ViewGroupIndex::InGameViewGroup);
        d = true;
    }(views, done));
    Step(4);
    EXPECT_TRUE(done);
    // Nothing of the old group ran on after it went.
    EXPECT_TRUE(Journal::Hooks().empty());
    EXPECT_TRUE(ViewManager::stackView.empty());
    EXPECT_EQ(ViewManager::GetView(A), nullptr);
    SwitchAndSettle(V::PauseView);
    EXPECT_TRUE(views->IsShown(V::PauseView));
    EXPECT_TRUE(ViewManager::stackView.empty());
}

TEST_F(ViewFramework, AWalkOutReleasesOnlyTheScreensOwnAtlases) {
    engine::SpriteLibrary& lib = engine::SpriteLibrary::Instance();
    lib.RegisterAtlas(std::make_shared<engine::SpriteAtlas>("flow_own"));
    // An atlas the art library built is shared by every screen and the battle.
    std::string why;
    auto catalog = ArtCatalog::Parse(
        nlohmann::json::parse(R"({"$type": "ArtCatalog", "atlases": {"flow_shared": {"dot":
            {"sprite": {"$type": "ArtSprite", "shapes": [{"shape": "circle", "radius": 2,
                                                          "fill": "#FFFFFF"}]}}}}})"),
        &why);
    ASSERT_NE(catalog, nullptr) << why;
    ArtLibrary::Instance().Build(*catalog);
    ASSERT_NE(lib.GetAtlas("flow_shared"), nullptr);

    SwitchAndSettle(V::ArcadeView);
    SwitchAndSettle(A);
    EXPECT_EQ(lib.GetAtlas("flow_own"), nullptr);
    EXPECT_NE(lib.GetAtlas("flow_shared"), nullptr);
    lib.RemoveAtlas("flow_shared");
    ArtLibrary::Instance().Clear();
}

TEST_F(ViewFramework, SwitchPreviousWithNoHistoryStays) {
    SwitchAndSettle(A);
    ViewManager::stackView.clear();
    engine::LogCapture log;
    ViewManager::SwitchPrevious(nullptr, nullptr);
    Step(6);
    EXPECT_TRUE(views->IsShown(A));
    EXPECT_TRUE(log.Contains("No screen to go back to"));
}

}  // namespace
}  // namespace auraduel::testing
