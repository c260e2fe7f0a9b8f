#include "engine/tween/tween_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "support/alloc_counter.h"

namespace engine {
namespace {

constexpr double kStep = 1.0 / 45.0;

// A component with an opacity, as a UI image or a sprite would have.
class Fader : public Component, public ITweenAlpha {
  public:
    float GetTweenAlpha() const override { return alpha; }
    void SetTweenAlpha(float a) override {
        alpha = a;
        ++writes;
    }
    float alpha = 1.0f;
    int writes = 0;
};

class TweenTest : public ::testing::Test {
  protected:
    TweenTest() : tweens(runtime.clock()) {
        runtime.SetFixedStep(kStep);
        runtime.AddSystem(&tweens);
    }
    ~TweenTest() override { runtime.RemoveSystem(&tweens); }

    // Steps until `done` is set; returns the number of frames it took (or -1 past `limit`).
    int StepUntil(const bool& done, int limit = 1000) {
        for (int frame = 1; frame <= limit; ++frame) {
            runtime.Step();
            if (done) return frame;
        }
        return -1;
    }

    Runtime runtime;
    TweenSystem tweens;
};

struct TimingCase {
    float duration;
    float delay;
    int lastFrame;  // the frame whose elapsed time first reaches delay + duration at 45 fps
};

TEST_F(TweenTest, EndsOnTheFrameItsTimeIsReachedAtAFixed45thSecondStep) {
    const TimingCase cases[] = {
        {0.2f, 0.0f, 9},  {0.3f, 0.0f, 14},        {0.5f, 0.0f, 23}, {1.0f, 0.0f, 45},
        {0.4f, 0.0f, 18}, {0.2f, 0.5f, 32},        {0.3f, 1.0f, 59}, {0.0f, 0.0f, 1},
        {0.0f, 0.2f, 9},  {1.0f / 45.0f, 0.0f, 1},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << " delay " << c.delay);
        GameObject* go = GameObject::Create("banner");
        go->transform().SetLocalScale({0, 0, 1});
        bool done = false;
        float scaleWhenDone = -1.0f;
        tweens.ScaleTo(go, 2.0f, c.duration)
            .SetEase(Ease::Linear)
            .SetDelay(c.delay)
            .OnComplete([&] {
                done = true;
                scaleWhenDone = go->transform().localScale().x;
            });
        int frame = 0;
        while (!done && frame < 200) {
            runtime.Step();
            ++frame;
            if (done) break;
            // Linear progress of the frames so far; nothing moves during the delay.
            const double run = frame * kStep - c.delay;
            const float expected = run <= 0 ? 0.0f : static_cast<float>(2.0 * run / c.duration);
            ASSERT_NEAR(go->transform().localScale().x, expected, 1e-4f) << "frame " << frame;
        }
        EXPECT_EQ(frame, c.lastFrame);
        EXPECT_EQ(scaleWhenDone, 2.0f);  // the end value exactly, before the callback
        EXPECT_EQ(go->transform().localScale(), (Vector3{2, 2, 1}));
        runtime.DestroyNow(go);
    }
}

TEST_F(TweenTest, CompletionFiresOnceAndTheHandleGoesInactive) {
    GameObject* go = GameObject::Create();
    int calls = 0;
    Tween t = tweens.MoveTo(go, {10, -4, 2}, 0.1f).OnComplete([&] { ++calls; });
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(tweens.IsTweening(go));
    runtime.RunFrames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(tweens.IsTweening(go));
    EXPECT_EQ(go->transform().localPosition(), (Vector3{10, -4, 2}));

    // The record is reused by the next tween; the old handle must not reach it.
    Tween next = tweens.RotateTo(go, 90.0f, 1.0f);
    t.Kill();
    t.SetEase(Ease::InBack).SetDelay(5.0f);
    EXPECT_TRUE(next.IsActive());
    runtime.RunFrames(45);
    EXPECT_FLOAT_EQ(go->transform().localRotation(), 90.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    GameObject* go = GameObject::Create();
    tweens.MoveTo(go, {100, 0, 0}, 0.2f).SetDelay(0.2f).SetEase(Ease::Linear);
    runtime.RunFrames(4);
    // Moved by something else while the tween waits: the tween starts from there.
    go->transform().SetLocalPosition({50, 7, 0});
    runtime.RunFrames(4);
    EXPECT_EQ(go->transform().localPosition(), (Vector3{50, 7, 0}));  // still waiting
    runtime.RunFrames(1);  // frame 9: 0.2 s reached, start read, progress ~0
    EXPECT_NEAR(go->transform().localPosition().x, 50.0f, 0.1f);
    runtime.RunFrames(5);  // frame 14: 5/9 of the way
    EXPECT_NEAR(go->transform().localPosition().x, 50.0f + 50.0f * (14.0f / 45 - 0.2f) / 0.2f,
                0.01f);
    EXPECT_NEAR(go->transform().localPosition().y, 7.0f * (1 - (14.0f / 45 - 0.2f) / 0.2f), 0.01f);
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatTargetsTweensAndSkipsTheirCallbacks) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    int aDone = 0, bDone = 0;
    tweens.ScaleTo(a, 3.0f, 0.5f).OnComplete([&] { ++aDone; });
    tweens.MoveTo(a, {9, 9, 0}, 0.5f).OnComplete([&] { ++aDone; });
    tweens.ScaleTo(b, 3.0f, 0.5f).OnComplete([&] { ++bDone; });
    runtime.RunFrames(5);
    const Vector3 frozen = a->transform().localScale();
    EXPECT_GT(frozen.x, 1.0f);

    EXPECT_EQ(tweens.Kill(a), 2);
    EXPECT_FALSE(tweens.IsTweening(a));
    EXPECT_TRUE(tweens.IsTweening(b));
    EXPECT_EQ(tweens.Kill(a), 0);
    runtime.RunFrames(40);
    EXPECT_EQ(a->transform().localScale(), frozen);
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(bDone, 1);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndEvenDuringTheDelay) {
    Fader* f = GameObject::Create()->AddComponent<Fader>();
    int done = 0;
    tweens.FadeTo(f, 0.0f, 0.3f).SetDelay(1.0f).OnComplete([&] { ++done; });
    runtime.RunFrames(3);
    EXPECT_EQ(f->writes, 0);
    EXPECT_EQ(tweens.Kill(f, true), 1);
    EXPECT_EQ(f->alpha, 0.0f);
    EXPECT_EQ(done, 1);
    runtime.RunFrames(60);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, DestroyedTargetsEndQuietly) {
    GameObject* go = GameObject::Create("ball");
    Fader* f = GameObject::Create("overlay")->AddComponent<Fader>();
    GameObject* keep = GameObject::Create("keep");
    int callbacks = 0;
    tweens.ScaleTo(go, 4.0f, 0.5f).OnComplete([&] { ++callbacks; });
    tweens.FadeTo(f, 0.0f, 0.5f).OnComplete([&] { ++callbacks; });
    // A float tween tied to the component's life: its setter would write through a freed pointer.
    tweens.To(
        f, [f] { return f->alpha; }, [f](float v) { f->alpha = v; }, 5.0f, 0.5f);
    tweens.DelayedCall(go, 0.3f, [&] { ++callbacks; });
    tweens.MoveTo(keep, {1, 1, 0}, 0.5f);
    runtime.RunFrames(3);

    runtime.DestroyNow(go);
    runtime.DestroyNow(&f->gameObject());
    EXPECT_EQ(tweens.ActiveCount(), 1);
    runtime.RunFrames(40);  // under the sanitizer, any write to the freed objects fails here
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(keep->transform().localPosition(), (Vector3{1, 1, 0}));

    // Nothing is created for a target that is already gone.
    Ref<GameObject> gone(GameObject::Create());
    runtime.DestroyNow(gone.get());
    EXPECT_FALSE(tweens.ScaleTo(gone.get(), 1.0f, 0.2f).IsActive());
    EXPECT_FALSE(tweens.FromTo(gone, 0, 1, 0.2f, [](float) {}).IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, LaterTweensWinAndCallbacksRunInCreationOrder) {
    GameObject* go = GameObject::Create();
    std::vector<int> order;
    tweens.ScaleTo(go, 10.0f, 0.2f).SetEase(Ease::Linear).OnComplete([&] { order.push_back(1); });
    tweens.ScaleTo(go, 4.0f, 0.2f).SetEase(Ease::Linear).OnComplete([&] { order.push_back(2); });
    tweens.DelayedCall(TweenTarget::Key(&order), 0.2f, [&] { order.push_back(3); });
    runtime.RunFrames(4);
    // In creation order: the first starts from 1 and writes 1 + 9/9 = 2 in frame 1; the second
    // starts from that 2 and, writing last, decides the value every frame.
    EXPECT_NEAR(go->transform().localScale().x, 2.0f + 2.0f * (4.0f / 45) / 0.2f, 1e-4f);
    runtime.RunFrames(5);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(go->transform().localScale().x, 4.0f);
}

TEST_F(TweenTest, ChainsFromCallbacksStartOnTheNextFrame) {
    GameObject* go = GameObject::Create();
    go->transform().SetLocalScale({0, 0, 1});
    int fullAt = 0, goneAt = 0;
    // The ready banner: pop in over 0.2 s, then (chained) shrink away over 0.2 s.
    tweens.ScaleTo(go, 1.0f, 0.2f).OnComplete([&] {
        fullAt = static_cast<int>(runtime.clock().frameCount);
        tweens.ScaleTo(go, 0.0f, 0.2f).OnComplete([&] {
            goneAt = static_cast<int>(runtime.clock().frameCount);
        });
    });
    runtime.RunFrames(30);
    EXPECT_EQ(fullAt, 9);
    EXPECT_EQ(goneAt, 18);
    EXPECT_EQ(go->transform().localScale(), (Vector3{0, 0, 1}));
}

TEST_F(TweenTest, CallbacksMayKillGrowThePoolAndDestroyDuringTheFrame) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    int bDone = 0, spawnedDone = 0;
    tweens.DelayedCall(a, 0.1f, [&] {
        tweens.Kill(b);  // due later in this same pass
        runtime.DestroyNow(c);
        for (int i = 0; i < 200; ++i) {  // past the first pool chunk while the pass runs
            tweens.DelayedCall(a, 0.0f, [&] { ++spawnedDone; });
        }
    });
    tweens.DelayedCall(b, 0.1f, [&] { ++bDone; });
    tweens.ScaleTo(c, 5.0f, 0.1f);
    runtime.RunFrames(5);       // 0.1 s is reached in frame 5
    EXPECT_EQ(spawnedDone, 0);  // created during the pass: they run from the next one
    runtime.RunFrames(1);
    EXPECT_EQ(bDone, 0);
    EXPECT_EQ(spawnedDone, 200);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    EXPECT_GE(tweens.Capacity(), 201u);
}

TEST_F(TweenTest, FloatColourAndRotationTweensReachTheirValues) {
    float volume = 1.0f;
    Color tint = Color::white();
    float anchoredY = 0.0f;
    GameObject* go = GameObject::Create();
    tweens
        .To(
            TweenTarget::Key(&volume), [&] { return volume; }, [&](float v) { volume = v; }, 0.0f,
            0.4f)
        .SetEase(Ease::Linear);
    tweens
        .ColorTo(
            TweenTarget::Key(&tint), [&] { return tint; }, [&](Color c) { tint = c; },
            Color{1, 0, 0, 0.5f}, 0.4f)
        .SetEase(Ease::Linear);
    tweens
        .FromTo(TweenTarget::Key(&anchoredY), 300.0f, 1000.0f, 0.5f,
                [&](float v) { anchoredY = v; })
        .SetEase(Ease::InOutCubic);
    tweens.RotateTo(go, -45.0f, 0.4f).SetEase(Ease::Linear);
    runtime.RunFrames(9);  // 0.2 s: half of the 0.4 s tweens
    EXPECT_NEAR(volume, 0.5f, 1e-4f);
    EXPECT_NEAR(tint.g, 0.5f, 1e-4f);
    EXPECT_NEAR(tint.a, 0.75f, 1e-4f);
    EXPECT_NEAR(go->transform().localRotation(), -22.5f, 1e-3f);
    EXPECT_NEAR(anchoredY, 300.0f + 700.0f * Evaluate(Ease::InOutCubic, 0.4f), 1e-2f);
    runtime.RunFrames(30);
    EXPECT_EQ(volume, 0.0f);
    EXPECT_EQ(tint, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(anchoredY, 1000.0f);
    EXPECT_EQ(go->transform().localRotation(), -45.0f);
}

TEST_F(TweenTest, DefaultEaseAppliesToTweensThatSetNone) {
    float a = 0.0f, b = 0.0f;
    tweens.FromTo(TweenTarget::Key(&a), 0.0f, 1.0f, 0.2f, [&](float v) { a = v; });
    tweens.SetDefaultEase(Ease::InQuad);
    tweens.FromTo(TweenTarget::Key(&b), 0.0f, 1.0f, 0.2f, [&](float v) { b = v; });
    tweens.Update(0.1f);
    EXPECT_NEAR(a, Evaluate(Ease::OutQuad, 0.5f), 1e-5f);
    EXPECT_NEAR(b, 0.25f, 1e-5f);
}

TEST(TweenSystemAlone, UpdatingAllocatesNothing) {
    Runtime runtime;
    TweenSystem tweens;
    tweens.Reserve(64);
    GameObject* objects[8];
    for (auto*& o : objects) o = GameObject::Create();
    Fader* f = GameObject::Create()->AddComponent<Fader>();
    float value = 0.0f;
    int completions = 0;
    // Warm-up outside the count: growing the pool and the first std::function copies.
    auto launch = [&] {
        for (auto* o : objects) {
            tweens.ScaleTo(o, 2.0f, 0.3f).SetEase(Ease::OutBounce).OnComplete([&completions] {
                ++completions;
            });
            tweens.MoveTo(o, {5, 5, 0}, 0.2f).SetDelay(0.1f);
        }
        tweens.FadeTo(f, 0.0f, 0.25f);
        tweens.To(
            TweenTarget::Key(&value), [&value] { return value; }, [&value](float v) { value = v; },
            3.0f, 0.3f);
    };
    launch();
    for (int i = 0; i < 30; ++i) tweens.Update(static_cast<float>(kStep));

    testsupport::AllocationCounter counter;
    for (int round = 0; round < 5; ++round) {
        launch();  // pointer-sized captures live inside std::function: no heap either
        for (int i = 0; i < 30; ++i) tweens.Update(static_cast<float>(kStep));
        tweens.Kill(objects[0]);
        tweens.Update(static_cast<float>(kStep));
    }
    counter.Stop();
    EXPECT_EQ(counter.count(), 0);
    EXPECT_EQ(completions, 8 * 6);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(TweenSystemAlone, CurrentIsTheNewestLiveSystem) {
    TweenSystem outer;
    EXPECT_EQ(&TweenSystem::Current(), &outer);
    {
        TweenSystem inner;
        EXPECT_EQ(&TweenSystem::Current(), &inner);
    }
    EXPECT_EQ(&TweenSystem::Current(), &outer);
}

}  // namespace
}  // namespace engine
