// A playing animator allocates nothing once bound: posing, active flags, events and loops included.
// Counts operator new calls made on this thread while counting is on.
#include <gtest/gtest.h>

#include "support/alloc_counter.h"

#include "anim_test_util.h"

namespace engine {
namespace {

using namespace anim_test;

class CountingReceiver : public Component, public AnimationEventReceiver {
  public:
    void OnAnimationEvent(std::string_view, const AnimationEventArgs& args) override {
        ++count;
        length += args.stringArg.size();
    }
    long count = 0;
    size_t length = 0;
};

TEST(AnimatorAllocations, SteadyPlaybackDoesNotAllocate) {
    Runtime rt;
    rt.SetFixedStep(1.0 / 45.0);
    Puppet p(LoadController("puppet.controller.json"));
    p.root->GetComponent<EventRecorder>()->SetEnabled(false);  // it stores strings
    auto* receiver = p.root->AddComponent<CountingReceiver>();
    // Bind and log outside the measured frames.
    p.animator->Advance(0.0f);

    const int states[] = {kAtk, kIdle, kDashEnd, kCharge};
    testsupport::AllocationCounter counter;
    for (int frame = 0; frame < 400; ++frame) {
        p.animator->Play(states[(frame / 40) % 4]);
        p.animator->Advance(frame % 50 == 0 ? 3.0f : 1.0f / 45.0f);
    }
    counter.Stop();
    EXPECT_EQ(counter.count(), 0);
    EXPECT_GT(receiver->count, 20) << "events really fired";
    EXPECT_GT(p.counter->enables, 5) << "the attack box really toggled";
}

}  // namespace
}  // namespace engine
