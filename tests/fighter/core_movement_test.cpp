// Movement and collision: the stage box, edge flags, lunges stopped at the opponent's body, dash
// landing points, and the move and push-move states that drive them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "fighter/animation_index.h"
#include "fighter/core_test_states.h"
#include "fighter/fighter_harness.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fighter/move_state.h"
#include "fighter/push_move_state.h"
#include "fx/fighter_effect_spam.h"
#include "fx/ghost_effect.h"
#include "support/effect_log.h"

namespace auraduel::testing {
namespace {

constexpr float kDt = static_cast<float>(FighterHarness::kStep);

TEST(CoreMovement, GroundedWithinTwoUnitsOfTheBottom) {
    for (const auto& [gap, grounded] : {std::pair{1.9f, true}, std::pair{2.0f, false},
                                        std::pair{0.0f, true}, std::pair{-5.0f, true}}) {
        FighterHarness h;
        Install(h.player, StateID::IDLE_STATE);
        // colliderSize is 90 high: the box bottom is 45 below the root.
        FighterHarness::Place(h.player, {0, FighterHarness::kBottom + 45 + gap, 0});
        h.Step(1);
        EXPECT_EQ(h.player->moveHandler->IsGrounded(), grounded) << gap;
    }
}

TEST(CoreMovement, MovesAreClampedToTheBoxAndSetTheVelocity) {
    FighterHarness h;
    Install(h.player, StateID::IDLE_STATE);
    FighterHarness::Place(h.player, {0, FighterHarness::kBottom + 45 + 10, 0});
    h.Step(1);
    h.player->moveHandler->Move({0, -50});
    EXPECT_NEAR(h.player->transform().position().y, FighterHarness::kBottom + 45, 1e-4f);
    EXPECT_NEAR(h.player->moveHandler->velocity.y, -10.0f / kDt, 1e-2f);
    // Sideways into the right wall: the body's right edge stops on the limit.
    FighterHarness::Place(h.player, {FighterHarness::kRight - 25, 0, 0});
    h.player->moveHandler->Move({30, 0});
    EXPECT_NEAR(h.player->transform().position().x, FighterHarness::kRight - 20, 1e-4f);
    // Standing outside the box: pulled back onto the limit in one step.
    FighterHarness::Place(h.player, {FighterHarness::kLeft - 100, 0, 0});
    h.player->moveHandler->Move({-1, 0});
    EXPECT_NEAR(h.player->transform().position().x, FighterHarness::kLeft + 20, 1e-4f);
    // Up into the top.
    FighterHarness::Place(h.player, {0, FighterHarness::kTop - 50, 0});
    h.player->moveHandler->Move({0, 100});
    EXPECT_NEAR(h.player->transform().position().y, FighterHarness::kTop - 45, 1e-4f);
}

TEST(CoreMovement, EdgeFlagsAndTheLandingFrame) {
    FighterHarness h;
    Install(h.player, StateID::IDLE_STATE);
    FighterHarness::Place(h.player, {0, FighterHarness::kTop - 45, 0});
    h.Step(1);
    EXPECT_TRUE(h.player->moveHandler->HitSky());
    EXPECT_FALSE(h.player->moveHandler->HitWall());
    FighterHarness::Place(h.player, {FighterHarness::kLeft + 20, 0, 0});
    h.Step(1);
    EXPECT_TRUE(h.player->moveHandler->HitWall());
    EXPECT_FALSE(h.player->moveHandler->IsGrounded());
    FighterHarness::Place(h.player, {0, FighterHarness::kGroundY, 0});
    h.Step(1);
    EXPECT_TRUE(h.player->moveHandler->BecameGroundedThisFrame());
    EXPECT_FALSE(h.player->moveHandler->WasGroundedLastFrame());
    h.Step(1);
    EXPECT_FALSE(h.player->moveHandler->BecameGroundedThisFrame());
    EXPECT_TRUE(h.player->moveHandler->WasGroundedLastFrame());
}

TEST(CoreMovement, LungesStopHalfABodyShortOfTheOpponent) {
    // The opponent's body face at 25 units: 5 units of travel; at 15: none; with no body in
    // reach the lunge goes the whole way.
    for (const auto& [face, moved] :
         {std::pair{25.0f, 5.0f}, std::pair{15.0f, 0.0f}, std::pair{200.0f, 30.0f}}) {
        FighterHarness h;
        Install(h.player, StateID::IDLE_STATE);
        Install(h.npc, StateID::IDLE_STATE);
        FighterHarness::Place(h.player, {0, 0, 0});
        FighterHarness::Place(h.npc, {face + 20, 0, 0});  // its body is 40 wide
        h.player->moveHandler->MoveATK({30, 0});
        EXPECT_NEAR(h.player->transform().position().x, moved, 1e-3f) << face;
    }
}

TEST(CoreMovement, DashLandingPointsAreInTheTargetsBodyFrame) {
    FighterHarness h;
    Install(h.npc, StateID::IDLE_STATE);
    const float g = FighterHarness::kGroundY;
    FighterHarness::Place(h.npc, {100, g, 0});
    h.Step(1);
    h.npc->UpdateFacingEnemy();  // the player is on its left: the body is mirrored, upright
    ASSERT_FALSE(h.npc->isFacingRight);
    const engine::Vector3 w = h.npc->moveHandler->CalDashAtkPosition(Direction::RIGHT_UP);
    const engine::Vector3 local = h.npc->moveHandler->_dashPoint->localPosition();
    EXPECT_NEAR(local.x, 14.142f, 1e-3f);
    EXPECT_NEAR(local.y, 14.142f, 1e-3f);
    EXPECT_NEAR(w.x, 100 - 14.142f, 1e-3f);
    EXPECT_NEAR(w.y, g + 14.142f, 1e-3f);
    const engine::Vector3 left = h.npc->moveHandler->CalDashAtkPosition(Direction::LEFT);
    EXPECT_NEAR(left.x, 120, 1e-3f);  // LEFT of a fighter facing left is its world right
    // Undirected: a random point 20 units away.
    const engine::Vector3 any = h.npc->moveHandler->CalDashAtkPosition(Direction::NONE);
    EXPECT_NEAR((any - engine::Vector3{100, g, 0}).magnitude(), 20.0f, 1e-3f);
}

TEST(CoreMovement, TheMoveStateFliesWithTheStickAndStopsAtTheWall) {
    FighterHarness h;
    FighterHarness::Place(h.npc, {500, FighterHarness::kGroundY, 0});
    h.PlayScript("end 200\n0-199 Horizontal=1\n");
    h.Step(2);
    ASSERT_EQ(h.player->currentStateID(), StateID::MOVE_STATE);
    const float x0 = h.player->transform().position().x;
    testsupport::EffectLog effects(*h.player->effectSpam->effectPool);
    h.Step(45);
    const float x1 = h.player->transform().position().x;
    // Full speed is 300 per second; the smoothing reaches it within a few frames.
    EXPECT_GT(x1 - x0, 250.0f);
    EXPECT_LE(x1 - x0, 300.0f + 1e-2f);
    EXPECT_TRUE(h.player->animator->IsInState(AnimationIndex::MOVE_FORWARD));
    EXPECT_GT(effects.Count(h.player->effectSpam->moveFXItem.template_), 0);
    h.Step(150);
    EXPECT_NEAR(h.player->transform().position().x, FighterHarness::kRight - 20, 1e-3f);
    EXPECT_NEAR(h.player->moveHandler->velocity.x, 0.0f, 1e-3f);
    h.Step(5);  // the script has ended: the stick is released
    EXPECT_EQ(h.player->currentStateID(), StateID::IDLE_STATE);
}

TEST(CoreMovement, FlyingBelowTheOpponentDriftsUpLevelFlightDoesNot) {
    FighterHarness h;
    FighterHarness::Place(h.player, {0, 0, 0});
    FighterHarness::Place(h.npc, {200, 2.5f, 0});
    h.pad->SetAxis("Horizontal", 1);
    h.Step(2);
    ASSERT_EQ(h.player->currentStateID(), StateID::MOVE_STATE);
    EXPECT_NEAR(h.player->inputCtr->moveY, 0.2f, 1e-5f);  // stick (1, 0) plus the drift
    h.Step(1);
    EXPECT_NEAR(h.player->inputCtr->moveY, 0.2f, 1e-5f);  // rebuilt each frame, not summed
    FighterHarness::Place(h.player, {0, 1.0f, 0});
    h.Step(1);
    EXPECT_NEAR(h.player->inputCtr->moveY, 0.0f, 1e-5f);
}

TEST(CoreMovement, FullVelocityAtOnceFromATenthOfASecondFrame) {
    FighterHarness h;
    h.runtime.SetFixedStep(0.1);
    FighterHarness::Place(h.player, {0, 0, 0});
    FighterHarness::Place(h.npc, {500, 0, 0});
    h.pad->SetAxis("Vertical", 1);
    h.Step(2);
    auto* move = dynamic_cast<PlayerMoveState*>(h.player->GetState(StateID::MOVE_STATE));
    ASSERT_NE(move, nullptr);
    EXPECT_NEAR(move->_velocity.y, 200.0f, 1e-3f);
    EXPECT_TRUE(h.player->animator->IsInState(AnimationIndex::MOVE_UP));
}

TEST(CoreMovement, ThePushMoveSlowsProportionallyAndEndsInIdleWithoutContact) {
    FighterHarness h;
    h.runtime.SetFixedStep(1.0 / 32);  // exact in binary, so the clock is exact
    FighterHarness::Place(h.npc, {500, FighterHarness::kGroundY, 0});
    h.player->queueState = StateID::ATTACK_STRONG_STATE;
    const PushMoveSatetParam push(PushType::STRONG_MOVE);
    h.player->ChangeState(StateID::PUSH_MOVE_STATE, &push);
    auto* state = dynamic_cast<PushMoveState*>(h.player->currentState);
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(h.player->ghostEffect->isActive);
    EXPECT_EQ(h.host.shakeShort, 1);
    h.Step(1);
    EXPECT_FLOAT_EQ(state->_pushSpeed, 843.75f);  // 1000 - 5 x 1000 x 1/32
    // pushTime 0.4 s: the clock passes it in the 13th frame (0.40625 s).
    h.Step(11);
    EXPECT_EQ(h.player->currentStateID(), StateID::PUSH_MOVE_STATE);
    h.Step(1);
    EXPECT_EQ(h.player->currentStateID(), StateID::IDLE_STATE);
    EXPECT_FALSE(h.player->ghostEffect->isActive);
    EXPECT_EQ(h.player->queueState, StateID::ATTACK_STRONG_STATE);  // kept for the next rush
}

TEST(CoreMovement, ThePushMoveStopsAtTheOpponentAndWaitsForItsHit) {
    FighterHarness h;
    Install(h.npc, StateID::IDLE_STATE);
    FighterHarness::Place(h.npc, {0, FighterHarness::kGroundY, 0});
    h.player->queueState = StateID::ATTACK_STRONG_STATE;
    Install(h.player, StateID::ATTACK_STRONG_STATE);
    const PushMoveSatetParam push(PushType::STRONG_MOVE);
    h.player->ChangeState(StateID::PUSH_MOVE_STATE, &push);
    h.Step(10);
    // Stopped half a body width before the opponent's body face (x -20): centre at -40.
    EXPECT_NEAR(h.player->transform().position().x, -40.0f, 1e-2f);
    h.player->currentState->RefreshState(nullptr);  // the rush's hit landed
    const float x = h.player->transform().position().x;
    h.Step(1);
    EXPECT_EQ(h.player->currentStateID(), StateID::ATTACK_STRONG_STATE);
    EXPECT_FLOAT_EQ(h.player->transform().position().x, x);
}

}  // namespace
}  // namespace auraduel::testing
