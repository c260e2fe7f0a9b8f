// Block, charge KI, the charged rush into the strong attack, and the counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fighter/states_battle.h"
#include "fighter/states_block.h"
#include "fighter/states_charge.h"
#include "skills/counter_state.h"

namespace auraduel::testing {
namespace {

TEST(StatesGuard, PlayerBlockStopsHitsWhileTheButtonIsHeld) {
    StatesBattle b;
    // The block follows the button frame by frame: it begins in the first step with the button
    // down and ends in the first step after the release.
    b.h.pad->Hold("BLOCK");
    b.Step();
    ASSERT_EQ(b.h.player->currentStateID(), StateID::BLOCK_STATE);
    EXPECT_TRUE(StatesBattle::SoundStarted(b.h.player, SoundIndex::JUMP));
    EXPECT_TRUE(StatesBattle::Playing(b.h.player, AnimationIndex::BLOCK));
    StatesBattle::Strike(b.h.npc, HitDataIndexName::ATK_COMBO_2);
    // A few frames pass after the hit so that a delayed reaction, such as a change to a reeling
    // state, would show up as well as lost HP.
    b.Step(5);
    EXPECT_EQ(b.h.player->currentStateID(), StateID::BLOCK_STATE);
    EXPECT_EQ(StatesBattle::Hp(b.h.player), 2000);
    b.h.pad->Release("BLOCK");
    b.Step();
    EXPECT_EQ(b.h.player->currentStateID(), StateID::IDLE_STATE);
}

TEST(StatesGuard, ComputerBlockRunsFromTheLastBlockedHit) {
    StatesBattle b;
    // The bot's blockTime is only the requested length. The state takes it over on entry and
    // counts down its own copy, which is why the two are set and read separately here.
    b.h.bot->blockTime = 0.5f;
    b.h.npc->ChangeState(StateID::BLOCK_STATE);
    auto* block = dynamic_cast<NPCBlockState*>(b.h.npc->currentState);
    ASSERT_NE(block, nullptr);
    // Nine frames are 0.2 s, leaving 0.3 of the 0.5 s.
    b.Step(9);
    EXPECT_NEAR(block->blockTime, 0.3f, 1e-4f);
    // Raising the request does not touch the running clock by itself; the blocked hit makes the
    // state take it over, lifting the remaining time from 0.3 s to 1.0 s.
    b.h.bot->blockTime = 1.0f;
    StatesBattle::Strike(b.h.player, HitDataIndexName::ATK_COMBO_1);
    EXPECT_FLOAT_EQ(block->blockTime, 1.0f);
    // 44 frames are 0.978 s, so a little of the second is left. Frame 45 brings the clock to about
    // zero, where rounding decides, and the two further frames cover either outcome.
    b.Step(44);
    EXPECT_EQ(b.h.npc->currentStateID(), StateID::BLOCK_STATE);
    b.Step(2);
    EXPECT_EQ(b.h.npc->currentStateID(), StateID::IDLE_STATE);
    // A shorter request later does not cut a longer remaining block.
    b.h.bot->blockTime = 2.0f;
    // The pointer taken on the first entry is used again below, which relies on the fighter
    // keeping the same state object for each entry into the block.
    b.h.npc->ChangeState(StateID::BLOCK_STATE);
    b.h.bot->blockTime = 0.1f;
    StatesBattle::Strike(b.h.player, HitDataIndexName::ATK_COMBO_1);
    EXPECT_FLOAT_EQ(block->blockTime, 2.0f);
}

// Blow after blow on the computer's guard extends it only so long: then it stops blocking.
TEST(StatesGuard, ComputerBlockEndsAfterItsLongestTimeHoweverManyHitsItStops) {
    StatesBattle b;
    b.h.bot->blockTime = 0.5f;
    b.h.npc->ChangeState(StateID::BLOCK_STATE);
    int frames = 0;
    // The limit of 450 frames, 10 s, keeps the loop finite if the guard never drops; the state
    // check after it then fails.
    while (b.h.npc->currentStateID() == StateID::BLOCK_STATE && frames < 45 * 10) {
        // Each blow asks for a full second and the next comes 0.2 s later, so the remaining time
        // alone would never run out. Only the cap on the whole block can end this loop early.
        if (frames % 9 == 0) {  // a blocked blow every fifth of a second
            b.h.bot->blockTime = 1.0f;
            StatesBattle::Strike(b.h.player, HitDataIndexName::ATK_COMBO_1);
        }
        b.Step();
        ++frames;
    }
    EXPECT_EQ(b.h.npc->currentStateID(), StateID::IDLE_STATE);
    const float held = frames / 45.0f;
    // The margin of 0.2 s on both sides equals the gap between two blows. The lower bound rules
    // out a block that ended after its first 0.5 s request.
    EXPECT_GT(held, NPCBlockState::kLongestBlockSeconds - 0.2f) << "the hits did extend it";
    EXPECT_LT(held, NPCBlockState::kLongestBlockSeconds + 0.2f);
}

TEST(StatesGuard, ShortChargePressFinishesTheWindUpWithoutKi) {
    StatesBattle b;
    // A tap is enough to enter the state; the wind-up then runs its full length although the
    // button is no longer held.
    b.h.pad->Tap("CHARGE");
    b.Step();
    ASSERT_EQ(b.h.player->currentStateID(), StateID::CHARGE_KI_STATE);
    EXPECT_TRUE(StatesBattle::Playing(b.h.player, AnimationIndex::CHARGE));
    // waitTime 0.5 s: the state holds until it runs below zero in frame 23.
    b.Step(22);
    EXPECT_EQ(b.h.player->currentStateID(), StateID::CHARGE_KI_STATE);
    b.Step();
    EXPECT_EQ(b.h.player->currentStateID(), StateID::IDLE_STATE);
    // 50 is the KI the battle starts with, so nothing was gained or spent.
    EXPECT_FLOAT_EQ(StatesBattle::Ki(b.h.player), 50.0f);
    EXPECT_EQ(b.h.host.shakeNormal, 0) << "charging never started";
}

TEST(StatesGuard, ChargeFillsKiAfterTheWindUpAndStopsAtTheMaximum) {
    StatesBattle b;
    // KI starts low to leave room for two seconds of gain. Starting at the full 100 would lead the
    // same button into the power-up state instead of charging.
    b.h.player->SetKI(20.0f);
    b.h.pad->Hold("CHARGE");
    b.Step();
    ASSERT_EQ(b.h.player->currentStateID(), StateID::CHARGE_KI_STATE);
    // Wind-up frames 1..23, aura in frame 24, KI from frame 25: 2 s at 25 per second.
    b.Step(24);
    EXPECT_EQ(b.h.host.shakeNormal, 1);
    const std::string& aura = b.h.player->effectSpam->auraItem.template_;
    engine::SpawnPool& pool = *b.h.player->effectSpam->effectPool;
    // The pool keeps returned objects parked, so the instances minus the parked ones are the auras
    // in use right now.
    EXPECT_EQ(pool.instanceCount(aura) - pool.parkedCount(aura), 1) << "the aura is out";
    EXPECT_FLOAT_EQ(StatesBattle::Ki(b.h.player), 20.0f);
    // 90 frames are 2 s, so 20 + 2 * 25 = 70.
    b.Step(90);
    EXPECT_NEAR(StatesBattle::Ki(b.h.player), 70.0f, 0.01f);
    // The missing 30 KI take 1.2 s, or 54 frames. Unclamped, 60 frames would reach about 103.3, so
    // this checks the cap and leaves a few frames for the aura to go back.
    b.Step(60);
    EXPECT_FLOAT_EQ(StatesBattle::Ki(b.h.player), 100.0f);
    EXPECT_EQ(pool.instanceCount(aura) - pool.parkedCount(aura), 0) << "the aura went back";
    EXPECT_TRUE(StatesBattle::Playing(b.h.player, AnimationIndex::IDLE));
    EXPECT_EQ(b.h.player->currentStateID(), StateID::CHARGE_KI_STATE) << "held: it goes on";
    b.h.pad->Release("CHARGE");
    b.Step();
    EXPECT_EQ(b.h.player->currentStateID(), StateID::IDLE_STATE);
}

TEST(StatesGuard, ChargedRushConnectsIntoAStrongAttackThatRefreshesOnEachHit) {
    StatesBattle b;
    b.h.pad->Hold("CHARGE");
    b.Step();
    // The attack button pressed during charging starts the rush, and queueState remembers which
    // attack follows once the rush connects.
    b.h.pad->Tap("ATK");
    b.Step();
    ASSERT_EQ(b.h.player->currentStateID(), StateID::PUSH_MOVE_STATE);
    EXPECT_EQ(b.h.player->queueState, StateID::ATTACK_STRONG_STATE);
    b.h.pad->Release("CHARGE");
    b.Step(2);
    // The rush's own hit is what moves it on to the queued attack, and the new state is looked for
    // one step later.
    StatesBattle::Strike(b.h.player, HitDataIndexName::STRONG_ATK_MOVE);
    b.Step();
    ASSERT_EQ(b.h.player->currentStateID(), StateID::ATTACK_STRONG_STATE);
    EXPECT_TRUE(StatesBattle::Playing(b.h.player, AnimationIndex::SUPER_ATK));
    EXPECT_TRUE(StatesBattle::SoundStarted(b.h.player, SoundIndex::DRAGON_PUNCH));
    // endAtkTime 0.5 s (frame 23), restarted by the hit in frame 15.
    b.Step(15);
    StatesBattle::Strike(b.h.player, HitDataIndexName::STRONG_ATK_MOVE);
    // With the 15 frames before the hit this makes 37 since the attack began, about 0.82 s.
    // Without the restart the state would have ended at frame 23.
    b.Step(22);
    EXPECT_EQ(b.h.player->currentStateID(), StateID::ATTACK_STRONG_STATE);
    b.Step();
    EXPECT_EQ(b.h.player->currentStateID(), StateID::IDLE_STATE);
    ASSERT_TRUE(StatesBattle::SoundPlaying(b.h.player, SoundIndex::DRAGON_PUNCH));
    // 38 frames of the attack have passed by now. Had the second hit replayed the sound, it would
    // stand at 23 frames at most, below the 30 asked for.
    EXPECT_GT(StatesBattle::SoundSource(b.h.player, SoundIndex::DRAGON_PUNCH)->time(), 30 * kDt)
        << "a refresh replays nothing";
}

// needDash chooses whether the caught hit leads straight into the counter attack or through a dash
// first; afterCounter is the state expected right after the catch, before another frame runs.
struct CounterCase {
    std::string name;
    bool needDash;
    StateID afterCounter;
};

class StatesCounterCatch : public ::testing::TestWithParam<CounterCase> {};

TEST_P(StatesCounterCatch, CounterCatchesTheHitAndStrikesBack) {
    const CounterCase& c = GetParam();
    StatesBattle b;
    // The setting is changed on a copy of the fighter's data and has to be applied before the
    // button press, so that the counter starts with the new value.
    auto info = StatesBattle::Copy(b.h.player);
    info->counterStateData.needDash = c.needDash;
    StatesBattle::Apply(b.h.player, info);
    b.h.pad->Tap("TELEPORT");
    b.Step();
    ASSERT_EQ(b.h.player->currentStateID(), StateID::COUNTER_STATE);
    EXPECT_TRUE(b.h.player->canCounterAtk);
    EXPECT_TRUE(StatesBattle::SoundStarted(b.h.player, SoundIndex::COUNTER));
    b.Step(5);
    StatesBattle::Strike(b.h.npc, HitDataIndexName::ATK_COMBO_1);  // may be countered
    EXPECT_EQ(StatesBattle::Hp(b.h.player), 2000);
    EXPECT_EQ(b.h.npc->currentStateID(), StateID::HIT_HARD_STATE);
    // The 25 base damage times 6 is 150, which leaves the attacker 1850 HP, while the player's own
    // HP stays full.
    EXPECT_EQ(StatesBattle::Hp(b.h.npc), 2000 - 6 * 25) << "the counter record, x6";
    EXPECT_EQ(b.h.player->currentStateID(), c.afterCounter);
    EXPECT_FALSE(b.h.player->canCounterAtk);
    // Ten frames suit both cases: the dash has handed over to the counter attack by then, and the
    // direct one, which lasts 23 frames, is still running.
    b.Step(10);
    EXPECT_EQ(b.h.player->currentStateID(), StateID::COUNTER_ACTIVE_STATE);
}

INSTANTIATE_TEST_SUITE_P(Tables, StatesCounterCatch,
                         ::testing::Values(CounterCase{"direct", false,
                                                       StateID::COUNTER_ACTIVE_STATE},
                                           CounterCase{"through_dash", true, StateID::DASH_STATE}),
                         [](const auto& info) { return info.param.name; });

struct WindowCase {
    std::string name;
    float canCounterTime;
    int framesOpen;  // frames after entry with the window still open
};

class StatesCounterWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(StatesCounterWindow, WindowClosesInTheFrameAfterItsClockPassesCanCounterTime) {
    const WindowCase& c = GetParam();
    StatesBattle b;
    auto info = StatesBattle::Copy(b.h.player);
    info->counterStateData.canCounterTime = c.canCounterTime;
    StatesBattle::Apply(b.h.player, info);
    b.h.pad->Tap("TELEPORT");
    b.Step();
    // The clock is compared one frame late. 0.3 s is passed in frame 14, at 0.311 s, and the flag
    // drops in frame 15; a time of zero is passed in frame 1 and closes the window in frame 2.
    b.Step(c.framesOpen);
    EXPECT_TRUE(b.h.player->canCounterAtk);
    b.Step();
    EXPECT_FALSE(b.h.player->canCounterAtk);
    // Past the window the hit lands normally.
    StatesBattle::Strike(b.h.npc, HitDataIndexName::ATK_COMBO_1);
    // The counter state itself would last 0.61 s, so the player is still in it when this hit
    // comes. With the flag down the state alone gives no protection.
    EXPECT_EQ(b.h.player->currentStateID(), StateID::HIT_NORMAL_STATE);
    EXPECT_EQ(StatesBattle::Hp(b.h.player), 2000 - 25);
}

INSTANTIATE_TEST_SUITE_P(Tables, StatesCounterWindow,
                         ::testing::Values(WindowCase{"zero", 0.0f, 1},
                                           WindowCase{"fixture", 0.3f, 14}),
                         [](const auto& info) { return info.param.name; });

struct TimeoutCase {
    std::string name;
    bool holdBlock;
    StateID expected;
};

class StatesCounterTimeout : public ::testing::TestWithParam<TimeoutCase> {};

TEST_P(StatesCounterTimeout, UncaughtCounterEndsInBlockOrIdle) {
    StatesBattle b;
    b.h.pad->Tap("TELEPORT");
    b.Step();
    EXPECT_TRUE(b.h.player->ghostEffect->isActive) << "the counter leaves a trail";
    // The block button goes down only after the counter has begun, so it cannot start a block
    // first; it decides where the counter ends.
    if (GetParam().holdBlock) b.h.pad->Hold("BLOCK");
    // 27 frames are 0.6 s, just under the limit, and the 28th makes 0.622 s.
    b.Step(27);  // counterEndTime 0.61 s
    EXPECT_EQ(b.h.player->currentStateID(), StateID::COUNTER_STATE);
    b.Step();
    EXPECT_EQ(b.h.player->currentStateID(), GetParam().expected);
    EXPECT_FALSE(b.h.player->ghostEffect->isActive);
}

INSTANTIATE_TEST_SUITE_P(Tables, StatesCounterTimeout,
                         ::testing::Values(TimeoutCase{"released", false, StateID::IDLE_STATE},
                                           TimeoutCase{"block_held", true, StateID::BLOCK_STATE}),
                         [](const auto& info) { return info.param.name; });

TEST(StatesGuard, CounterAttackSpawnsItsEffectsAtTheirTimes) {
    StatesBattle b;
    engine::SpawnPool& pool = *b.h.player->effectSpam->effectPool;
    EXPECT_TRUE(pool.HasTemplate("Effects/states_counter_a")) << "registered in advance";
    // The state is entered directly, without a caught hit, so the frames below count from this
    // call.
    b.h.player->ChangeState(StateID::COUNTER_ACTIVE_STATE);
    EXPECT_TRUE(StatesBattle::Playing(b.h.player, AnimationIndex::COUNTER));
    testsupport::EffectLog effects(pool);
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            b.Step();
            // The log is looked at after each frame, so the totals below can tell exactly in which
            // frame an effect came out.
            effects.Look();
        }
    };
    // An effect appears in the frame after its time has passed: 0.05 s is passed in frame 3, at
    // 0.067 s, and 0.21 s in frame 10, at 0.222 s.
    step(3);  // the first effect is due after 0.05 s: in frame 4
    EXPECT_EQ(effects.Total(), 0);
    step(1);
    EXPECT_EQ(effects.Total(), 1);
    EXPECT_EQ(effects.Count("Effects/states_counter_a"), 1);
    step(6);  // the second after 0.21 s: in frame 11
    EXPECT_EQ(effects.Total(), 1);
    step(1);
    EXPECT_EQ(effects.Total(), 2);
    EXPECT_EQ(effects.Newest()->key, "Effects/states_counter_b");
    // These frames bring the count to 22, or 0.489 s. Unlike the effects, the end comes in the
    // very frame that passes its time, the 23rd at 0.511 s.
    step(11);  // counterActiveEndTime 0.5 s: frame 23
    EXPECT_EQ(b.h.player->currentStateID(), StateID::COUNTER_ACTIVE_STATE);
    step(1);
    EXPECT_EQ(b.h.player->currentStateID(), StateID::IDLE_STATE);
    EXPECT_EQ(effects.Total(), 2);
}

}  // namespace
}  // namespace auraduel::testing
