// Once warmed up, the fighters' frames allocate nothing: input, the state machine, flying, facing,
// the movement controller's flags, the HUD updates and the computer fighter's AI hooks.
#include <gtest/gtest.h>

#include "fighter/fighter_harness.h"
#include "support/alloc_counter.h"

namespace auraduel::testing {
namespace {

TEST(CoreAllocations, NeutralFramesDoNotAllocate) {
    FighterHarness h;
    FighterHarness::Place(h.player, {-200, 0, 0});
    // Warm-up: every path the measured frames take, once.
    auto cycle = [&](int frame) {
        const int phase = (frame / 30) % 4;
        h.pad->SetAxis("Horizontal", phase == 0 ? 1.0f : (phase == 2 ? -1.0f : 0.0f));
        h.pad->SetAxis("Vertical", phase == 1 ? 1.0f : (phase == 3 ? -1.0f : 0.0f));
        h.player->SetKI(static_cast<float>(frame % 100));
        h.Step(1);
    };
    for (int f = 0; f < 240; ++f) cycle(f);

    testsupport::AllocationCounter counter;
    for (int f = 0; f < 480; ++f) cycle(f);
    counter.Stop();
    EXPECT_EQ(counter.count(), 0);
    // The frames really flew.
    EXPECT_NE(h.player->transform().position().x, -200.0f);
}

TEST(CoreAllocations, PushMovesAndLungeChecksDoNotAllocate) {
    FighterHarness h;
    const PushMoveSatetParam push(PushType::STRONG_MOVE);
    auto rush = [&]() {
        FighterHarness::Place(h.player, {-100, FighterHarness::kGroundY, 0});
        h.player->queueState = StateID::IDLE_STATE;
        h.player->ChangeState(StateID::PUSH_MOVE_STATE, &push);
        h.Step(25);
    };
    rush();
    testsupport::AllocationCounter counter;
    for (int i = 0; i < 5; ++i) rush();
    counter.Stop();
    EXPECT_EQ(counter.count(), 0);
    EXPECT_EQ(h.player->currentStateID(), StateID::IDLE_STATE);
}

}  // namespace
}  // namespace auraduel::testing
