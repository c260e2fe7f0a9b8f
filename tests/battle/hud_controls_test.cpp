// The on-screen controls the HUD draws: one drawn control per stick and button of the touch
// layout, lit while held, and the transform button that the fighter shows and hides, hidden
// meaning it does not respond either.
#include <gtest/gtest.h>

#include "common/game_controls.h"
#include "engine/input/device_events.h"
#include "engine/input/input_service.h"
#include "engine/input/touch_controls_source.h"
#include "engine/ui/graphic.h"
#include "hud_test_support.h"

namespace auraduel::testing {
namespace {

class HudControlsTest : public ::testing::Test {
  protected:
    HudControlsTest() {
        input.RegisterNames(auraduel::kDefaultTouchAxes, auraduel::kDefaultTouchButtons);
        touch =
            &input.AddSource<engine::TouchControlsSource>(auraduel::DefaultTouchControlsLayout());
    }

    engine::Vector2 CentreOf(std::string_view control) const {
        for (const auto& b : touch->ControlsLayout().buttons) {
            if (b.control == control) return b.center;
        }
        ADD_FAILURE() << "no button " << control;
        return {};
    }
    // A finger down on the control, one frame, and up again.
    bool Tap(std::string_view control) {
        touch->OnInputEvent(engine::InputEvent::PointerDown(7, CentreOf(control)));
        input.BeginFrame();
        hud.Step();
        const bool held = input.GetButton(control);
        touch->OnInputEvent(engine::InputEvent::PointerUp(7, CentreOf(control)));
        input.BeginFrame();
        hud.Step();
        return held;
    }

    HudScene hud;
    engine::InputService input;
    engine::TouchControlsSource* touch = nullptr;
};

TEST_F(HudControlsTest, DrawsTheStickAndEverySevenButtonsOfTheLayout) {
    const auto& views = hud.handle->controls();
    ASSERT_EQ(views.size(), 1u + auraduel::kDefaultTouchButtons.size());
    EXPECT_TRUE(views[0].control.empty());  // the stick
    EXPECT_NE(hud.handle->stickKnob(), nullptr);
    for (std::string_view name : auraduel::kDefaultTouchButtons) {
        SCOPED_TRACE(std::string(name));
        const InputGUIHandle::ControlView* v = hud.handle->FindControl(name);
        ASSERT_NE(v, nullptr);
        ASSERT_NE(v->label, nullptr);
        EXPECT_FALSE(v->label->text().empty());
        // The pictures never take pointers: the touch source works the controls.
        EXPECT_FALSE(v->face->raycastTarget());
    }
    // The transform button is the drawn one, and hidden until the fighter can transform.
    EXPECT_EQ(hud.handle->transformBtn, hud.handle->FindControl("TRANSFORM_POWER")->node);
    EXPECT_FALSE(hud.handle->transformBtn->activeSelf());
}

TEST_F(HudControlsTest, EnableTransformShowsAndHidesTheButtonAndAHiddenOneDoesNotRespond) {
    hud.handle->SetTouchControls(touch);
    EXPECT_FALSE(touch->IsButtonVisible("TRANSFORM_POWER"));
    EXPECT_FALSE(Tap("TRANSFORM_POWER"));

    hud.handle->EnableTransform(true);
    EXPECT_TRUE(hud.handle->transformEnabled);
    EXPECT_TRUE(hud.handle->transformBtn->activeSelf());
    EXPECT_TRUE(touch->IsButtonVisible("TRANSFORM_POWER"));
    EXPECT_TRUE(Tap("TRANSFORM_POWER"));

    hud.handle->EnableTransform(false);
    EXPECT_FALSE(hud.handle->transformBtn->activeSelf());
    EXPECT_FALSE(Tap("TRANSFORM_POWER"));
    // The others work all along.
    EXPECT_TRUE(Tap("ATK"));
}

TEST_F(HudControlsTest, AVisibilityAskedForBeforeTheSourceCameIsAppliedToIt) {
    hud.handle->EnableTransform(true);
    EXPECT_FALSE(touch->IsButtonVisible("TRANSFORM_POWER"));  // not handed over yet
    hud.handle->SetTouchControls(touch);
    EXPECT_TRUE(touch->IsButtonVisible("TRANSFORM_POWER"));
    EXPECT_TRUE(Tap("TRANSFORM_POWER"));
}

TEST_F(HudControlsTest, AHeldControlLightsUpAndTheKnobFollowsTheThumb) {
    hud.handle->SetTouchControls(touch);
    const InputGUIHandle::ControlView* atk = hud.handle->FindControl("ATK");
    const engine::Color rest = atk->face->color();

    touch->OnInputEvent(engine::InputEvent::PointerDown(1, CentreOf("ATK")));
    const engine::Vector2 stick = touch->ControlsLayout().stick.center;
    touch->OnInputEvent(engine::InputEvent::PointerDown(2, {stick.x + 60, stick.y}));
    hud.Step();
    EXPECT_TRUE(atk->held);
    EXPECT_NE(atk->face->color(), rest);
    EXPECT_FALSE(hud.handle->FindControl("BLOCK")->held);
    EXPECT_TRUE(hud.handle->controls()[0].held);
    auto* knob = hud.handle->stickKnob()->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(knob->anchoredPosition().x, 60.0f);
    EXPECT_FLOAT_EQ(knob->anchoredPosition().y, 0.0f);

    touch->OnInputEvent(engine::InputEvent::PointerUp(1, CentreOf("ATK")));
    touch->OnInputEvent(engine::InputEvent::PointerUp(2, {stick.x + 60, stick.y}));
    input.BeginFrame();  // the quick-press frame
    input.BeginFrame();
    hud.Step();
    EXPECT_FALSE(atk->held);
    EXPECT_EQ(atk->face->color(), rest);
    EXPECT_FLOAT_EQ(knob->anchoredPosition().x, 0.0f);
}

}  // namespace
}  // namespace auraduel::testing
