// Reeling from hits: the knock-back's tilt, the stun and its restart, the hard hit's bounces off
// the walls and the top of the stage box and its landing, the dash attack on a hard-hit
// opponent and its KI, and training battles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fighter/states_battle.h"
#include "fighter/states_hit.h"

namespace auraduel::testing {
namespace {

// One signed number places both fighters, mirrored about the centre, so a negative npcX swaps
// their sides.
struct TiltCase {
    std::string name;
    float npcX;  // the player stands at -npcX
    float expectX;
    float expectY;
};

class StatesHitTilt : public ::testing::TestWithParam<TiltCase> {};

// A push of 30 degrees gives cos 30 = 0.866 sideways and sin 30 = 0.5 upwards. On the other side
// only x changes its sign; y stays positive, so the victim is never driven downwards by a positive
// angle.
TEST_P(StatesHitTilt, PositivePushDirectionTiltsTheKnockBackUpwardsOnEitherSide) {
    const TiltCase& c = GetParam();
    StatesBattle b;
    FighterHarness::Place(b.h.player, {-c.npcX, FighterHarness::kGroundY, 0});
    FighterHarness::Place(b.h.npc, {c.npcX, FighterHarness::kGroundY, 0});
    b.Step();
    // The position is read after the settling step and right before the hit, so the difference
    // taken later holds the knock-back of a single frame.
    const engine::Vector3 before = b.h.npc->Position();
    StatesBattle::Strike(b.h.player, HitDataIndexName::ATK_COMBO_4);  // pushDirection 30
    ASSERT_EQ(b.h.npc->currentStateID(), StateID::HIT_NORMAL_STATE);
    auto* hit = dynamic_cast<NPCHitNormalState*>(b.h.npc->currentState);
    ASSERT_NE(hit, nullptr);
    EXPECT_NEAR(hit->hitDirection.x, c.expectX, 1e-4f);
    EXPECT_NEAR(hit->hitDirection.y, c.expectY, 1e-4f);
    EXPECT_TRUE(StatesBattle::Playing(b.h.npc, AnimationIndex::HIT_NORMAL_1));  // HIT_UP
    b.Step();
    const engine::Vector3 d = b.h.npc->Position() - before;
    // The first frame moves 300 u/s along the tilted direction.
    EXPECT_NEAR(d.x, c.expectX * 300.0f * kDt, 0.05f);
    // That is 0.866 * 300 / 45 = 5.77 units sideways and 0.5 * 300 / 45 = 3.33 units up.
    EXPECT_NEAR(d.y, c.expectY * 300.0f * kDt, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Tables, StatesHitTilt,
                         ::testing::Values(TiltCase{"victim_faces_left", 100.0f, 0.8660254f, 0.5f},
                                           TiltCase{"victim_faces_right", -100.0f, -0.8660254f,
                                                    0.5f}),
                         [](const auto& info) { return info.param.name; });

TEST(StatesHit, StunEndsStrictlyAfterStunTimeAndANewHitRestartsIt) {
    StatesBattle b;
    // The bot is given a plan first, so that finding None after the hit shows the hit cleared it.
    b.h.bot->currentTask = TaskIndex::WantToAtk;
    // Drawn behind the player while standing, behind everything while reeling.
    b.h.npc->ghostEffect->SetSprSortingOrder(kNpcSortingOrder);
    StatesBattle::Strike(b.h.player, HitDataIndexName::ATK_COMBO_1);  // stun 0.5 s
    ASSERT_EQ(b.h.npc->currentStateID(), StateID::HIT_NORMAL_STATE);
    EXPECT_EQ(b.h.bot->currentTask, TaskIndex::None) << "a hit cancels the plan";
    EXPECT_EQ(StatesBattle::LowestBodySortingOrder(b.h.npc), kReelingSortingOrder);
    // The second hit comes at 0.333 s, inside the first stun. The 22 frames after it end 0.82 s
    // after the first hit, when a stun that had not restarted would long be over.
    b.Step(15);
    StatesBattle::Strike(b.h.player, HitDataIndexName::ATK_COMBO_1);
    b.Step(22);  // 0.489 s after the second hit
    EXPECT_EQ(b.h.npc->currentStateID(), StateID::HIT_NORMAL_STATE);
    b.Step();
    EXPECT_EQ(b.h.npc->currentStateID(), StateID::IDLE_STATE);
    // Leaving the stun has to put back the standing order, or the fighter would stay drawn behind
    // everything.
    EXPECT_EQ(StatesBattle::LowestBodySortingOrder(b.h.npc), kNpcSortingOrder);
    // A hit on an already reeling fighter costs full damage too: 2000 - 2 * 25 = 1950.
    EXPECT_EQ(StatesBattle::Hp(b.h.npc), 2000 - 2 * 25);
}

TEST(StatesHit, PlayerLeavesTheHitForIdleAndIsDrawnInFrontAgain) {
    StatesBattle b;
    StatesBattle::Strike(b.h.npc, HitDataIndexName::ATK_COMBO_1);
    ASSERT_EQ(b.h.player->currentStateID(), StateID::HIT_NORMAL_STATE);
    // 23 frames are 0.511 s, the first frame past the 0.5 s stun.
    b.Step(23);
    EXPECT_EQ(b.h.player->currentStateID(), StateID::IDLE_STATE);
    EXPECT_EQ(StatesBattle::LowestBodySortingOrder(b.h.player), kPlayerSortingOrder);
}

TEST(StatesHit, HardHitBouncesOffTheTopOfTheBox) {
    StatesBattle b;
    FighterHarness::Place(b.h.player, {0, 100, 0});
    // The opponent is up and to the right of the attacker, so the blow sends it towards the top of
    // the box while also carrying it sideways.
    FighterHarness::Place(b.h.npc, {50, 250, 0});
    b.Step();
    StatesBattle::Strike(b.h.player, HitDataIndexName::ATK_COMBO_2);
    ASSERT_EQ(b.h.npc->currentStateID(), StateID::HIT_HARD_STATE);
    EXPECT_TRUE(b.h.npc->canBeDashAtk);
    EXPECT_TRUE(StatesBattle::Playing(b.h.npc, AnimationIndex::HIT_HARD));
    float topY = b.h.npc->Position().y;
    bool wentDown = false;
    // The flight is followed frame by frame until the height drops by more than one unit, a margin
    // that keeps rounding from counting as a turn. After 20 frames without one the loop gives up
    // and the check below fails.
    for (int i = 0; i < 20 && !wentDown; ++i) {
        const float y = b.h.npc->Position().y;
        b.Step();
        topY = std::max(topY, b.h.npc->Position().y);
        wentDown = b.h.npc->Position().y < y - 1.0f;
    }
    EXPECT_TRUE(wentDown) << "the flight turns downwards at the top";
    EXPECT_LE(topY, FighterHarness::kTop + 0.01f);
    // The bounce reverses only the vertical part of the flight.
    EXPECT_GT(b.h.npc->Position().x, 50.0f) << "still away from the attacker sideways";
}

TEST(StatesHit, HardHitBouncesOffTheSideWall) {
    StatesBattle b;
    FighterHarness::Place(b.h.player, {480, 100, 0});
    // Both fighters stand at the same height close to the right wall, so the knock-back runs level
    // into it.
    FighterHarness::Place(b.h.npc, {560, 100, 0});
    b.Step();
    StatesBattle::Strike(b.h.player, HitDataIndexName::ATK_COMBO_2);
    float rightmost = b.h.npc->Position().x;
    bool cameBack = false;
    for (int i = 0; i < 20 && !cameBack; ++i) {
        const float x = b.h.npc->Position().x;
        b.Step();
        rightmost = std::max(rightmost, b.h.npc->Position().x);
        // A step back of more than one unit counts as the bounce, while rightmost keeps the
        // furthest point reached for the check against the wall.
        cameBack = b.h.npc->Position().x < x - 1.0f;
    }
    EXPECT_TRUE(cameBack);
    EXPECT_LE(rightmost, FighterHarness::kRight + 0.01f);
}

TEST(StatesHit, HardHitLandingLiesDownAndClosesTheDashAttackWindow) {
    StatesBattle b;
    FighterHarness::Place(b.h.player, {0, 100, 0});
    // Placed below and to the right of the attacker, the opponent is driven down into the ground.
    FighterHarness::Place(b.h.npc, {100, -100, 0});
    b.Step();
    testsupport::EffectLog effects = StatesBattle::Effects(b.h.npc);
    StatesBattle::Strike(b.h.player, HitDataIndexName::ATK_COMBO_2);
    const std::string& smash = StatesBattle::SmashFx(b.h.npc);
    int frames = 0;
    // The smash effect marks the landing frame. If it does not come within 20 frames, the count
    // stays 0 and the assertion below stops the test.
    while (effects.Count(smash) == 0 && frames < 20) {
        b.Step(1, effects);
        ++frames;
    }
    ASSERT_EQ(effects.Count(smash), 1);
    EXPECT_TRUE(StatesBattle::Playing(b.h.npc, AnimationIndex::DEAD));
    EXPECT_TRUE(StatesBattle::SoundStarted(b.h.npc, SoundIndex::GROUND_SMASH));
    EXPECT_FALSE(b.h.npc->canBeDashAtk);
    // Landing changes the animation and closes the window but not the state: the fighter lies
    // there still in its hard-hit state.
    EXPECT_EQ(b.h.npc->currentStateID(), StateID::HIT_HARD_STATE);
    // The position is taken after the landing, so any movement in the next five frames would be
    // sliding on the ground.
    const float x = b.h.npc->Position().x;
    b.Step(5, effects);
    EXPECT_FLOAT_EQ(b.h.npc->Position().x, x) << "no more sliding once it lies on the ground";
    EXPECT_EQ(effects.Count(smash), 1);
}

// The dash attack costs 15 KI, so 15 is admitted and 14 is not. When it is refused, the same
// button falls back to the ordinary counter.
struct DashAtkCase {
    std::string name;
    float ki;
    bool opponentHardHit;
    StateID expected;
};

class StatesDashAtkEntry : public ::testing::TestWithParam<DashAtkCase> {};

TEST_P(StatesDashAtkEntry, CounterButtonDashAttacksOnlyAHardHitOpponentWithEnoughKi) {
    const DashAtkCase& c = GetParam();
    StatesBattle b;
    b.Settle();
    // ATK_COMBO_2 is the blow that puts its victim into the hard-hit state, which opens the dash
    // attack.
    if (c.opponentHardHit) StatesBattle::Strike(b.h.player, HitDataIndexName::ATK_COMBO_2);
    b.h.player->SetKI(c.ki);
    b.h.pad->Tap("TELEPORT");
    b.Step();
    EXPECT_EQ(b.h.player->currentStateID(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, StatesDashAtkEntry,
    ::testing::Values(DashAtkCase{"admitted", 50.0f, true, StateID::DASH_STATE},
                      DashAtkCase{"exact_cost", 15.0f, true, StateID::DASH_STATE},
                      DashAtkCase{"too_little_ki", 14.0f, true, StateID::COUNTER_STATE},
                      DashAtkCase{"opponent_not_reeling", 50.0f, false, StateID::COUNTER_STATE}),
    [](const auto& info) { return info.param.name; });

TEST(StatesHit, DashAttackSpendsKiOnEntryAndAgainWhenChained) {
    StatesBattle b;
    b.Settle();
    // From this hit to the second press below 22 frames go by, about 0.49 s, so the whole chain
    // falls within the stun.
    StatesBattle::Strike(b.h.player, HitDataIndexName::ATK_COMBO_2);  // stun 1.01 s
    b.h.pad->Tap("TELEPORT");
    b.Step();
    ASSERT_EQ(b.h.player->currentStateID(), StateID::DASH_STATE);
    b.Step(6);  // the teleport
    const engine::Vector3 gap = b.h.npc->Position() - b.h.player->Position();
    // 20 units from the opponent, which flew on by one frame's knock-back (20 units) since.
    EXPECT_LT(std::sqrt(gap.x * gap.x + gap.y * gap.y), 41.0f);
    b.Step(2);
    EXPECT_FLOAT_EQ(StatesBattle::Ki(b.h.player), 50.0f) << "the dash itself is free";
    // The dash lasts nine frames after its entry frame, and the cost of 15 is taken when the
    // attack begins: 50 - 15 = 35.
    b.Step();
    ASSERT_EQ(b.h.player->currentStateID(), StateID::DASH_ATTACK_STATE);
    EXPECT_FLOAT_EQ(StatesBattle::Ki(b.h.player), 35.0f);
    // In the window (after 0.25 s) the counter button chains another one.
    b.Step(11);
    // Eleven frames are 0.244 s, still before the window. The press is handled in the twelfth, at
    // 0.267 s, when it is open.
    b.h.pad->Tap("TELEPORT");
    b.Step();
    ASSERT_EQ(b.h.player->currentStateID(), StateID::DASH_STATE);
    EXPECT_EQ(b.h.player->queueState, StateID::DASH_ATTACK_STATE);
    // The chained dash takes the same nine frames, and the second attack pays again: 35 - 15 = 20.
    b.Step(9);
    EXPECT_EQ(b.h.player->currentStateID(), StateID::DASH_ATTACK_STATE);
    EXPECT_FLOAT_EQ(StatesBattle::Ki(b.h.player), 20.0f);
    // Without further presses it ends after 0.5 s.
    b.Step(23);
    EXPECT_EQ(b.h.player->currentStateID(), StateID::IDLE_STATE);
}

TEST(StatesHit, TrainingBattleReelsWithoutDamage) {
    auto o = StatesBattle::Defaults();
    o.gameMode = GameMode::TRANING;
    StatesBattle b(o);
    StatesBattle::Strike(b.h.player, HitDataIndexName::ATK_COMBO_2);
    EXPECT_EQ(b.h.npc->currentStateID(), StateID::HIT_HARD_STATE);
    // The opponent is still reeling when it strikes. Strike delivers the hit whatever state the
    // attacker is in, so both directions can be checked in one battle.
    StatesBattle::Strike(b.h.npc, HitDataIndexName::ATK_COMBO_1);
    EXPECT_EQ(b.h.player->currentStateID(), StateID::HIT_NORMAL_STATE);
    // Both fighters react as in a normal battle, yet neither the hard nor the light hit takes any
    // HP.
    EXPECT_EQ(StatesBattle::Hp(b.h.npc), 2000);
    EXPECT_EQ(StatesBattle::Hp(b.h.player), 2000);
}

}  // namespace
}  // namespace auraduel::testing
