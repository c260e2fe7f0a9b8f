// The device sources take events and are sampled every frame without touching the heap.
#include <gtest/gtest.h>

#include "common/game_controls.h"
#include "engine/input/gamepad_source.h"
#include "engine/input/input_service.h"
#include "engine/input/keyboard_source.h"
#include "engine/input/touch_controls_source.h"
#include "support/alloc_counter.h"

namespace engine {
namespace {

// Creating the sources, registering names and connecting the pad may use the heap, so that comes
// before the counter. What is measured is 60 frames of events and sampling through keyboard, pad
// and touch together.
TEST(DeviceAllocations, EventsAndFramesDoNotAllocate) {
    InputService input;
    input.RegisterNames(auraduel::kDefaultTouchAxes, auraduel::kDefaultTouchButtons);
    auto& keys = input.AddSource<KeyboardSource>(auraduel::kDefaultKeyBindings);
    auto& pads = input.AddSource<GamepadSource>(auraduel::kDefaultPadBindings);
    auto& touch = input.AddSource<TouchControlsSource>(auraduel::DefaultTouchControlsLayout());
    InputEventRouter router;
    router.AddSink(&keys);
    router.AddSink(&pads);
    router.AddSink(&touch);
    router.Dispatch(InputEvent::PadAdded(0));
    touch.SetScreenSize(1920, 1080);

    // Sums the results so that the test can show the events really reached the controls; a zero
    // allocation count would mean little if they had been dropped.
    int reads = 0;
    testsupport::AllocationCounter counter;
    for (int frame = 0; frame < 60; ++frame) {
        // Even frames press and odd frames release, so both kinds of change are exercised
        // throughout.
        const bool on = frame % 2 == 0;
        router.Dispatch(on ? InputEvent::KeyDown(KeyCode::J) : InputEvent::KeyUp(KeyCode::J));
        router.Dispatch(on ? InputEvent::KeyDown(KeyCode::Left) : InputEvent::KeyUp(KeyCode::Left));
        router.Dispatch(on ? InputEvent::PadButtonDown(0, PadButton::South)
                           : InputEvent::PadButtonUp(0, PadButton::South));
        router.Dispatch(InputEvent::PadAxisMotion(0, PadAxis::LeftX, on ? 0.8f : -0.1f));
        router.Dispatch(InputEvent::PadAxisMotion(0, PadAxis::RightTrigger, on ? 1.0f : 0.0f));
        // Sent in odd frames too, when finger 1 is still down from the frame before, so a repeated
        // press is covered as well.
        router.Dispatch(InputEvent::PointerDown(1, {300, 800}));
        router.Dispatch(InputEvent::PointerMove(1, {350.0f + static_cast<float>(frame), 780}));
        router.Dispatch(InputEvent::PointerDown(2, {1725, 900}));
        if (!on) {
            router.Dispatch(InputEvent::PointerUp(1, {}));
            router.Dispatch(InputEvent::PointerUp(2, {}));
        }
        input.BeginFrame();
        reads += input.GetButtonDown("ATK") + input.GetButton("TRANSFORM_POWER") +
                 (input.GetAxis("Horizontal") != 0.0f);
    }
    // Stopped before the expectations, whose own allocations must not be counted.
    counter.Stop();
    EXPECT_EQ(counter.count(), 0);
    EXPECT_GT(reads, 0);
}

}  // namespace
}  // namespace engine
