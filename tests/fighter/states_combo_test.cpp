// The melee combo: the chaining window, needHitEnemy / needDash / needPush, the lunge, KI on
// leaving a step, blocked and block-breaking hits, and the computer twin's end of a step.
#include <gtest/gtest.h>

#include <string>

#include "fighter/states_battle.h"
#include "skills/atk_combo_state.h"

namespace auraduel::testing {
namespace {

// Frames after entry: the clock is n/45 s. The fixture's steps open their window after 0.21 s
// (n = 10) and end after 0.45 s (n = 21).
constexpr int kLastFrameBeforeWindow = 9;
constexpr int kFramesToEnd = 21;

void StartCombo(StatesBattle& b) {
    b.h.pad->Tap("ATK");
    b.Step();
    ASSERT_EQ(b.h.player->currentStateID(), StateID::ATTACK_COMBO_0_STATE);
}

TEST(StatesCombo, AttackChainsOnlyInsideTheWindow) {
    StatesBattle b;
    StartCombo(b);
    b.Step(kLastFrameBeforeWindow - 2);
    b.h.pad->Tap("ATK");  // clock 0.178: before the window, and nothing is buffered
    b.Step();
    EXPECT_EQ(b.h.player->currentStateID(), StateID::ATTACK_COMBO_0_STATE);
    b.Step();             // released, clock 0.2: still not past changeTime
    b.h.pad->Tap("ATK");  // clock 0.222
    b.Step();
    EXPECT_EQ(b.h.player->currentStateID(), StateID::ATTACK_COMBO_1_STATE);
    EXPECT_TRUE(StatesBattle::Playing(b.h.player, AnimationIndex::ATK_COMBO_1));
    EXPECT_TRUE(StatesBattle::SoundStarted(b.h.player, SoundIndex::ATK_2));
}

struct EndCase {
    std::string name;
    float stickX;
    StateID expected;
};

class StatesComboEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(StatesComboEnd, StepRunsOutToIdleOrMoveByTheStick) {
    StatesBattle b;
    StartCombo(b);
    b.h.pad->SetAxis("Horizontal", GetParam().stickX);
    b.Step(kFramesToEnd - 1);
    EXPECT_EQ(b.h.player->currentStateID(), StateID::ATTACK_COMBO_0_STATE);
    b.Step();
    EXPECT_EQ(b.h.player->currentStateID(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Tables, StatesComboEnd,
                         ::testing::Values(EndCase{"still", 0.0f, StateID::IDLE_STATE},
                                           EndCase{"stick", 0.4f, StateID::MOVE_STATE}),
                         [](const auto& info) { return info.param.name; });

// Step 0's record decides how attack chains into step 1.
struct ChainCase {
    std::string name;
    bool needHitEnemy;
    bool needDash;
    bool needPush;
    bool landed;
    StateID expected;  // right after the press
    bool queuesNext;   // queueState holds step 1
};

class StatesComboChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(StatesComboChain, RecordDecidesHowTheNextStepFollows) {
    const ChainCase& c = GetParam();
    StatesBattle b;
    auto info = StatesBattle::Copy(b.h.player);
    info->atkData[0].needHitEnemy = c.needHitEnemy;
    info->atkData[0].needDash = c.needDash;
    info->atkData[0].needPush = c.needPush;
    info->atkData[0].dashDirection = Direction::UP;
    info->atkData[0].dashTime = 0.1f;
    StatesBattle::Apply(b.h.player, info);

    StartCombo(b);
    if (c.landed) StatesBattle::Strike(b.h.player, HitDataIndexName::ATK_COMBO_1);
    b.Step(kLastFrameBeforeWindow);
    b.h.pad->Tap("ATK");
    b.Step();
    EXPECT_EQ(b.h.player->currentStateID(), c.expected);
    EXPECT_EQ(b.h.player->queueState,
              c.queuesNext ? StateID::ATTACK_COMBO_1_STATE : StateID::NULL_STATE);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, StatesComboChain,
    ::testing::Values(
        ChainCase{"free", false, false, false, false, StateID::ATTACK_COMBO_1_STATE, false},
        ChainCase{"free_ignores_dash", false, true, false, true, StateID::ATTACK_COMBO_1_STATE,
                  false},
        ChainCase{"needs_hit_missed", true, false, false, false, StateID::ATTACK_COMBO_0_STATE,
                  false},
        ChainCase{"needs_hit_landed", true, false, false, true, StateID::ATTACK_COMBO_1_STATE,
                  false},
        ChainCase{"dash", true, true, false, true, StateID::DASH_STATE, true},
        ChainCase{"dash_wins_over_push", true, true, true, true, StateID::DASH_STATE, true},
        ChainCase{"push", true, false, true, true, StateID::PUSH_MOVE_STATE, true}),
    [](const auto& info) { return info.param.name; });

TEST(StatesCombo, DashChainLandsAboveTheOpponentAndRunsTheQueuedStep) {
    StatesBattle b;
    // The fixture's step 1 chains through a dash to the opponent's right.
    StartCombo(b);
    b.Step(kLastFrameBeforeWindow);
    b.h.pad->Tap("ATK");
    b.Step();
    ASSERT_EQ(b.h.player->currentStateID(), StateID::ATTACK_COMBO_1_STATE);
    StatesBattle::Strike(b.h.player, HitDataIndexName::ATK_COMBO_1);
    b.Step(kLastFrameBeforeWindow);
    b.h.pad->Tap("ATK");
    b.Step();
    ASSERT_EQ(b.h.player->currentStateID(), StateID::DASH_STATE);
    EXPECT_TRUE(StatesBattle::SoundStarted(b.h.player, SoundIndex::TELEPORT));
    // 0.1 s of "Dash" (the clock passes it in frame 6), the teleport, then "Dash_End" until
    // the clock passes 0.18 s (frame 9).
    b.Step(5);
    EXPECT_TRUE(StatesBattle::Playing(b.h.player, AnimationIndex::DASH));
    b.Step();
    EXPECT_TRUE(StatesBattle::Playing(b.h.player, AnimationIndex::DASH_END));
    const engine::Vector3 op = b.h.npc->Position();
    const engine::Vector3 me = b.h.player->Position();
    EXPECT_NEAR(me.x - op.x, -20.0f, 0.5f) << "RIGHT in the opponent's mirrored frame";
    EXPECT_NEAR(me.y, op.y, 0.5f);
    b.Step(2);
    EXPECT_EQ(b.h.player->currentStateID(), StateID::DASH_STATE);
    b.Step();
    EXPECT_EQ(b.h.player->currentStateID(), StateID::ATTACK_COMBO_2_STATE);
    EXPECT_EQ(b.h.player->queueState, StateID::NULL_STATE);
}

TEST(StatesCombo, PushChainEntersTheQueuedStepWhenTheRushConnects) {
    StatesBattle b;
    b.h.player->ChangeState(StateID::ATTACK_COMBO_2_STATE);  // needs a hit, chains by a push
    StatesBattle::Strike(b.h.player, HitDataIndexName::ATK_COMBO_1);
    b.Step(kLastFrameBeforeWindow);
    b.h.pad->Tap("ATK");
    b.Step();
    ASSERT_EQ(b.h.player->currentStateID(), StateID::PUSH_MOVE_STATE);
    b.Step(2);
    StatesBattle::Strike(b.h.player, HitDataIndexName::STRONG_ATK_MOVE);
    b.Step();
    EXPECT_EQ(b.h.player->currentStateID(), StateID::ATTACK_COMBO_3_STATE);
}

TEST(StatesCombo, FirstSetButtonDecidesEvenWhenItsActionIsRefused) {
    // Attack on the last step, and attack without the needed hit, both swallow the block held
    // in the same frame.
    for (StateID step : {StateID::ATTACK_COMBO_3_STATE, StateID::ATTACK_COMBO_1_STATE}) {
        StatesBattle b;
        b.h.player->ChangeState(step);
        b.Step(kLastFrameBeforeWindow);
        b.h.pad->Tap("ATK");
        b.h.pad->Hold("BLOCK");
        b.Step();
        EXPECT_EQ(b.h.player->currentStateID(), step) << EnumToString(step);
        // Block alone, in the next window frame, decides.
        b.Step();
        EXPECT_EQ(b.h.player->currentStateID(), StateID::BLOCK_STATE) << EnumToString(step);
    }
}

TEST(StatesCombo, CounterInTheWindowDashAttacksOnlyWhenAdmitted) {
    StatesBattle b;
    StartCombo(b);
    b.Step(kLastFrameBeforeWindow);
    b.h.pad->Tap("TELEPORT");  // the opponent is not reeling from a hard hit
    b.Step();
    EXPECT_EQ(b.h.player->currentStateID(), StateID::ATTACK_COMBO_0_STATE)
        << "a combo window never leads into the counter state";
    b.Step();  // let go of the button
    b.h.npc->canBeDashAtk = true;
    b.h.pad->Tap("TELEPORT");
    b.Step();
    EXPECT_EQ(b.h.player->currentStateID(), StateID::DASH_STATE);
    EXPECT_EQ(b.h.player->queueState, StateID::DASH_ATTACK_STATE);
}

TEST(StatesCombo, LungeStopsForGoodAtTheFirstLandedHit) {
    StatesBattle b;
    StartCombo(b);
    const float start = b.h.player->Position().x;
    b.Step(2);
    const float moved = b.h.player->Position().x;
    EXPECT_GT(moved, start + 5.0f);
    StatesBattle::Strike(b.h.player, HitDataIndexName::ATK_COMBO_1);
    // A later block report clears the hit flag, and the lunge stays stopped either way.
    const AtkStateParam blocked(false, true);
    b.h.player->currentState->RefreshState(&blocked);
    auto* step = dynamic_cast<PlayerAtkComboState*>(b.h.player->currentState);
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(step->_isHitOP);
    EXPECT_TRUE(step->_isHitBlock);
    b.Step(3);
    EXPECT_FLOAT_EQ(b.h.player->Position().x, moved);
}

struct RecoveryCase {
    std::string name;
    bool landed;
    float kiBefore;
    float kiAfter;
};

class StatesComboKi : public ::testing::TestWithParam<RecoveryCase> {};

TEST_P(StatesComboKi, LeavingAStepRegainsKiOnlyAfterALandedHit) {
    const RecoveryCase& c = GetParam();
    StatesBattle b;
    StartCombo(b);
    b.h.player->SetKI(c.kiBefore);
    if (c.landed) StatesBattle::Strike(b.h.player, HitDataIndexName::ATK_COMBO_1);
    b.Step(kFramesToEnd);
    ASSERT_EQ(b.h.player->currentStateID(), StateID::IDLE_STATE);
    EXPECT_FLOAT_EQ(StatesBattle::Ki(b.h.player), c.kiAfter);
}

INSTANTIATE_TEST_SUITE_P(Tables, StatesComboKi,
                         ::testing::Values(RecoveryCase{"landed", true, 40.0f, 45.0f},
                                           RecoveryCase{"missed", false, 40.0f, 40.0f},
                                           RecoveryCase{"landed_at_max", true, 100.0f, 100.0f}),
                         [](const auto& info) { return info.param.name; });

// What the opponent's block does to a combo hit, by record.
struct BlockCase {
    std::string name;
    HitDataIndexName record;
    StateID victimState;
    int hpLoss;             // damage_base 25 x the record's multiplier
    bool attackerSawBlock;  // else it saw a landed hit
};

class StatesComboBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(StatesComboBlock, BlockStopsOnlyHitsThatCannotBreakIt) {
    const BlockCase& c = GetParam();
    StatesBattle b;
    b.h.bot->blockTime = 2.0f;
    b.h.npc->ChangeState(StateID::BLOCK_STATE);
    StartCombo(b);
    const int hp = StatesBattle::Hp(b.h.npc);
    StatesBattle::Strike(b.h.player, c.record);
    EXPECT_EQ(b.h.npc->currentStateID(), c.victimState);
    EXPECT_EQ(hp - StatesBattle::Hp(b.h.npc), c.hpLoss);
    auto* step = dynamic_cast<PlayerAtkComboState*>(b.h.player->currentState);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->_isHitBlock, c.attackerSawBlock);
    EXPECT_EQ(step->_isHitOP, !c.attackerSawBlock);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, StatesComboBlock,
    ::testing::Values(
        BlockCase{"normal_stopped", HitDataIndexName::ATK_COMBO_1, StateID::BLOCK_STATE, 0, true},
        BlockCase{"hard_stopped", HitDataIndexName::ATK_COMBO_2, StateID::BLOCK_STATE, 0, true},
        // A block breaker lands on the attacker's side only: a normal hit is still blocked.
        BlockCase{"breaker", HitDataIndexName::COUNTER_ATK, StateID::BLOCK_STATE, 0, false},
        // A broken hit ignores the block on the victim's side; the attacker still hears of a
        // block, its record not being a breaker.
        BlockCase{"broken", HitDataIndexName::ATK_COMBO_3, StateID::HIT_NORMAL_STATE, 75, true}),
    [](const auto& info) { return info.param.name; });

TEST(StatesCombo, ComputerStepAsksTheAiOnceAndChainsWhenItsHitLanded) {
    StatesBattle b;
    b.h.npc->ChangeState(StateID::ATTACK_COMBO_0_STATE);
    auto* step = dynamic_cast<NPCAtkComboState*>(b.h.npc->currentState);
    ASSERT_NE(step, nullptr);
    StatesBattle::Strike(b.h.npc, HitDataIndexName::ATK_COMBO_1);
    b.Step(kLastFrameBeforeWindow);
    EXPECT_FALSE(step->isAiThinking);
    b.Step();
    // The AI chains a landed step straight into the next.
    EXPECT_TRUE(step->isAiThinking);
    EXPECT_EQ(b.h.npc->currentStateID(), StateID::ATTACK_COMBO_1_STATE);
}

TEST(StatesCombo, ComputerStepWithoutAHitRunsOutToIdle) {
    StatesBattle b;
    b.h.npc->ChangeState(StateID::ATTACK_COMBO_3_STATE);
    b.Step(kFramesToEnd - 1);
    EXPECT_EQ(b.h.npc->currentStateID(), StateID::ATTACK_COMBO_3_STATE);
    b.Step();
    EXPECT_EQ(b.h.npc->currentStateID(), StateID::IDLE_STATE);
}

}  // namespace
}  // namespace auraduel::testing
