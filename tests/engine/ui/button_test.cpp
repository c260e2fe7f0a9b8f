// Pointer routing: what counts as a click, which element a pointer lands on, and the pressed
// and disabled looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_test_support.h"

namespace engine {
namespace {

using namespace ui_test;

class ButtonTest : public ::testing::Test {
  protected:
    ButtonTest() {
        canvas = scene.AddCanvas();
        a = AddButton(canvas, "A", {10, 10, 60, 30});
        b = AddButton(canvas, "B", {100, 10, 60, 30});
        a->AddListener([this] { clicks.push_back("A"); });
        b->AddListener([this] { clicks.push_back("B"); });
    }
    // Events are handled at the start of the next frame.
    void Frame() { scene.runtime.Step(1.0 / 45); }

    UIScene scene;
    Canvas* canvas;
    Button* a;
    Button* b;
    std::vector<std::string> clicks;
};

struct Gesture {
    const char* what;
    // Pointer 1's path: down at the first point, moves through the rest, up at the last.
    std::vector<Vector2> path;
    bool clicks;
};

class ClickGestures : public ButtonTest, public ::testing::WithParamInterface<Gesture> {};

TEST_P(ClickGestures, ClickOnlyWhenPressedAndReleasedOnTheButton) {
    const Gesture& g = GetParam();
    UIInput& in = scene.ui->input();
    in.PointerDown(1, g.path.front());
    for (size_t i = 1; i + 1 < g.path.size(); ++i) in.PointerMove(1, g.path[i]);
    in.PointerUp(1, g.path.back());
    EXPECT_TRUE(clicks.empty()) << "nothing happens before the frame";
    Frame();
    EXPECT_EQ(clicks, g.clicks ? std::vector<std::string>{"A"} : std::vector<std::string>{});
    EXPECT_FALSE(a->isHeld());
    EXPECT_EQ(scene.ui->input().activePointers(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Button, ClickGestures,
    ::testing::Values(
        Gesture{"tap_inside", {{20, 20}, {20, 20}}, true},
        Gesture{"release_elsewhere_inside", {{12, 12}, {68, 38}}, true},
        Gesture{"drag_out_and_release_outside", {{20, 20}, {200, 100}, {200, 100}}, false},
        Gesture{"drag_out_and_back_in", {{20, 20}, {200, 100}, {30, 25}}, true},
        Gesture{"press_outside_release_inside", {{5, 5}, {20, 20}}, false},
        Gesture{"press_a_release_on_b", {{20, 20}, {120, 20}}, false},
        // Right and bottom edges are outside (half-open rectangles).
        Gesture{"release_on_right_edge", {{20, 20}, {70, 20}}, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ButtonTest, NotInteractableGivesNoClickAndDropsAPressInProgress) {
    UIInput& in = scene.ui->input();
    a->SetInteractable(false);
    in.PointerDown(1, {20, 20});
    in.PointerUp(1, {20, 20});
    Frame();
    EXPECT_TRUE(clicks.empty());

    a->SetInteractable(true);
    in.PointerDown(1, {20, 20});
    Frame();
    EXPECT_TRUE(a->isPressed());
    a->SetInteractable(false);
    a->SetInteractable(true);  // back on before the finger lifts: the old press stays dropped
    in.PointerUp(1, {20, 20});
    Frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(a->isHeld());

    // A canvas group above can also turn buttons off.
    auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    in.PointerDown(2, {20, 20});
    in.PointerUp(2, {20, 20});
    Frame();
    EXPECT_TRUE(clicks.empty());
    group->SetInteractable(true);
    in.PointerDown(2, {20, 20});
    in.PointerUp(2, {20, 20});
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(ButtonTest, TwoFingersOnTwoButtonsClickBoth) {
    UIInput& in = scene.ui->input();
    in.PointerDown(1, {20, 20});
    in.PointerDown(2, {120, 20});
    Frame();
    EXPECT_TRUE(a->isPressed());
    EXPECT_TRUE(b->isPressed());
    // The second finger lifts first; order of clicks follows the releases.
    in.PointerUp(2, {121, 21});
    in.PointerUp(1, {21, 21});
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"B", "A"}));
}

TEST_F(ButtonTest, ASecondFingerOnAHeldButtonIsIgnored) {
    UIInput& in = scene.ui->input();
    in.PointerDown(1, {20, 20});
    in.PointerDown(2, {30, 20});
    in.PointerUp(2, {30, 20});
    Frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(a->isHeld());
    in.PointerUp(1, {20, 20});
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(ButtonTest, MouseAndTouchAreSeparatePointers) {
    UIInput& in = scene.ui->input();
    in.PointerDown(kMousePointerId, {20, 20});
    in.PointerDown(7, {120, 20});
    in.PointerUp(kMousePointerId, {20, 20});
    in.PointerUp(7, {200, 100});  // the finger slid off
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(ButtonTest, CancelAndFocusLossGiveNoClick) {
    UIInput& in = scene.ui->input();
    in.PointerDown(1, {20, 20});
    in.PointerCancel(1);
    in.PointerUp(1, {20, 20});
    in.PointerDown(2, {120, 20});
    in.PointerDown(3, {20, 20});
    Frame();
    EXPECT_TRUE(b->isHeld());
    EXPECT_TRUE(a->isHeld());
    // Focus loss lets go of every pointer down when it is handled, in order with the rest.
    in.OnInputEvent(InputEvent::FocusLost());
    in.PointerUp(2, {120, 20});
    in.PointerUp(3, {20, 20});
    Frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(a->isHeld());
    EXPECT_FALSE(b->isHeld());
    EXPECT_EQ(in.activePointers(), 0);
}

TEST_F(ButtonTest, PressedAndDisabledLooksTintTheTargetGraphic) {
    a->SetPressedColor(Color(0.5f, 0.5f, 0.5f, 1));
    a->SetDisabledColor(Color(1, 1, 1, 0.25f));
    Graphic* look = a->targetGraphic();
    ASSERT_NE(look, nullptr);
    UIInput& in = scene.ui->input();
    in.PointerDown(1, {20, 20});
    Frame();
    scene.Render();
    EXPECT_EQ(look->stateTint(), Color(0.5f, 0.5f, 0.5f, 1));
    // Dragged off, the button looks normal again while still held.
    in.PointerMove(1, {200, 100});
    Frame();
    scene.Render();
    EXPECT_TRUE(a->isHeld());
    EXPECT_FALSE(a->isPressed());
    EXPECT_EQ(look->stateTint(), Color::white());
    in.PointerUp(1, {200, 100});
    a->SetInteractable(false);
    Frame();
    scene.Render();
    EXPECT_EQ(look->stateTint(), Color(1, 1, 1, 0.25f));
    // The tint multiplies the graphic's own colour; it does not replace it.
    EXPECT_EQ(look->color(), Color::white());
}

TEST_F(ButtonTest, ListenersAddedOrRemovedDuringAClickWaitForTheNextOne) {
    int later = 0;
    int removable = 0;
    int removableId = 0;
    a->AddListener([&] {
        a->AddListener([&] { ++later; });
        a->RemoveListener(removableId);
    });
    removableId = a->AddListener([&] { ++removable; });
    a->Click();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(removable, 0);  // removed before its turn came
    a->Click();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(a->clickCount(), 2);
}

TEST_F(ButtonTest, AListenerMayDestroyItsButton) {
    a->AddListener([this] { DestroyImmediate(&a->gameObject()); });
    a->AddListener([this] { clicks.push_back("after"); });
    scene.ui->input().PointerDown(1, {20, 20});
    scene.ui->input().PointerUp(1, {20, 20});
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
    Frame();  // the pointer forgot the button
    EXPECT_EQ(scene.ui->input().activePointers(), 0);
}

// --- hit order ---------------------------------------------------------------------------------

TEST(HitTest, TopmostFirstAndBlockedByRaycastTargets) {
    UIScene scene;
    Canvas* low = scene.AddCanvas("Low", 0);
    Canvas* high = scene.AddCanvas("High", 5);
    Button* under = AddButton(low, "Under", {0, 0, 200, 100});
    // In the same canvas a later sibling is on top.
    Button* over = AddButton(low, "Over", {50, 0, 50, 50});
    // A label inside a button belongs to the button.
    auto* label = AddRect(over, "Label", {0, 0, 50, 20})->gameObject().AddComponent<Text>();
    label->SetRaycastTarget(true);
    // A decoration that does not catch pointers lets them through.
    AddImage(low, "Glow", {0, 0, 200, 100})->SetRaycastTarget(false);
    // The canvas of higher sorting order is drawn later, so it is on top.
    AddImage(high, "Blocker", {150, 0, 50, 100});
    // A canvas group that lets pointers through its whole subtree.
    RectTransform* pass = AddRect(high, "Pass", {0, 60, 200, 40});
    pass->gameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    AddImage(pass, "PassImage", {0, 0, 200, 40});
    scene.ui->UpdateLayout();

    struct Probe {
        Vector2 at;
        const char* node;  // nullptr: nothing
        Button* button;
    };
    const Probe probes[] = {
        {{10, 10}, "Under", under},
        {{60, 10}, "Label", over},  // text child bubbles up to its button
        {{60, 30}, "Over", over},
        {{160, 10}, "Blocker", nullptr},  // a plain image above blocks the button below
        {{10, 70}, "Under", under},       // the pass-through group hides nothing
        {{250, 10}, nullptr, nullptr},
    };
    for (const Probe& p : probes) {
        const UIHit hit = scene.ui->HitTest(p.at);
        SCOPED_TRACE(std::to_string(p.at.x) + "," + std::to_string(p.at.y));
        if (!p.node) {
            EXPECT_EQ(hit.node, nullptr);
            EXPECT_FALSE(scene.ui->IsPointerOverUI(p.at));
            continue;
        }
        ASSERT_NE(hit.node, nullptr);
        EXPECT_EQ(hit.node->object->name(), p.node);
        EXPECT_EQ(hit.button, p.button);
    }
    EXPECT_EQ(scene.ui->HitTest({160, 10}).canvas, high);

    // Lowering the high canvas below puts the button on top again.
    high->SetSortingOrder(-1);
    scene.ui->UpdateLayout();
    EXPECT_EQ(scene.ui->HitTest({160, 10}).button, under);
    // A hidden canvas catches nothing.
    low->SetEnabled(false);
    scene.ui->UpdateLayout();
    EXPECT_EQ(scene.ui->HitTest({10, 10}).node, nullptr);
}

TEST(HitTest, ClicksAreDecidedByTheLayoutWhenTheEventIsHandled) {
    UIScene scene;
    Canvas* canvas = scene.AddCanvas();
    Button* button = AddButton(canvas, "B", {0, 0, 50, 50});
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    scene.ui->input().PointerDown(1, {80, 10});
    scene.ui->input().PointerUp(1, {80, 10});
    // The button moves under the point before the frame handles the events.
    button->GetComponent<RectTransform>()->SetAnchoredPosition({60, 0});
    scene.runtime.Step(1.0 / 45);
    EXPECT_EQ(clicks, 1);
}

TEST(HitTest, WindowPointerEventsGoThroughTheLetterbox) {
    UIScene scene(320, 180);
    Canvas* canvas = scene.AddCanvas();
    Button* button = AddButton(canvas, "B", {100, 50, 20, 20});
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    // The headless device's window is its design size, so window and design pixels agree.
    scene.ui->input().OnInputEvent(InputEvent::PointerDown(3, {110, 60}));
    scene.ui->input().OnInputEvent(InputEvent::PointerUp(3, {110, 60}));
    scene.runtime.Step(1.0 / 45);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
