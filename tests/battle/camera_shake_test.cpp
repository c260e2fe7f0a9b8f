// The camera shake: how long and how strong each kind is, that it comes back to rest, that the
// same seed shakes the same way, and that it leaves the fight's random stream alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/camera_rig.h"

namespace auraduel::testing {
namespace {

constexpr float kShakeEps = 1e-4f;

struct Pose {
    engine::Vector3 p;
    float r;
    bool operator==(const Pose&) const = default;
};

std::vector<Pose> Record(uint64_t seed, int frames, bool shortShake) {
    CameraRig rig(CAMARE_TYPE::ORTHOGRAPHIC, seed);
    rig.Begin({-100, -175}, {100, -175});
    rig.Step();
    shortShake ? rig.control->ShakeShort() : rig.control->ShakeNormal();
    std::vector<Pose> out;
    engine::Transform& t = rig.shake->transform();
    for (int i = 0; i < frames; ++i) {
        rig.Step();
        out.push_back({t.localPosition(), t.localRotation()});
    }
    return out;
}

TEST(CameraShake, EachKindLastsItsTimeAndFallsByTwoPerSecond) {
    struct Kind {
        bool isShort;
        float amount, duration;
    };
    for (const Kind k : {Kind{false, 0.7f, 0.3f}, Kind{true, 0.35f, 0.15f}}) {
        SCOPED_TRACE(k.isShort ? "ShakeShort" : "Shake");
        CameraRig rig(CAMARE_TYPE::PERSPECTIVE);
        rig.Begin({-100, -175}, {100, -175});
        rig.Step();
        CameraShake& s = *rig.shake;
        k.isShort ? rig.control->ShakeShort() : rig.control->ShakeNormal();
        EXPECT_FLOAT_EQ(s.shakeAmount, k.amount);
        EXPECT_FLOAT_EQ(s.shakeDuration, k.duration);

        // Shaking frames: each jitter lies within the strength of that frame, and the strength
        // falls by 2 × 1/45 a frame.
        const int frames = static_cast<int>(std::ceil(k.duration * 45 - kShakeEps));
        float amount = k.amount;
        bool moved = false;
        for (int i = 0; i < frames; ++i) {
            SCOPED_TRACE(i);
            ASSERT_GT(s.shakeDuration, 0);
            rig.Step();
            const engine::Vector3 p = s.transform().localPosition();
            EXPECT_LE(p.magnitude(), amount + kShakeEps);
            EXPECT_GE(s.transform().localRotation(), 0);
            EXPECT_LE(s.transform().localRotation(), amount + kShakeEps);
            moved = moved || p.magnitude() > 0;
            amount -= 2.0f / 45;
            EXPECT_NEAR(s.shakeAmount, amount, kShakeEps);
        }
        EXPECT_TRUE(moved);
        EXPECT_LE(s.shakeDuration, 0);
        // The next frame puts it back.
        rig.Step();
        EXPECT_EQ(s.shakeDuration, 0);
        EXPECT_EQ(s.transform().localPosition(), engine::Vector3(0, 0, 0));
        EXPECT_EQ(s.transform().localRotation(), 0);
    }
}

TEST(CameraShake, ACallDuringAShakeStartsItAfresh) {
    CameraRig rig(CAMARE_TYPE::ORTHOGRAPHIC);
    rig.Begin({-100, -175}, {100, -175});
    rig.control->ShakeNormal();
    rig.Step(5);
    rig.control->ShakeShort();
    EXPECT_FLOAT_EQ(rig.shake->shakeAmount, 0.35f);
    EXPECT_FLOAT_EQ(rig.shake->shakeDuration, 0.15f);
}

TEST(CameraShake, TheSameSeedShakesTheSameWay) {
    const std::vector<Pose> a = Record(11, 16, false);
    EXPECT_EQ(a, Record(11, 16, false));
    EXPECT_NE(a, Record(12, 16, false));
}

TEST(CameraShake, TakesNoDrawsFromTheFightsStream) {
    // A battle's AI and fighters draw from the global source; a camera that shook or not must
    // leave them the same numbers.
    Record(5, 20, false);
    const uint64_t afterShake = engine::Random::Global().NextU64();
    engine::Random::Global().Seed(5);
    EXPECT_EQ(afterShake, engine::Random::Global().NextU64());
}

TEST(CameraShake, AStoppedClockHoldsTheShake) {
    CameraRig rig(CAMARE_TYPE::ORTHOGRAPHIC);
    rig.Begin({-100, -175}, {100, -175});
    rig.control->ShakeNormal();
    rig.runtime.SetFixedStep(0);
    rig.runtime.Step(0.0);  // a frame of no length
    EXPECT_FLOAT_EQ(rig.shake->shakeDuration, 0.3f);
    EXPECT_FLOAT_EQ(rig.shake->shakeAmount, 0.7f);
}

TEST(CameraShake, TheJitterMovesTheCameraAFewWorldUnits) {
    // The rig scales the shake's node so that the small authored amounts show on a stage
    // measured in pixel-sized units.
    CameraRig rig(CAMARE_TYPE::ORTHOGRAPHIC);
    rig.Begin({-100, -175}, {100, -175});
    rig.control->ShakeNormal();
    float most = 0;
    for (int i = 0; i < 5; ++i) {
        rig.Step();
        // Measured from the controller's node, which carries on framing meanwhile.
        const engine::Vector3 d = rig.camera->transform().position() - rig.position();
        most = std::max(most, std::hypot(d.x, d.y));
        EXPECT_LE(d.magnitude(), 0.7f * kShakeScale + kShakeEps);
    }
    // A full shake starts near its strength: some 30 pixels at the close zoom, enough to see.
    EXPECT_GT(most, 0.7f * kShakeScale * 0.4f);
}

}  // namespace
}  // namespace auraduel::testing
