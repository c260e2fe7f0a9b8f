// The AI's task model: rate tests, alert bits and their clearing, the delayed state change and
// its cancellation, the task operations, distances, set-up from the AI level, and the rule that
// nothing acts while a delayed change is pending.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ai_rig.h"

namespace ai_test {
namespace {

// A draw modulo 100 lies in 0..99, so the strict comparison with the rate makes 0 fail for each
// draw and 100 pass for each one. The fixed seed makes the 2000 rolls repeatable.
TEST(BotRoll, ZeroNeverFiresAndHundredAlwaysFires) {
    engine::Random::Global().Seed(11);
    int zeroFired = 0, hundredMissed = 0;
    for (int i = 0; i < 2000; ++i) {
        zeroFired += BOTControl::Roll(0) ? 1 : 0;
        hundredMissed += BOTControl::Roll(100) ? 0 : 1;
    }
    EXPECT_EQ(zeroFired, 0);
    EXPECT_EQ(hundredMissed, 0);
}

TEST(BotRoll, ComparesTheDrawModuloHundredStrictlyAndDrawsOncePerTest) {
    engine::Random::Global().Seed(12);
    for (int i = 0; i < 200; ++i) {
        // PeekRoll has to leave the generator as it was, because the Roll below is expected to
        // meet this same number.
        const int r = Rig::PeekRoll();
        // A full copy of the generator, used both to count the draws Roll makes and to rewind it
        // for the second Roll.
        const engine::Random before = engine::Random::Global();
        // rate r fails (r < r is false); the same draw with rate r + 1 fires.
        EXPECT_FALSE(BOTControl::Roll(r)) << "draw " << r;
        EXPECT_EQ(Rig::DrawsSince(before), 1);
        // Rewinds to the state before the first Roll. Without this, the second Roll would compare
        // r + 1 with a new number and could fail. With r = 99 the second rate is 100, still a
        // valid one.
        engine::Random::Global() = before;
        EXPECT_TRUE(BOTControl::Roll(r + 1)) << "draw " << r;
    }
}

TEST(BotRoll, RateIsAFrequency) {
    engine::Random::Global().Seed(13);
    int fired = 0;
    for (int i = 0; i < 20000; ++i) fired += BOTControl::Roll(25) ? 1 : 0;
    // The tolerance allows 4600 to 5400 hits in 20000 rolls. The standard deviation here is about
    // 0.003, so a correct Roll stays well inside 0.02, while a rate that is off by several percent
    // does not.
    EXPECT_NEAR(fired / 20000.0, 0.25, 0.02);
}

struct AlertBitCase {
    StateID state;
    int bits;  // ALERT value after one Alert on a cleared flag
};

// The table pins each bit by number, so renumbering ALERT breaks this test. Bit 1 is expected for
// every row, including states that are no threat. The states with a second bit are the counter,
// the four combo steps, the strong attack and the three skills.
TEST(BotAlert, EachPlayerStateSetsItsBitAndOthersNone) {
    const std::vector<AlertBitCase> cases = {
        {StateID::COUNTER_STATE, 1 | 8},
        {StateID::ATTACK_COMBO_0_STATE, 1 | 2},
        {StateID::ATTACK_COMBO_1_STATE, 1 | 2},
        {StateID::ATTACK_COMBO_2_STATE, 1 | 2},
        {StateID::ATTACK_COMBO_3_STATE, 1 | 2},
        {StateID::ATTACK_STRONG_STATE, 1 | 4},
        {StateID::NORMAL_KI_SKILL_STATE, 1 | 16},
        {StateID::ULTIMATE_KI_SKILL_STATE, 1 | 32},
        {StateID::SPECIAL_KI_SKILL_STATE, 1 | 64},
        {StateID::IDLE_STATE, 1},
        {StateID::MOVE_STATE, 1},
        {StateID::BLOCK_STATE, 1},
        {StateID::COUNTER_ACTIVE_STATE, 1},
        {StateID::DASH_ATTACK_STATE, 1},
        {StateID::DASH_STATE, 1},
        {StateID::HIT_NORMAL_STATE, 1},
        {StateID::DEAD_STATE, 1},
    };
    Rig rig;
    for (const AlertBitCase& c : cases) {
        // One rig serves all rows and bits add up, so each row needs a cleared flag. Without the
        // reset, the first combo row would still hold the 8 of the counter row and read 11 instead
        // of 3.
        rig.bot->ResetAlertData();
        rig.bot->Alert(c.state);
        EXPECT_EQ(static_cast<int>(rig.bot->alertFlag), c.bits) << EnumToString(c.state);
    }
}

// Bits are combined with OR, not added: the second combo step sets 2 again and the idle state sets
// 1 again, so four alerts give 1 | 2 | 32 = 35.
TEST(BotAlert, BitsAccumulateUntilReset) {
    Rig rig;
    EXPECT_EQ(rig.bot->alertFlag, ALERT::NONE);
    rig.bot->Alert(StateID::ATTACK_COMBO_0_STATE);
    rig.bot->Alert(StateID::ATTACK_COMBO_1_STATE);
    rig.bot->Alert(StateID::ULTIMATE_KI_SKILL_STATE);
    rig.bot->Alert(StateID::IDLE_STATE);
    EXPECT_EQ(static_cast<int>(rig.bot->alertFlag), 1 | 2 | 32);
    rig.bot->ResetAlertData();
    EXPECT_EQ(rig.bot->alertFlag, ALERT::NONE);
}

// The player's change of a frame (the player updates first) is seen by the computer fighter's
// decision of that frame and gone after the computer fighter's frame; a change made between
// frames (a hit, a skill) is seen by the next frame's decision.
TEST(BotAlert, SeenByTheDecisionOfTheFrameThenCleared) {
    Rig rig;
    std::vector<int> seen;
    // The flag is sampled inside the computer fighter's idle check, the point where its decision
    // would run. Reading it after Step would show only the cleared value.
    rig.npc->Probe(StateID::IDLE_STATE).onCheck = [&] {
        seen.push_back(static_cast<int>(rig.bot->alertFlag));
    };
    int frame = 0;
    rig.player->Probe(StateID::IDLE_STATE).onCheck = [&] {
        // The counter advances only in the player's idle check, so the attack starts in frame 2.
        // In frame 3 the combo probe runs instead and returns the player to idle, which is why the
        // third sample has lost the 2.
        if (++frame == 2) rig.player->ChangeState(StateID::ATTACK_COMBO_1_STATE);
    };
    rig.player->Probe(StateID::ATTACK_COMBO_1_STATE).onCheck = [&] {
        rig.player->ChangeState(StateID::IDLE_STATE);
    };
    rig.Step(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 1 | 2, 1}));
    EXPECT_EQ(rig.bot->alertFlag, ALERT::NONE);

    rig.player->ChangeState(StateID::SPECIAL_KI_SKILL_STATE);  // between frames
    // The alert is raised inside ChangeState itself, before any frame runs. The next Step must not
    // clear it ahead of the decision, so the fourth sample is 1 | 64 and the fifth has dropped the
    // 64.
    EXPECT_EQ(static_cast<int>(rig.bot->alertFlag), 1 | 64);
    rig.Step(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 1 | 2, 1, 1 | 64, 1}));
}

TEST(BotDelayedChange, MarksPendingWaitsItsDelayThenChangesWithItsParameter) {
    struct Case {
        float delay;
        int frame;  // the first frame at or past the delay, at 45 frames per second
    };
    // Frames are the delay times 45, rounded up: 0.1 s is 4.5 and lands on frame 5, 0.2 s is
    // exactly 9, and 0.5 s is 22.5 and lands on 23. The 0.2 case also shows that reaching the
    // delay exactly is enough.
    for (const Case c : {Case{0.1f, 5}, Case{0.2f, 9}, Case{0.5f, 23}}) {
        Rig rig;
        rig.bot->StartDelayedChange(StateID::DASH_STATE, DashSatetParam(Direction::LEFT_UP, 0.5f),
                                    c.delay);
        EXPECT_TRUE(rig.bot->isChangingState);
        EXPECT_TRUE(rig.bot->delayedChange.IsRunning());
        // Stops one frame short, so together with the single Step below it pins the exact frame
        // and catches a change that comes early as well as one that comes late.
        rig.Step(c.frame - 1);
        EXPECT_TRUE(rig.npc->entered.empty()) << c.delay;
        EXPECT_TRUE(rig.bot->isChangingState);
        rig.Step(1);
        ASSERT_EQ(rig.npc->entered.size(), 1u) << c.delay;
        // The whole entry is compared, so the dash direction and time must survive the wait
        // unchanged, not just the target state.
        EXPECT_EQ(rig.npc->entered[0],
                  (Entered{StateID::DASH_STATE, "dash(LEFT_UP,0.500000)", StateID::NULL_STATE}));
        EXPECT_FALSE(rig.bot->isChangingState);
        EXPECT_FALSE(rig.bot->delayedChange.IsRunning());
    }
}

TEST(BotDelayedChange, AHitCancelsItAndClearsTheTask) {
    Rig rig;
    // The computer fighter's hit states stop the AI's task on entry.
    rig.npc->Probe(StateID::HIT_NORMAL_STATE).onEnter = [&] { rig.bot->ForceStopTask(); };
    rig.bot->currentTask = TaskIndex::WantToAtk;
    // Due on frame 5, so after the two frames below it is still pending when the hit arrives.
    rig.bot->StartDelayedChange(StateID::ATTACK_COMBO_1_STATE, 0.1f);
    rig.Step(2);
    // The onEnter probe runs within this call, so the mark, the task and the timer must already be
    // cleared on the next lines, without another frame.
    rig.npc->ChangeState(StateID::HIT_NORMAL_STATE);
    EXPECT_FALSE(rig.bot->isChangingState);
    EXPECT_EQ(rig.bot->currentTask, TaskIndex::None);
    EXPECT_FALSE(rig.bot->delayedChange.IsRunning());
    // Runs well past frame 5. A timer that was only unmarked but still alive would enter the combo
    // state here and add a second entry.
    rig.Step(20);
    EXPECT_EQ(rig.npc->LastEntered(), StateID::HIT_NORMAL_STATE);
    EXPECT_EQ(rig.npc->entered.size(), 1u);
}

// Stopping must not push the fighter into another state by itself; the empty entry list shows that
// only the task is touched.
TEST(BotDelayedChange, ForceStopWithoutPendingChangeOnlyClearsTheTask) {
    Rig rig;
    rig.bot->currentTask = TaskIndex::WantToCounter;
    rig.bot->ForceStopTask();
    EXPECT_EQ(rig.bot->currentTask, TaskIndex::None);
    EXPECT_TRUE(rig.npc->entered.empty());
}

TEST(BotDelayedChange, DisablingTheAiDropsThePendingMark) {
    Rig rig;
    rig.bot->StartDelayedChange(StateID::ATTACK_COMBO_1_STATE, 0.1f);
    rig.bot->SetEnabled(false);
    EXPECT_FALSE(rig.bot->isChangingState);
    // Switched on again before stepping past frame 5: the change must have been dropped, not
    // paused and resumed with the AI.
    rig.bot->SetEnabled(true);
    rig.Step(10);
    EXPECT_TRUE(rig.npc->entered.empty());
}

// The three operations differ in what they do to the fighter. EndCurrentTask clears the task and
// returns to idle, CompleteTask clears it and leaves the state alone, and ForceChangeTask sets a
// new task and returns to idle.
TEST(BotTaskOps, EndCompleteAndForceChange) {
    Rig rig;
    rig.npc->ChangeState(StateID::CHARGE_KI_STATE);
    rig.bot->currentTask = TaskIndex::WantToChargeEnergy;
    rig.bot->EndCurrentTask();
    EXPECT_EQ(rig.bot->currentTask, TaskIndex::None);
    EXPECT_EQ(rig.npc->LastEntered(), StateID::IDLE_STATE);

    rig.npc->ChangeState(StateID::ULTIMATE_KI_SKILL_STATE);
    rig.bot->currentTask = TaskIndex::WantToUltimateMove;
    rig.bot->CompleteTask();
    EXPECT_EQ(rig.bot->currentTask, TaskIndex::None);
    EXPECT_EQ(rig.npc->currentStateID(), StateID::ULTIMATE_KI_SKILL_STATE);

    // The fighter is still in the ultimate skill state left by CompleteTask, so the idle state
    // checked below can only come from this call.
    rig.bot->ForceChangeTask(TaskIndex::WantToSpecialMove);
    EXPECT_EQ(rig.bot->currentTask, TaskIndex::WantToSpecialMove);
    EXPECT_EQ(rig.npc->currentStateID(), StateID::IDLE_STATE);
}

TEST(BotTaskOps, OpponentDistanceIsThreeDimensional) {
    Rig rig;
    rig.npc->transform().SetPosition({1.0f, 1.0f, 1.0f});
    rig.player->transform().SetPosition({4.0f, 5.0f, 13.0f});
    // The offsets are 3, 4 and 12, giving the square root of 9 + 16 + 144 = 13. Leaving out z
    // would give 5.
    EXPECT_FLOAT_EQ(rig.bot->GetOpDistance(), 13.0f);
    rig.npc->opponent = nullptr;
    // With no opponent the distance is infinite, so a test for being within some finite range
    // fails without a separate null check.
    EXPECT_EQ(rig.bot->GetOpDistance(), std::numeric_limits<float>::infinity());
}

// The last argument turns parse exceptions off: a missing or malformed file yields a discarded
// JSON value instead of a throw, so the caller has to check what it got.
nlohmann::json ReadFixture(const std::string& name) {
    std::ifstream in(std::string(AURADUEL_TEST_FIXTURES) + "/ai/" + name);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(BotInitData, TakesTheLevelsRecordAndTheTrainingFlag) {
    Rig rig;
    const nlohmann::json settings = ReadFixture("ingame_global_setting.json");
    ASSERT_TRUE(IngameGlobalSetting::I()->ReadJson(settings, "ai/ingame_global_setting.json"));
    rig.bot->settingTable = IngameGlobalSetting::I();  // what the battle hands over
    for (int level = 0; level < kBotLevelCount; ++level) {
        GameManager::I()->enemyAILv = level;
        // The training flag follows the game mode, not the level. Tying the mode to level 4 lets
        // the loop expect both values of the flag.
        GameManager::I()->gameMode = level == 4 ? GameMode::TRANING : GameMode::VERSUS;
        // A stale task is planted on each pass, so the None below proves that InitData cleared it.
        rig.bot->currentTask = TaskIndex::WantToAtk;
        rig.bot->InitData(rig.npc);
        // Expected values come from the raw JSON rather than the loaded table, so a field that
        // ReadJson mixes up is noticed too.
        const auto& expected = settings["botSettingData"][level];
        EXPECT_FLOAT_EQ(rig.bot->botParam.melee_range, expected["melee_range"].get<float>());
        EXPECT_EQ(rig.bot->botParam.melee_rate, expected["melee_rate"].get<int>());
        EXPECT_FLOAT_EQ(rig.bot->botParam.action_delay, expected["action_delay"].get<float>());
        EXPECT_EQ(rig.bot->_isTranningMode, level == 4);
        EXPECT_EQ(rig.bot->currentTask, TaskIndex::None);
        EXPECT_EQ(rig.bot->_parent, rig.npc);
        EXPECT_EQ(rig.bot->_mTrans, &rig.npc->transform());
    }
}

// Everything but the idle rule is passive while a delayed change is pending: no state change,
// no task change, no draw, whatever the rates and alerts say.
TEST(BotPendingChange, EveryRuleButIdleIsPassive) {
    // The combo lambdas hold this by reference, so it must outlive the rule list.
    const AtkStateData step{};
    const std::vector<std::pair<const char*, std::function<void(BOTControl&)>>> rules = {
        {"Move", [](BOTControl& b) { b.MoveStateThinking(); }},
        {"Charge", [](BOTControl& b) { b.ChargeEnergyStateThinking(false); }},
        {"ChargeMax", [](BOTControl& b) { b.ChargeEnergyStateThinking(true); }},
        {"Block", [](BOTControl& b) { b.BlockStateThinking(); }},
        {"ComboHit",
         [&](BOTControl& b) {
             b.AtkComboThinking(StateID::ATTACK_COMBO_1_STATE, step, true, false);
         }},
        {"ComboMiss",
         [&](BOTControl& b) {
             b.AtkComboThinking(StateID::ATTACK_COMBO_1_STATE, step, false, false);
         }},
        {"EndCombo", [](BOTControl& b) { b.EndAtkComboThinking(true); }},
        {"DashAtk", [](BOTControl& b) { b.DashAtkThinging(); }},
        {"EndStrong", [](BOTControl& b) { b.EndAtkStrongThinging(); }},
        {"NormalMove", [](BOTControl& b) { b.NormalMoveThinging(); }},
        {"EndSpecial", [](BOTControl& b) { b.EndSpecialSkillThinking(); }},
        {"EndUltimate", [](BOTControl& b) { b.EndUltimateSkillThinking(); }},
        {"EndPowerUp", [](BOTControl& b) { b.EndPowerUpThinging(); }},
        {"EndTransform", [](BOTControl& b) { b.EndTransformThinging(); }},
    };
    for (const auto& [name, rule] : rules) {
        Rig rig;
        BOTSetting& s = rig.bot->botParam;
        // At rate 100 each roll fires, so a rule that skipped the pending check would act visibly
        // instead of passing by luck.
        s.defend_rate = s.counter_atk_rate = s.block_counter_rate = s.melee_rate = 100;
        s.stop_atk_rate = s.dash_atk_combo_rate = s.dash_atk_strong_rate = 100;
        s.end_combo_with_special_rate = s.normal_skill_stop_rate = 100;
        rig.SetDistance(10.0f);
        rig.bot->Alert(StateID::NORMAL_KI_SKILL_STATE);
        rig.bot->Alert(StateID::ATTACK_COMBO_0_STATE);
        rig.bot->currentTask = TaskIndex::WantToAtk;
        // The mark is set directly and no timer is started. The mark alone must hold the rule
        // back, and a state entry could only come from the rule itself.
        rig.bot->isChangingState = true;
        const engine::Random before = engine::Random::Global();
        rule(*rig.bot);
        EXPECT_TRUE(rig.npc->entered.empty()) << name;
        EXPECT_EQ(rig.bot->currentTask, TaskIndex::WantToAtk) << name;
        // A roll whose result is thrown away would still shift the seeded sequence for everything
        // after it, so drawing counts as acting.
        EXPECT_EQ(Rig::DrawsSince(before), 0) << name;
    }
}

TEST(BotPendingChange, IdleOnlyCountsRestTimeDown) {
    Rig rig;
    rig.bot->botParam.melee_rate = 100;
    rig.SetDistance(10.0f);
    rig.npc->Probe(StateID::IDLE_STATE).onCheck = [&] { rig.bot->IdleStateThinking(); };
    rig.bot->currentTask = TaskIndex::WantToAtk;
    rig.bot->restTime = 0.1f;
    // Due on frame 45, so it is still pending after the first 10 frames and has landed after the
    // 50 in total.
    rig.bot->StartDelayedChange(StateID::BLOCK_STATE, 1.0f);
    rig.Step(10);
    // Ten frames are about 0.22 s, more than the 0.1 s of rest, and the value goes below zero
    // instead of stopping there.
    EXPECT_LT(rig.bot->restTime, 0.0f);
    EXPECT_TRUE(rig.npc->entered.empty());
    EXPECT_EQ(rig.bot->currentTask, TaskIndex::WantToAtk);
    rig.Step(40);
    // The delayed change landed; idle never acted in the meantime.
    ASSERT_EQ(rig.npc->entered.size(), 1u);
    EXPECT_EQ(rig.npc->entered[0].id, StateID::BLOCK_STATE);
}

}  // namespace
}  // namespace ai_test
