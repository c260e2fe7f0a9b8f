/*
 * Drives coroutines with frames of 0.1 s and checks in which frame each piece of them runs. The
 * helper routines append markers to the fixture's log, so the order and number of entries show
 * what was resumed. Starting a routine runs it up to its first wait, and rt.Step() carries it on
 * from there. The tests then cover nesting, the ways of stopping a routine, its tie to the owner's
 * life, and errors. A runningCount of zero shows that the scheduler has let go of a routine, not
 * merely that it fell silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

class RoutineTest : public ::testing::Test {
  protected:
    RoutineTest() {
        rt.SetFixedStep(0.1);
        owner = GameObject::Create("owner")->AddComponent<Host>();
    }
    // Has no behaviour of its own; it exists to be the component that owns the coroutines.
    struct Host : Component {};

    Runtime rt;
    Host* owner;
    std::vector<std::string> log;
};

// Waits n times and logs n + 1 entries: with "a" and 2 they are a0 at the start, a1 in frame 1 and
// a-end in frame 2. The id is taken by value because the routine outlives the call that made it,
// while log must live as long as the routine.
Routine Frames(std::vector<std::string>& log, std::string id, int n) {
    for (int i = 0; i < n; ++i) {
        log.push_back(id + std::to_string(i));
        co_await NextFrame();
    }
    log.push_back(id + "-end");
}

// Holds the clock by reference, so frameCount is read on waking and not when the routine starts.
Routine Seconds(std::vector<std::string>& log, float s, const FrameClock& clock) {
    co_await WaitForSeconds{s};
    log.push_back("woke@" + std::to_string(clock.frameCount));
}

Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent-begin");
    co_await Frames(log, "child", 2);
    log.push_back("parent-after-child");
    co_await Frames(log, "instant", 0);  // finishes without waiting: no pause
    log.push_back("parent-end");
}

}  // namespace

TEST_F(RoutineTest, RunsAtOnceToFirstWaitThenOncePerFrameInStartOrder) {
    owner->StartCoroutine(Frames(log, "a", 2));
    owner->StartCoroutine(Frames(log, "b", 1));
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0"}));
    rt.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0", "a1", "b-end"}));
    rt.Step();
    EXPECT_EQ(log.back(), "a-end");
    EXPECT_EQ(rt.scheduler().runningCount(), 0u);
}

TEST_F(RoutineTest, WaitForSecondsResumesOnTheFirstFrameAtOrPastTheTime) {
    // 0.1 s frames: 0.25 s after frame 0 is reached in frame 3 (t = 0.3).
    owner->StartCoroutine(Seconds(log, 0.25f, rt.clock()));
    // Started second but wakes first, since waits are judged by their time and not by start order.
    owner->StartCoroutine(Seconds(log, 0.0f, rt.clock()));
    rt.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"woke@1"})) << "a zero wait still waits one frame";
    rt.RunFrames(2);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(log.back(), "woke@3");
}

TEST_F(RoutineTest, NestedRoutineResumesParentInTheFrameTheChildEnds) {
    RoutineHandle h = owner->StartCoroutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent-begin", "child0"}));
    rt.Step();
    EXPECT_EQ(log.back(), "child1");
    rt.Step();
    // The last four entries belong to one frame: the child ends, the parent goes on, and the
    // zero-wait child runs straight through.
    EXPECT_EQ(log, (std::vector<std::string>{"parent-begin", "child0", "child1", "child-end",
                                             "parent-after-child", "instant-end", "parent-end"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, StopByHandleByNameAndStopAll) {
    RoutineHandle a = owner->StartCoroutine(Frames(log, "a", 100), "a");
    owner->StartCoroutine(Frames(log, "b", 100), "b");
    owner->StartCoroutine(Frames(log, "c", 100), "c");
    owner->StopCoroutine(a);
    EXPECT_FALSE(a.IsRunning());
    owner->StopCoroutine(std::string_view("b"));
    // Drops a0, b0 and c0 from the starts, leaving just what the next frame adds.
    log.clear();
    rt.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"c1"}));
    owner->StopAllCoroutines();
    rt.Step();
    // Still the one entry c1, so nothing ran after StopAllCoroutines.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(rt.scheduler().runningCount(), 0u);
}

TEST_F(RoutineTest, StoppingAParentStopsTheChildItAwaits) {
    RoutineHandle h = owner->StartCoroutine(Parent(log), "p");
    owner->StopCoroutine(h);
    log.clear();
    rt.RunFrames(3);
    EXPECT_TRUE(log.empty());
    // Stopping the parent must also remove the child it was waiting for, or one routine would
    // still be counted here.
    EXPECT_EQ(rt.scheduler().runningCount(), 0u);
}

TEST_F(RoutineTest, ParentOfAChildStoppedFromOutsideGoesOn) {
    RoutineHandle child;
    // The coroutine reaches its captures through this lambda object, which does not get copied
    // into the routine. It therefore has to be a named local that lives until the routine has
    // finished.
    auto parent = [&]() -> Routine {
        child = owner->StartCoroutine(Frames(log, "x", 100), "x");
        co_await child;
        log.push_back("parent-resumed");
    };
    owner->StartCoroutine(parent());
    rt.Step();
    owner->StopCoroutine(child);
    rt.Step();
    EXPECT_EQ(log.back(), "parent-resumed");
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwnerOnDeactivationAndDestruction) {
    owner->StartCoroutine(Frames(log, "a", 100));
    owner->gameObject().SetActive(false);
    // Holds without a step, so deactivation stops the routines at once.
    EXPECT_EQ(rt.scheduler().runningCount(), 0u);
    {
        LogCapture capture;
        EXPECT_FALSE(owner->StartCoroutine(Frames(log, "refused", 1)).IsRunning());
        EXPECT_TRUE(capture.Contains("inactive"));
    }
    owner->gameObject().SetActive(true);
    owner->StartCoroutine(Frames(log, "b", 100));
    Destroy(&owner->gameObject());
    rt.Step();
    EXPECT_EQ(rt.scheduler().runningCount(), 0u);
}

TEST_F(RoutineTest, RoutineMayStopItselfAndDestroyItsOwner) {
    auto selfStop = [&]() -> Routine {
        log.push_back("before");
        // The routine is in the middle of running when it asks to be stopped; it must not be
        // resumed after the wait that follows.
        owner->StopAllCoroutines();
        co_await NextFrame();
        log.push_back("never");
    };
    owner->StartCoroutine(selfStop());
    auto killer = [&]() -> Routine {
        co_await NextFrame();
        // Takes effect at the end of frame 1. Two more frames follow in which the second wait
        // would have ended, had the routine survived.
        Destroy(&owner->gameObject());
        co_await NextFrame();
        log.push_back("never either");
    };
    owner->StartCoroutine(killer());
    rt.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));
}

TEST_F(RoutineTest, ErrorInsideARoutineIsLoggedAndEndsIt) {
    LogCapture capture;
    auto bad = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    owner->StartCoroutine(bad(), "bad");
    // The exception must stay inside the step: it shows up in the log and does not reach the test.
    rt.Step();
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_EQ(rt.scheduler().runningCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
    int value = 0;
    auto waiter = [&]() -> Routine {
        co_await WaitUntil{[&] { return value >= 3; }};
        log.push_back("done");
    };
    owner->StartCoroutine(waiter());
    for (int i = 0; i < 3; ++i) {
        // Raised before the step, so the condition first holds in the third frame, and the log is
        // still empty when that frame begins.
        ++value;
        EXPECT_TRUE(log.empty());
        rt.Step();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
}
