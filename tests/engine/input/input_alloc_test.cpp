// Checks that a frame of input (sampling every kind of source, then reading by name and by id)
// does not touch the heap once set up. Counts operator new calls made on this thread while a
// guard is alive.
#include <gtest/gtest.h>

#include "support/alloc_counter.h"

#include "common/game_controls.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input_source.h"
#include "engine/input/virtual_pad.h"

namespace engine {
namespace {

TEST(InputAllocations, AFrameOfInputDoesNotAllocate) {
    InputService input;
    input.RegisterNames(auraduel::kDefaultTouchAxes, auraduel::kDefaultTouchButtons);
    VirtualPad& pad = input.AddSource<VirtualPad>();
    auto parsed = ParseInputScript("0-9 Horizontal=1 ATK\n5-20 BLOCK Vertical=-0.5\n12 KI\nloop\n");
    ASSERT_TRUE(parsed.Ok()) << parsed.Summary();
    input.AddSource<ScriptedInputSource>(std::move(parsed.script));
    const ButtonId charge = input.FindButton("CHARGE");
    // Logs (and so allocates) here, once, not inside the measured frames.
    (void)input.GetButton("NOT_A_BUTTON");

    long reads = 0;
    testsupport::AllocationCounter counter;
    for (int frame = 0; frame < 100; ++frame) {
        pad.SetButton("CHARGE", frame % 3 == 0);
        pad.Tap("SPECIAL");
        pad.SetAxis("Vertical", frame % 2 ? 0.3f : -0.3f);
        input.BeginFrame();
        reads += input.GetButtonDown("ATK") + input.GetButton("BLOCK") + input.GetButtonUp("KI") +
                 input.GetButton(charge) + input.GetButton("NOT_A_BUTTON");
        reads += static_cast<long>(input.GetAxis("Horizontal") + input.GetAxis("Vertical"));
    }
    counter.Stop();
    EXPECT_EQ(counter.count(), 0);
    EXPECT_GT(reads, 0);  // the reads really saw input
}

}  // namespace
}  // namespace engine
