// The battle camera's framing: where it settles for a table of fighter positions on both kinds
// of stage, how fast it zooms and moves, and the switches to one fighter and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/camera_rig.h"
#include "engine/core/log.h"

namespace auraduel::testing {
namespace {

constexpr float kEps = 0.01f;
constexpr int kSettle = 400;  // frames: long enough for any move and zoom below to finish

struct FramingCase {
    const char* what;
    engine::Vector3 p1, p2;
    bool zoomedOut;
    float x, y;  // where the camera settles
};

// The both-fighters framing on either stage kind: the settled position and zoom, and the
// properties that hold whatever the numbers: the view stays inside the camera area, and the
// player is never closer than the margin to the edge of the view.
void CheckFraming(CAMARE_TYPE type, const std::vector<FramingCase>& cases, float inset) {
    for (const FramingCase& c : cases) {
        SCOPED_TRACE(c.what);
        CameraRig rig(type);
        rig.Begin(c.p1, c.p2);
        rig.Step(kSettle);
        const bool ortho = type == CAMARE_TYPE::ORTHOGRAPHIC;
        const float in = ortho ? rig.map->zoomInOrthographicSize : rig.map->zoomInFov;
        const float out = ortho ? rig.map->zoomOutOrthographicSize : rig.map->zoomOutFov;
        EXPECT_NEAR(rig.zoom(), c.zoomedOut ? out : in, kEps);
        const engine::Vector3 at = rig.position();
        EXPECT_NEAR(at.x, c.x, kEps);
        EXPECT_NEAR(at.y, c.y, kEps);
        EXPECT_EQ(at.z, rig.map->cameraStartPoint.z);

        const float W = rig.halfWidth(), H = rig.halfHeight();
        EXPECT_GE(at.x - W, rig.map->cameraLimitLeft - kEps);
        EXPECT_LE(at.x + W, rig.map->cameraLimitRight + kEps);
        EXPECT_GE(at.y - H, rig.map->cameraLimitBottom - kEps);
        EXPECT_LE(at.y + H, rig.map->cameraLimitTop + kEps);
        EXPECT_GE(W - std::fabs(c.p1.x - at.x), 50 - inset - kEps) << "player too near the edge";
    }
}

// Whether the engine's camera actually shows a point of the fighters' plane.
bool Shows(const CameraRig& rig, engine::Vector3 p) {
    const engine::Vector3 v = rig.camera->WorldToViewportPoint(p);
    return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

TEST(CameraFraming, OrthographicSettlesOnTheFightersInsideTheLimits) {
    // Close framing 400 × 711 (size 200), wide 340; W = size × 16/9.
    const std::vector<FramingCase> cases = {
        {"close together: close zoom, lifted off the bottom limit",
         {-100, -175},
         {100, -175},
         false,
         0,
         -100},
        {"just too far apart for the close framing", {-300, -175}, {400, -175}, true, 50, 40},
        {"at the right limit: the view's right edge is on it",
         {700, -175},
         {500, -175},
         false,
         800 - 200 * 16.0f / 9,
         -100},
        {"player left, far apart: 49 inside the view's left edge",
         {-600, -175},
         {600, -175},
         true,
         -600 + 340 * 16.0f / 9 - 49,
         40},
        {"player right, far apart: 49 inside the right edge",
         {600, -175},
         {-600, -175},
         true,
         600 - 340 * 16.0f / 9 + 49,
         40},
        {"player high above: 49 below the top edge", {0, 400}, {0, -220}, true, 0, 400 - 340 + 49},
        {"player far below the opponent: 49 above the bottom edge",
         {0, -220},
         {0, 420},
         true,
         0,
         -220 + 340 - 49},
    };
    CheckFraming(CAMARE_TYPE::ORTHOGRAPHIC, cases, 1);
}

TEST(CameraFraming, PerspectiveSettlesOnTheFightersInsideTheLimits) {
    // At depth 620: field of view 38 gives H 213.48, W 369.53; 60 gives H 357.96, W 626.37
    // (W keeps 10 units clear of each side of the picture).
    const float hIn = 620 * std::tan(19 * engine::kDeg2Rad);
    const float hOut = 620 * std::tan(30 * engine::kDeg2Rad);
    const float wIn = (hIn * 2 * 16 / 9 - 20) / 2, wOut = (hOut * 2 * 16 / 9 - 20) / 2;
    const std::vector<FramingCase> cases = {
        {"close together", {-100, -175}, {100, -175}, false, 0, -300 + hIn},
        {"at the right limit", {700, -175}, {500, -175}, false, 800 - wIn, -300 + hIn},
        {"player left, far apart: 45 inside the edge",
         {-600, -175},
         {600, -175},
         true,
         -600 + wOut - 45,
         -300 + hOut},
        {"high apart: the midpoint's view fits", {0, 300}, {0, -175}, true, 0, 62.5f},
    };
    CheckFraming(CAMARE_TYPE::PERSPECTIVE, cases, 5);
}

TEST(CameraFraming, BothFightersAreOnThePictureWhenTheyFit) {
    // The engine's own projection, not the controller's sums: every pair that fits the wide
    // framing is inside the picture on both stage kinds.
    const std::vector<std::pair<engine::Vector3, engine::Vector3>> pairs = {
        {{-100, -175}, {100, -175}},  {{-500, -200}, {400, 100}}, {{300, 300}, {-200, -220}},
        {{-640, -220}, {-300, -220}}, {{640, 340}, {300, 200}},
    };
    for (CAMARE_TYPE type : {CAMARE_TYPE::ORTHOGRAPHIC, CAMARE_TYPE::PERSPECTIVE}) {
        for (const auto& [a, b] : pairs) {
            SCOPED_TRACE(std::to_string(a.x) + "," + std::to_string(a.y) + " / " +
                         std::to_string(b.x) + "," + std::to_string(b.y));
            CameraRig rig(type);
            rig.Begin(a, b);
            rig.Step(kSettle);
            EXPECT_TRUE(Shows(rig, a));
            EXPECT_TRUE(Shows(rig, b));
        }
    }
}

TEST(CameraFraming, ZoomStaysBetweenTheStagesBoundsWhileFightersWander) {
    for (CAMARE_TYPE type : {CAMARE_TYPE::ORTHOGRAPHIC, CAMARE_TYPE::PERSPECTIVE}) {
        CameraRig rig(type);
        rig.Begin({-200, -175}, {200, -175});
        const bool ortho = type == CAMARE_TYPE::ORTHOGRAPHIC;
        const float lo = ortho ? rig.map->zoomInOrthographicSize : rig.map->zoomInFov;
        const float hi = ortho ? rig.map->zoomOutOrthographicSize : rig.map->zoomOutFov;
        engine::Random walk(99);
        float minSeen = hi, maxSeen = lo;
        for (int frame = 0; frame < 900; ++frame) {
            if (frame % 20 == 0) {
                rig.Place({walk.Range(-640.0f, 640.0f), walk.Range(-220.0f, 340.0f)},
                          {walk.Range(-640.0f, 640.0f), walk.Range(-220.0f, 340.0f)});
            }
            rig.Step();
            ASSERT_GE(rig.zoom(), lo - kEps) << "frame " << frame;
            ASSERT_LE(rig.zoom(), hi + kEps) << "frame " << frame;
            minSeen = std::min(minSeen, rig.zoom());
            maxSeen = std::max(maxSeen, rig.zoom());
        }
        EXPECT_GT(maxSeen - minSeen, (hi - lo) * 0.5f) << "the walk should have made it zoom";
    }
}

TEST(CameraMotion, OneFrameEasesTheZoomAndMovesAtMostTheStepLength) {
    // Orthographic: starts at the close zoom on the start point; far-apart fighters ask for the
    // wide zoom and a target hundreds of units away.
    CameraRig rig(CAMARE_TYPE::ORTHOGRAPHIC);
    rig.Begin({-600, 300}, {600, -220});
    EXPECT_EQ(rig.position().x, 0);
    EXPECT_EQ(rig.position().y, 40);
    EXPECT_EQ(rig.zoom(), 200);
    engine::Vector3 before = rig.position();
    rig.Step();
    EXPECT_NEAR(rig.zoom(), 200 + (340 - 200) * (7.0f / 45), kEps);
    EXPECT_NEAR(engine::Vector3::Distance(before, rig.position()), 10, kEps);
    // It keeps going at 10 a frame, however far the target is.
    before = rig.position();
    rig.Step();
    EXPECT_NEAR(engine::Vector3::Distance(before, rig.position()), 10, kEps);

    // Perspective: the field of view eases by the same rule.
    CameraRig p(CAMARE_TYPE::PERSPECTIVE);
    p.Begin({-600, -175}, {600, -175});
    EXPECT_EQ(p.zoom(), 38);
    EXPECT_FALSE(p.camera->orthographic());
    p.Step();
    EXPECT_NEAR(p.zoom(), 38 + (60 - 38) * (7.0f / 45), kEps);
}

TEST(CameraMotion, NothingMovesBeforeTheTargetsAreSet) {
    CameraRig rig(CAMARE_TYPE::ORTHOGRAPHIC);
    rig.root->transform().SetPosition({5, 6, -7});
    rig.Place({-600, -175}, {600, -175});
    rig.Step(10);
    EXPECT_EQ(rig.position().x, 5);
    EXPECT_EQ(rig.position().y, 6);
    EXPECT_FALSE(rig.control->isInitDone);
}

TEST(CameraMotion, WithoutStageDataTheControllerStaysPassiveWithOneLogLine) {
    CameraRig rig(CAMARE_TYPE::ORTHOGRAPHIC);
    rig.map->gameObject().SetTag("Untagged");
    rig.root->transform().SetPosition({5, 6, -7});
    engine::LogCapture log;
    rig.Begin({-600, -175}, {600, -175});
    rig.Step(10);
    EXPECT_TRUE(log.Contains("[CameraControl] No stage data")) << log.text();
    EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
    EXPECT_EQ(rig.position().x, 5);
}

// ShowTarget, ShowEndGame and ShowAll on both controllers: zoom, speed, highlight, and where
// the camera ends up.
TEST(CameraTransitions, OneFighterAndBackToBoth) {
    struct Zooms {
        CAMARE_TYPE type;
        float highlightScaleX, highlightScaleY;
        float skill, endGame;
    };
    for (const Zooms z : {Zooms{CAMARE_TYPE::ORTHOGRAPHIC, 0.7f, 0.6f, 60, 70},
                          Zooms{CAMARE_TYPE::PERSPECTIVE, 0.4f, 0.3f, 50, 60}}) {
        SCOPED_TRACE(z.type == CAMARE_TYPE::ORTHOGRAPHIC ? "orthographic" : "perspective");
        CameraRig rig(z.type);
        // The computer fighter low, so that framing it runs into the bottom limit.
        rig.Begin({-150, -175}, {150, -260});
        rig.Step(kSettle);
        engine::GameObject* fx = rig.control->skillActiveFx;
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->name(), "SkillActiveFx");
        EXPECT_FALSE(fx->activeSelf());
        EXPECT_FLOAT_EQ(fx->transform().localScale().x, z.highlightScaleX);
        EXPECT_FLOAT_EQ(fx->transform().localScale().y, z.highlightScaleY);

        // A special skill of the computer fighter: close on it, fast, with the highlight.
        rig.control->ShowTarget(rig.p2, 25);
        EXPECT_TRUE(fx->activeSelf());
        EXPECT_EQ(fx->transform().localRotation(), 25);
        EXPECT_FALSE(rig.control->showAllTarget);
        EXPECT_EQ(rig.control->cacheTarget, rig.p2);
        const engine::Vector3 before = rig.position();
        rig.Step();
        const float moved = engine::Vector3::Distance(before, rig.position());
        EXPECT_GT(moved, 10) << "faster than the both-fighters pace";
        EXPECT_LE(moved, 80 + kEps);
        rig.Step(kSettle);
        EXPECT_NEAR(rig.zoom(), z.skill, kEps);
        EXPECT_NEAR(rig.position().x, 150, kEps);
        EXPECT_NEAR(rig.position().y, -300 + rig.halfHeight(), kEps) << "kept off the bottom";

        // Back to both: no highlight, the usual pace.
        rig.control->ShowAll();
        EXPECT_FALSE(fx->activeSelf());
        EXPECT_TRUE(rig.control->showAllTarget);
        EXPECT_EQ(rig.control->cacheTarget, nullptr);
        const engine::Vector3 from = rig.position();
        rig.Step();
        EXPECT_LE(engine::Vector3::Distance(from, rig.position()), 10 + kEps);
        rig.Step(kSettle);
        const float wide = z.type == CAMARE_TYPE::ORTHOGRAPHIC ? 200 : 38;
        EXPECT_NEAR(rig.zoom(), wide, kEps) << "these two fit the close framing";
        EXPECT_NEAR(rig.position().x, 0, kEps);

        // The end of the match frames the loser, then the winner, without the highlight.
        rig.control->ShowEndGameP2();
        EXPECT_EQ(rig.control->cacheTarget, rig.p2);
        EXPECT_FALSE(fx->activeSelf());
        rig.Step(kSettle);
        EXPECT_NEAR(rig.zoom(), z.endGame, kEps);
        EXPECT_NEAR(rig.position().x, 150, kEps);
        rig.control->ShowEndGameP1();
        EXPECT_EQ(rig.control->cacheTarget, rig.p1);
        rig.Step(kSettle);
        EXPECT_NEAR(rig.position().x, -150, kEps);
        // The winner stands low in the picture, under the announcer's banner.
        EXPECT_NEAR(rig.position().y,
                    std::max(-175.0f + CameraControl::kEndGameDrop * rig.halfHeight(),
                             -300 + rig.halfHeight()),
                    kEps);
    }
}

TEST(CameraTransitions, OneFighterNearTheLimitKeepsTheViewInside) {
    CameraRig rig(CAMARE_TYPE::ORTHOGRAPHIC);
    rig.Begin({0, -175}, {780, 440});
    rig.control->ShowTarget(rig.p2, 0);
    rig.Step(kSettle);
    EXPECT_NEAR(rig.position().x + rig.halfWidth(), 800, kEps);
    EXPECT_NEAR(rig.position().y + rig.halfHeight(), 450, kEps);
}

}  // namespace
}  // namespace auraduel::testing
