// Headless battles stepped frame by frame with scripted input: the neutral game end to end.
#include <gtest/gtest.h>

#include <vector>

#include "fighter/fighter_harness.h"

namespace auraduel::testing {
namespace {

constexpr const char* kWalkScript =
    "end 120\n"
    "0-29   Horizontal=1\n"
    "30-59  Horizontal=1 Vertical=1\n"
    "60-74  Horizontal=-1\n"
    "90-95  BLOCK\n";

struct Frame {
    StateID state;
    engine::Vector3 position;
    bool facingRight;
};

std::vector<Frame> RunScript(const char* script) {
    FighterHarness h;
    h.PlayScript(script);
    std::vector<Frame> frames;
    for (int i = 0; i < 130; ++i) {
        h.Step(1);
        frames.push_back({h.player->currentStateID(), h.player->transform().position(),
                          h.player->isFacingRight});
    }
    return frames;
}

TEST(ScenarioNeutral, AScriptedFlightGoesWhereTheStickSays) {
    const std::vector<Frame> f = RunScript(kWalkScript);
    const float startX = -100;
    // Script frame 0 is played in the first stepped frame; the idle state decides then.
    EXPECT_EQ(f[0].state, StateID::MOVE_STATE);
    EXPECT_EQ(f[29].state, StateID::MOVE_STATE);
    EXPECT_GT(f[29].position.x, startX + 100);
    EXPECT_NEAR(f[29].position.y, FighterHarness::kGroundY, 1e-3f);  // grounded flight
    // Up and right: it leaves the ground.
    EXPECT_GT(f[59].position.y, FighterHarness::kGroundY + 50);
    // Passing the opponent (at x 100) turns the fighter round.
    EXPECT_TRUE(f[0].facingRight);
    EXPECT_FALSE(f[59].facingRight);
    // Back to the left, then the stick is released: idle in the first frame without input.
    EXPECT_LT(f[74].position.x, f[60].position.x);
    EXPECT_EQ(f[75].state, StateID::IDLE_STATE);
    // Block while the button is held, then back to standing.
    EXPECT_EQ(f[90].state, StateID::BLOCK_STATE);
    EXPECT_EQ(f[125].state, StateID::IDLE_STATE);
}

TEST(ScenarioNeutral, TheSameScriptAndSeedGiveTheSameBattle) {
    const std::vector<Frame> a = RunScript(kWalkScript);
    const std::vector<Frame> b = RunScript(kWalkScript);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].state, b[i].state) << i;
        EXPECT_EQ(a[i].position, b[i].position) << i;
    }
}

}  // namespace
}  // namespace auraduel::testing
