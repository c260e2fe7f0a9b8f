/*
 * Checks the easing curves through Evaluate, first against fixed points and then by properties
 * that hold for whole families of curves. Most property tests walk the enum by index, so a new
 * curve is covered once kEaseCount includes it. Curve names matter too: they label failures, and
 * one test picks its expectations from them.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

// The cast is unchecked, so the loops rely on the enum values running from 0 to kEaseCount - 1
// without gaps.
Ease EaseAt(int i) {
    return static_cast<Ease>(i);
}

// Reference values of the standard curves, worked out by hand from their definitions.
struct Point {
    Ease ease;
    float t;
    float expected;
};

// Piecewise curves need a point per piece. OutBounce at 0.2 is on its first arc, 7.5625 * 0.2 *
// 0.2 = 0.3025, while 0.5 falls on the second.
TEST(Ease, KnownValuesInside) {
    const Point points[] = {
        {Ease::Linear, 0.5f, 0.5f},           {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},          {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},     {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},   {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},       {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},  {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},     {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InOutQuint, 0.75f, 0.984375f}, {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},    {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InExpo, 0.5f, 0.03125f},       {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 0.1339746f},     {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InBack, 0.5f, -0.0876975f},    {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InElastic, 0.5f, -0.015625f},  {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::OutBounce, 0.5f, 0.765625f},   {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.2f, 0.3025f},
    };
    for (const Point& p : points) {
        EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-5f) << EaseName(p.ease) << " at " << p.t;
    }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = EaseAt(i);
        SCOPED_TRACE(std::string(EaseName(e)));
        // Just inside the ends, so the formulas themselves (not the clamp) are checked.
        EXPECT_NEAR(Evaluate(e, 1e-6f), 0.0f, 5e-3f);
        // The tolerance is wide because some curves are steep at an end: InCirc here is about 1 -
        // sqrt(2e-6) = 0.9986.
        EXPECT_NEAR(Evaluate(e, 1.0f - 1e-6f), 1.0f, 5e-3f);
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        // Out of range and NaN progress clamp.
        EXPECT_EQ(Evaluate(e, -3.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 7.0f), 1.0f);
        // NaN fails every ordered comparison, so a clamp has to handle it deliberately to give 0.
        EXPECT_EQ(Evaluate(e, std::nanf("")), 0.0f);
    }
}

TEST(Ease, InOutCurvesAreContinuousAtTheMiddleAndSymmetric) {
    // This list is kept by hand, so a new InOut curve must be added here.
    const Ease inOut[] = {Ease::InOutQuad,    Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                          Ease::InOutSine,    Ease::InOutExpo,  Ease::InOutCirc,  Ease::InOutBack,
                          Ease::InOutElastic, Ease::InOutBounce};
    for (Ease e : inOut) {
        SCOPED_TRACE(std::string(EaseName(e)));
        // InOutCirc is vertical at the middle, hence the very near neighbours.
        EXPECT_NEAR(Evaluate(e, 0.5f - 1e-6f), Evaluate(e, 0.5f + 1e-6f), 5e-3f);
        EXPECT_NEAR(Evaluate(e, 0.5f), 0.5f, 1e-5f);
        for (float t : {0.1f, 0.2f, 0.3f, 0.45f}) {
            // Opposite points must add up to 1: InOutQuad gives 0.02 at 0.1 and 0.98 at 0.9.
            EXPECT_NEAR(Evaluate(e, t) + Evaluate(e, 1.0f - t), 1.0f, 1e-4f) << t;
        }
    }
}

TEST(Ease, PlainCurvesRiseSteadilyAndOnlyBackAndElasticLeaveTheRange) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = EaseAt(i);
        const std::string name(EaseName(e));
        const bool overshoots =
            name.find("Back") != std::string::npos || name.find("Elastic") != std::string::npos;
        const bool bounces = name.find("Bounce") != std::string::npos;
        float previous = 0.0f;
        bool outside = false;
        for (int k = 1; k <= 100; ++k) {
            const float v = Evaluate(e, static_cast<float>(k) / 100.0f);
            if (v < -1e-6f || v > 1.0f + 1e-6f) outside = true;
            // Bounce curves fall back between arcs, so they skip the rising check but must still
            // stay within 0 to 1.
            if (!overshoots && !bounces) {
                EXPECT_GE(v, previous - 1e-6f) << name << " at " << k;
            }
            previous = v;
        }
        // Equality works both ways: a Back or Elastic curve that never leaves the range at a
        // sampled point fails as well.
        EXPECT_EQ(outside, overshoots) << name;
    }
}

TEST(Ease, NamesRoundTrip) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = EaseAt(i);
        // ASSERT stops the test here, before the next line would dereference an empty optional.
        ASSERT_TRUE(ParseEase(EaseName(e)).has_value()) << EaseName(e);
        EXPECT_EQ(*ParseEase(EaseName(e)), e);
    }
    // A literal pins the spelling, since the round trip alone would accept any name both functions
    // agree on.
    EXPECT_EQ(EaseName(Ease::InOutQuint), "InOutQuint");
    EXPECT_FALSE(ParseEase("inoutquint").has_value());
    EXPECT_FALSE(ParseEase("").has_value());
}

}  // namespace
}  // namespace engine
