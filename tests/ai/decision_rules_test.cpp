// The AI's decision rules, one table per rule: the state the fighter is sent to (with its
// parameter and queued state), the task left behind, and the timers the rule sets. Rates are 0
// or 100 so every row is certain; the roll boundaries are covered in task_model_test.cpp.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai_rig.h"

namespace ai_test {
namespace {

using S = StateID;
using T = TaskIndex;

// The rule tables reveal the limits around these values: reach ends at 50, the strong attack works
// at 120 but not at 200, and the melee defence works at 120 but not at 150. Changing one of the
// three moves many rows into another branch.
constexpr float kFar = 500.0f;     // beyond every range of QuietSetting
constexpr float kStrong = 120.0f;  // inside strong_atk_range and defend_move_range only
constexpr float kMelee = 40.0f;    // inside melee_range

// Turns the log of entered states into one string, so a row can state order, parameter and queued
// state together, as in "PUSH_MOVE_STATE push(STRONG_MOVE) queue=ATTACK_STRONG_STATE;". Every
// entry ends with a semicolon, so an empty log gives "" and two expected logs can simply be
// joined.
std::string Entries(const std::vector<Entered>& list) {
    std::string out;
    for (const Entered& e : list) {
        out += std::string(EnumToString(e.id));
        if (!e.param.empty()) out += " " + e.param;
        if (e.queued != S::NULL_STATE) out += " queue=" + std::string(EnumToString(e.queued));
        out += ";";
    }
    return out;
}

// --- IdleStateThinking ---------------------------------------------------------------------------

struct IdleCase {
    // Set before the rule runs and expected unchanged after it; the idle rule starts the state for
    // a task but does not end the task.
    T task;
    float d;
    S blocked;  // a state whose admission test says no (NULL_STATE: none)
    // The whole log in the form Entries gives, so an extra state change fails the row just as a
    // missing one does.
    std::string expected;
};

// One call of the rule for each row. A melee task out of its range turns into an approach, and a
// skill or power-up whose state refuses admission turns into charging. Transform is the exception:
// its row blocks the state and still expects it to be entered.
TEST(IdleRule, CarriesOutTheTaskOrApproachesOrCharges) {
    const std::vector<IdleCase> cases = {
        {T::WantToAtk, kMelee, S::NULL_STATE, "ATTACK_COMBO_0_STATE;"},
        {T::WantToAtk, 50.0f, S::NULL_STATE, "MOVE_STATE;"},  // reach is strict
        {T::WantToStrongAtk, kStrong, S::NULL_STATE,
         "PUSH_MOVE_STATE push(STRONG_MOVE) queue=ATTACK_STRONG_STATE;"},
        {T::WantToStrongAtk, 200.0f, S::NULL_STATE, "MOVE_STATE;"},
        {T::WantToCounter, kMelee, S::NULL_STATE, "COUNTER_STATE;"},
        {T::WantToCounter, kStrong, S::NULL_STATE, "MOVE_STATE;"},
        {T::WantToUltimateMove, kFar, S::NULL_STATE, "ULTIMATE_KI_SKILL_STATE;"},
        {T::WantToUltimateMove, kFar, S::ULTIMATE_KI_SKILL_STATE, "CHARGE_KI_STATE;"},
        {T::WantToSpecialMove, kFar, S::NULL_STATE, "SPECIAL_KI_SKILL_STATE;"},
        {T::WantToSpecialMove, kFar, S::SPECIAL_KI_SKILL_STATE, "CHARGE_KI_STATE;"},
        {T::WantToTransform, kFar, S::TRANSFORM_STATE, "TRANSFORM_STATE;"},  // no test here
        {T::WantToPowerUp, kFar, S::NULL_STATE, "POWER_UP_STATE;"},
        {T::WantToPowerUp, kFar, S::POWER_UP_STATE, "CHARGE_KI_STATE;"},
        {T::WantToChargeEnergy, kMelee, S::NULL_STATE, "CHARGE_KI_STATE;"},
        {T::WantToNormalMove, kFar, S::NULL_STATE, "NORMAL_KI_SKILL_STATE;"},
        {T::WantToNormalMove, kFar, S::NORMAL_KI_SKILL_STATE, "CHARGE_KI_STATE;"},
    };
    // A new rig for each row keeps the log, the task and a refused admission from leaking into the
    // next one.
    for (const IdleCase& c : cases) {
        Rig rig;
        rig.SetDistance(c.d);
        if (c.blocked != S::NULL_STATE) rig.npc->Probe(c.blocked).can = false;
        rig.bot->currentTask = c.task;
        // A copy of the global generator taken before the call; DrawsSince compares against it to
        // tell how many numbers the rule used.
        const engine::Random before = engine::Random::Global();
        rig.bot->IdleStateThinking();
        const std::string what = std::string(EnumToString(c.task)) + " at " + std::to_string(c.d);
        EXPECT_EQ(Entries(rig.npc->entered), c.expected) << what;
        EXPECT_EQ(rig.bot->currentTask, c.task) << what;  // the task stays until its state ends
        // With a task already set the rule must not roll. An extra draw would shift every later
        // roll of a seeded battle.
        EXPECT_EQ(Rig::DrawsSince(before), 0) << what;
    }
}

// Choosing and acting are split over two decisions: the first only stores the task, the second
// sees it and enters the state.
TEST(IdleRule, WithoutATaskPicksOneAndActsOnItNextFrame) {
    Rig rig;
    rig.bot->botParam.melee_rate = 100;
    rig.bot->botParam.atk_combo_rate = 100;
    rig.SetDistance(kMelee);
    // The rig runs no rule by itself here. This hook calls the idle rule whenever the idle state
    // is checked, so each Step makes one decision as long as the fighter stays in idle.
    rig.npc->Probe(S::IDLE_STATE).onCheck = [&] { rig.bot->IdleStateThinking(); };
    rig.Step(1);
    EXPECT_EQ(rig.bot->currentTask, T::WantToAtk);
    EXPECT_TRUE(rig.npc->entered.empty());
    rig.Step(1);
    EXPECT_EQ(Entries(rig.npc->entered), "ATTACK_COMBO_0_STATE;");
}

// Uses steps rather than direct calls because the rest time is counted down by the frame time of
// each decision.
TEST(IdleRule, RestTimeDelaysTheActionByWholeFrames) {
    // 0.05 s at 1/45 s a frame: three decisions count it down, the fourth acts.
    Rig rig;
    rig.SetDistance(kMelee);
    rig.bot->currentTask = T::WantToAtk;
    rig.bot->restTime = 0.05f;
    rig.npc->Probe(S::IDLE_STATE).onCheck = [&] { rig.bot->IdleStateThinking(); };
    rig.Step(3);
    EXPECT_TRUE(rig.npc->entered.empty());
    // Three frames take 3/45 = 0.067 s from 0.05 s, which leaves about -0.017. Zero or below both
    // count as rested.
    EXPECT_LE(rig.bot->restTime, 0.0f);
    rig.Step(1);
    EXPECT_EQ(Entries(rig.npc->entered), "ATTACK_COMBO_0_STATE;");
}

// The distance and task would start a combo at once, so the win state shows that the opponent's
// death is tested before the task.
TEST(IdleRule, OpponentDeadMeansWinWhateverTheTask) {
    Rig rig;
    rig.SetDistance(kMelee);
    rig.bot->currentTask = T::WantToAtk;
    rig.player->_isDead = true;
    rig.bot->IdleStateThinking();
    EXPECT_EQ(Entries(rig.npc->entered), "WIN_STATE;");
}

// Everything here invites action: high rates, no KI, both near and far distances, and at last a
// dead opponent. Training mode has to come before all of it, including the win state and the
// rolls.
TEST(IdleRule, TrainingNeverStartsAnything) {
    Rig rig;
    BOTSetting& s = rig.bot->botParam;
    s.melee_rate = s.atk_combo_rate = s.normal_skill_rate = s.powerup_rate = 100;
    rig.bot->_isTranningMode = true;
    // Without training mode, KI below 20 out of reach leads to charging with no roll needed, so
    // this covers a path that rates of 0 would not silence.
    rig.npc->SetKI(0.0f);
    rig.npc->Probe(S::IDLE_STATE).onCheck = [&] { rig.bot->IdleStateThinking(); };
    const engine::Random before = engine::Random::Global();
    for (float d : {kMelee, kFar}) {
        rig.SetDistance(d);
        rig.Step(90);
    }
    rig.player->_isDead = true;
    rig.Step(5);
    EXPECT_TRUE(rig.npc->entered.empty());
    EXPECT_EQ(rig.bot->currentTask, T::None);
    EXPECT_EQ(Rig::DrawsSince(before), 0);
}

// --- GetNewTask and ChooseMeleeTask --------------------------------------------------------------

struct NewTaskCase {
    const char* name;
    // Changes the rig's setting for this row; rates it does not touch stay as the rig set them.
    std::function<void(BOTSetting&)> rates;
    float ki;
    float d;
    // Power levels of the computer fighter and its opponent. Transforming needs the own level to
    // be equal or lower: 2 against 2 and 1 against 3 pass, 3 against 2 does not.
    int ownLv, opLv;
    // The state that refuses admission. It stops a transform anywhere but a power-up only in
    // reach, because out of reach a second power-up test skips the admission.
    S blocked;
    T expected;
};

// The order of the tests is the priority: transform, power-up, charge, power-up at range, melee,
// ki blast, ultimate, special. Rows with two rates at 100 pin neighbours in that order. A distance
// of exactly 50 counts as reach here, while the idle rule still walks closer at 50 before it
// starts a combo.
TEST(NewTask, FirstSucceedingTestWins) {
    const std::vector<NewTaskCase> cases = {
        {"transform when level", [](BOTSetting& s) { s.transorm_rate = 100; }, 50, kMelee, 2, 2,
         S::NULL_STATE, T::WantToTransform},
        {"transform when weaker", [](BOTSetting& s) { s.transorm_rate = 100; }, 50, kMelee, 1, 3,
         S::NULL_STATE, T::WantToTransform},
        {"no transform when stronger", [](BOTSetting& s) { s.transorm_rate = 100; }, 50, kMelee, 3,
         2, S::NULL_STATE, T::None},
        {"no transform when unable", [](BOTSetting& s) { s.transorm_rate = 100; }, 50, kMelee, 2, 2,
         S::TRANSFORM_STATE, T::None},
        {"transform before power-up", [](BOTSetting& s) { s.transorm_rate = s.powerup_rate = 100; },
         50, kMelee, 2, 2, S::NULL_STATE, T::WantToTransform},
        {"power-up when able", [](BOTSetting& s) { s.powerup_rate = 100; }, 50, kMelee, 3, 2,
         S::NULL_STATE, T::WantToPowerUp},
        {"power-up at range without admission", [](BOTSetting& s) { s.powerup_rate = 100; }, 80,
         kFar, 2, 2, S::POWER_UP_STATE, T::WantToPowerUp},
        {"no power-up in reach when unable", [](BOTSetting& s) { s.powerup_rate = 100; }, 80,
         kMelee, 2, 2, S::POWER_UP_STATE, T::None},
        {"KI below 20 at range charges", [](BOTSetting&) {}, 19.9f, kFar, 2, 2, S::NULL_STATE,
         T::WantToChargeEnergy},
        {"low KI charges before melee", [](BOTSetting& s) { s.melee_rate = 100; }, 10, kFar, 2, 2,
         S::NULL_STATE, T::WantToChargeEnergy},
        {"low KI in reach does not charge", [](BOTSetting&) {}, 0, kMelee, 2, 2, S::NULL_STATE,
         T::None},
        {"exactly melee range is reach", [](BOTSetting&) {}, 0, 50.0f, 2, 2, S::NULL_STATE,
         T::None},
        {"KI 20 needs the charge roll", [](BOTSetting&) {}, 20, kFar, 2, 2, S::NULL_STATE, T::None},
        {"KI below 70 charges by rate", [](BOTSetting& s) { s.charge_rate = 100; }, 69.9f, kFar, 2,
         2, S::NULL_STATE, T::WantToChargeEnergy},
        {"KI 70 does not charge", [](BOTSetting& s) { s.charge_rate = 100; }, 70, kFar, 2, 2,
         S::NULL_STATE, T::None},
        {"melee strong share", [](BOTSetting& s) { s.melee_rate = s.atk_strong_rate = 100; }, 80,
         kMelee, 2, 2, S::NULL_STATE, T::WantToStrongAtk},
        {"melee at range", [](BOTSetting& s) { s.melee_rate = s.atk_combo_rate = 100; }, 80, kFar,
         2, 2, S::NULL_STATE, T::WantToAtk},
        {"melee before ki blast", [](BOTSetting& s) { s.melee_rate = s.normal_skill_rate = 100; },
         80, kFar, 2, 2, S::NULL_STATE, T::WantToCounter},
        {"ki blast at range", [](BOTSetting& s) { s.normal_skill_rate = 100; }, 80, kFar, 2, 2,
         S::NULL_STATE, T::WantToNormalMove},
        {"ki blast before ultimate",
         [](BOTSetting& s) { s.normal_skill_rate = s.ultimate_skill_rate = 100; }, 80, kFar, 2, 2,
         S::NULL_STATE, T::WantToNormalMove},
        {"ultimate at range", [](BOTSetting& s) { s.ultimate_skill_rate = 100; }, 80, kFar, 2, 2,
         S::NULL_STATE, T::WantToUltimateMove},
        {"ultimate before special",
         [](BOTSetting& s) { s.ultimate_skill_rate = s.special_skill_rate = 100; }, 80, kFar, 2, 2,
         S::NULL_STATE, T::WantToUltimateMove},
        {"special at range", [](BOTSetting& s) { s.special_skill_rate = 100; }, 80, kFar, 2, 2,
         S::NULL_STATE, T::WantToSpecialMove},
        {"no skills in reach",
         [](BOTSetting& s) {
             // All three skill rates are certain and KI is ample, so only the distance can explain
             // the missing task: skills are picked out of reach only.
             s.normal_skill_rate = s.ultimate_skill_rate = s.special_skill_rate = 100;
         },
         80, kMelee, 2, 2, S::NULL_STATE, T::None},
    };
    for (const NewTaskCase& c : cases) {
        Rig rig;
        c.rates(rig.bot->botParam);
        // Nonzero so that the rest time shows which tasks copy it. With 0 the melee and other rows
        // would look alike.
        rig.bot->botParam.action_delay = 0.3f;
        rig.npc->SetKI(c.ki);
        rig.npc->levelPowerInfo = Rig::Info(c.ownLv);
        rig.player->levelPowerInfo = Rig::Info(c.opLv);
        if (c.blocked != S::NULL_STATE) rig.npc->Probe(c.blocked).can = false;
        rig.SetDistance(c.d);
        // Called directly rather than through the idle rule, so the row sees the choice alone and
        // not the state that would follow from it.
        rig.bot->GetNewTask();
        EXPECT_EQ(rig.bot->currentTask, c.expected) << c.name;
        // The action delay becomes rest time for the three melee tasks only; charging, skills,
        // power-up and transform start without a rest.
        const bool melee = c.expected == T::WantToAtk || c.expected == T::WantToStrongAtk ||
                           c.expected == T::WantToCounter;
        EXPECT_FLOAT_EQ(rig.bot->restTime, melee ? 0.3f : 0.0f) << c.name;
        // Picking a task must not change the state; that is left to the idle rule's next decision.
        EXPECT_TRUE(rig.npc->entered.empty()) << c.name;
    }
}

TEST(NewTask, EveryTestDrawsItsOwnRoll) {
    // At range with KI 50 and nothing firing: transform, power-up, charge, power-up again,
    // melee, ki blast, ultimate, special.
    Rig rig;
    // KI 50 lies between the 20 below which charging is forced and the 70 from which the charge
    // rate no longer counts, so the charge test really rolls. The far distance opens the skill
    // tests behind it.
    rig.npc->SetKI(50.0f);
    rig.SetDistance(kFar);
    const engine::Random before = engine::Random::Global();
    rig.bot->GetNewTask();
    EXPECT_EQ(rig.bot->currentTask, T::None);
    // The count protects seeded replays as well as the rates: sharing one roll between two tests,
    // or skipping one, would change the outcome of every later draw.
    EXPECT_EQ(Rig::DrawsSince(before), 8);
}

// The draw is compared strictly, first with the strong share and then with the sum of both shares;
// what is left goes to the counter. For r = 40, a = 20: strong 41 gives the strong attack, 20 + 21
// = 41 a combo, and 20 + 20 = 40 the counter.
TEST(NewTask, ChooseMeleeSplitsOneDrawByShares) {
    // With the coming draw r split as r = a + b between the two shares (a varied so both
    // boundaries are met): strong = r + 1 gives a strong attack, strong = a with combo = b + 1 a
    // combo, strong = a with combo = b the counter remainder.
    engine::Random::Global().Seed(21);
    // The rig is shared across the rounds on purpose: the generator runs on, so each pass meets a
    // new draw, and the shares are set again before each call.
    Rig rig;
    for (int round = 0; round < 60; ++round) {
        for (const T expected : {T::WantToStrongAtk, T::WantToAtk, T::WantToCounter}) {
            // Looks at the next draw without using it up. If this advanced the generator, the
            // shares below would be fitted to a different number from the one the rule gets.
            const int r = Rig::PeekRoll();
            // Rounds cycle through a = r, a = 0 and a half split. For r = 40 the pairs are 40 and
            // 0, 0 and 40, 20 and 20, so each share is also tested when the other one is empty.
            const int a = round % 3 == 0 ? r : (round % 3 == 1 ? 0 : r / 2);
            const int b = r - a;
            BOTSetting& p = rig.bot->botParam;
            if (expected == T::WantToStrongAtk) {
                p.atk_strong_rate = r + 1;
                // The strong share is tested first, so the combo share must not matter here;
                // alternating 0 and 50 checks that.
                p.atk_combo_rate = round % 2 == 0 ? 0 : 50;
            } else {
                p.atk_strong_rate = a;
                p.atk_combo_rate = expected == T::WantToAtk ? b + 1 : b;
            }
            const engine::Random before = engine::Random::Global();
            EXPECT_EQ(rig.bot->ChooseMeleeTask(), expected) << "r=" << r << " a=" << a;
            EXPECT_EQ(Rig::DrawsSince(before), 1);
        }
    }
}

// --- The skill-alert reaction, through the move and charge rules -------------------------------

struct AlertCase {
    const char* name;
    // States the opponent enters one after another before the rule runs. Entering them raises the
    // alerts, so several can be pending together, and their order here differs from the order in
    // which the rule handles them in some rows.
    std::vector<S> playerStates;
    std::function<void(BOTSetting&)> rates;
    S blocked;
    std::string expected;  // "" when the calling rule goes on
    // Expected block length: 1.5 s against a ki blast, 3.5 s against an ultimate or special, and 0
    // when no block was started.
    float blockTime;
    // Starts as WantToAtk. A block leaves it alone, while an answer with a skill replaces it, so
    // the idle state entered next carries out the new task.
    T task;
};

// A ki blast can only be blocked, whereas an ultimate or special can also be answered with the
// same kind of skill if its state admits the fighter. A reaction that fails does not use up the
// others: with a blast and an ultimate pending, the ultimate is still answered.
TEST(SkillAlert, BlocksOrAnswersWithItsOwnSkill) {
    const std::vector<AlertCase> cases = {
        {"blast blocked",
         {S::NORMAL_KI_SKILL_STATE},
         [](BOTSetting& s) { s.defend_rate = 100; },
         S::NULL_STATE,
         "BLOCK_STATE;",
         1.5f,
         T::WantToAtk},
        {"blast not blocked",
         {S::NORMAL_KI_SKILL_STATE},
         [](BOTSetting& s) { s.counter_ultimate_skill_rate = s.counter_special_skill_rate = 100; },
         S::NULL_STATE,
         "",
         0.0f,
         T::WantToAtk},
        {"ultimate blocked",
         {S::ULTIMATE_KI_SKILL_STATE},
         [](BOTSetting& s) { s.defend_rate = 100; },
         S::NULL_STATE,
         "BLOCK_STATE;",
         3.5f,
         T::WantToAtk},
        {"ultimate answered",
         {S::ULTIMATE_KI_SKILL_STATE},
         [](BOTSetting& s) { s.counter_ultimate_skill_rate = 100; },
         S::NULL_STATE,
         "IDLE_STATE;",
         0.0f,
         T::WantToUltimateMove},
        {"ultimate unaffordable",
         {S::ULTIMATE_KI_SKILL_STATE},
         [](BOTSetting& s) { s.counter_ultimate_skill_rate = 100; },
         S::ULTIMATE_KI_SKILL_STATE,
         "",
         0.0f,
         T::WantToAtk},
        {"special blocked",
         {S::SPECIAL_KI_SKILL_STATE},
         [](BOTSetting& s) { s.defend_rate = 100; },
         S::NULL_STATE,
         "BLOCK_STATE;",
         3.5f,
         T::WantToAtk},
        {"special answered",
         {S::SPECIAL_KI_SKILL_STATE},
         [](BOTSetting& s) { s.counter_special_skill_rate = 100; },
         S::NULL_STATE,
         "IDLE_STATE;",
         0.0f,
         T::WantToSpecialMove},
        {"special unaffordable",
         {S::SPECIAL_KI_SKILL_STATE},
         [](BOTSetting& s) { s.counter_special_skill_rate = 100; },
         S::SPECIAL_KI_SKILL_STATE,
         "",
         0.0f,
         T::WantToAtk},
        {"blast then ultimate",
         {S::NORMAL_KI_SKILL_STATE, S::ULTIMATE_KI_SKILL_STATE},
         [](BOTSetting& s) { s.counter_ultimate_skill_rate = 100; },
         S::NULL_STATE,
         "IDLE_STATE;",
         0.0f,
         T::WantToUltimateMove},
        {"ultimate before special",
         {S::SPECIAL_KI_SKILL_STATE, S::ULTIMATE_KI_SKILL_STATE},
         [](BOTSetting& s) { s.counter_ultimate_skill_rate = s.counter_special_skill_rate = 100; },
         S::NULL_STATE,
         "IDLE_STATE;",
         0.0f,
         T::WantToUltimateMove},
        {"melee alerts are not skill alerts",
         {S::ATTACK_COMBO_0_STATE, S::ATTACK_STRONG_STATE, S::COUNTER_STATE},
         [](BOTSetting& s) { s.defend_rate = 100; },
         S::NULL_STATE,
         "",
         0.0f,
         T::WantToAtk},
    };
    // Both rules share this reaction, so the same rows must hold for each. A difference between
    // the two runs means one of them no longer calls it in the same way or at the same point.
    for (bool charging : {false, true}) {
        for (const AlertCase& c : cases) {
            Rig rig;
            c.rates(rig.bot->botParam);
            if (c.blocked != S::NULL_STATE) rig.npc->Probe(c.blocked).can = false;
            // Far enough that neither rule has a range branch of its own to take, so an empty log
            // really means that the reaction declined.
            rig.SetDistance(kFar);
            rig.bot->currentTask = T::WantToAtk;
            for (S s : c.playerStates) rig.player->ChangeState(s);
            if (charging) {
                // The argument false says that KI is not full; with true the rule would leave for
                // idle before looking at an alert.
                rig.bot->ChargeEnergyStateThinking(false);
            } else {
                rig.bot->MoveStateThinking();
            }
            const std::string what = std::string(c.name) + (charging ? " (charge)" : " (move)");
            EXPECT_EQ(Entries(rig.npc->entered), c.expected) << what;
            EXPECT_FLOAT_EQ(rig.bot->blockTime, c.blockTime) << what;
            EXPECT_EQ(rig.bot->currentTask, c.task) << what;
        }
    }
}

// --- MoveStateThinking ---------------------------------------------------------------------------

struct MoveCase {
    T task;
    float d;
    // Goes into the setting. When positive, a fighter that arrives in range goes to idle first and
    // rests this long instead of attacking straight from the move.
    float actionDelay;
    std::string expected;
    // Stays 0 where no attack is due, even with a delay of 0.3 as in the row without a task: only
    // an attack that is kept for later takes the rest.
    float restTime;
    T taskAfter;
};

// Within reach the move always ends: combo and counter tasks attack or rest, other tasks are
// dropped. Between reach and the strong range only a strong task stops. Otherwise the log stays
// empty and the fighter keeps steering.
TEST(MoveRule, StopsInReachRestsOrAttacks) {
    const std::vector<MoveCase> cases = {
        {T::WantToCounter, kMelee, 0.0f, "COUNTER_STATE;", 0.0f, T::WantToCounter},
        {T::WantToCounter, kMelee, 0.3f, "IDLE_STATE;", 0.3f, T::WantToCounter},
        {T::WantToAtk, kMelee, 0.0f, "ATTACK_COMBO_0_STATE;", 0.0f, T::WantToAtk},
        {T::WantToAtk, kMelee, 0.3f, "IDLE_STATE;", 0.3f, T::WantToAtk},
        // A strong attack whose target came too close: the reach branch ends the task.
        {T::WantToStrongAtk, kMelee, 0.0f, "IDLE_STATE;", 0.0f, T::None},
        {T::WantToNormalMove, kMelee, 0.0f, "IDLE_STATE;", 0.0f, T::None},
        {T::None, kMelee, 0.3f, "IDLE_STATE;", 0.0f, T::None},
        {T::WantToStrongAtk, kStrong, 0.0f,
         "PUSH_MOVE_STATE push(STRONG_MOVE) queue=ATTACK_STRONG_STATE;", 0.0f, T::WantToStrongAtk},
        {T::WantToStrongAtk, kStrong, 0.3f, "IDLE_STATE;", 0.3f, T::WantToStrongAtk},
        {T::WantToAtk, kStrong, 0.0f, "", 0.0f, T::WantToAtk},
        {T::WantToStrongAtk, 200.0f, 0.0f, "", 0.0f, T::WantToStrongAtk},
    };
    for (const MoveCase& c : cases) {
        Rig rig;
        rig.bot->botParam.action_delay = c.actionDelay;
        rig.SetDistance(c.d);
        rig.bot->currentTask = c.task;
        // A direction the rule would not produce itself, so both the steering and the reset to
        // zero below prove that the rule wrote it.
        rig.bot->moveDirection = {9.0f, 9.0f};
        rig.bot->MoveStateThinking();
        const std::string what = std::string(EnumToString(c.task)) + " at " + std::to_string(c.d) +
                                 " delay " + std::to_string(c.actionDelay);
        EXPECT_EQ(Entries(rig.npc->entered), c.expected) << what;
        EXPECT_FLOAT_EQ(rig.bot->restTime, c.restTime) << what;
        EXPECT_EQ(rig.bot->currentTask, c.taskAfter) << what;
        if (c.expected.empty()) {
            EXPECT_FLOAT_EQ(rig.bot->moveDirection.x, 1.0f) << what;  // steering on
        } else {
            // Every way out of the move has to clear the direction, or the old steering value
            // would outlast the move state.
            EXPECT_FLOAT_EQ(rig.bot->moveDirection.x, 0.0f) << what;
            EXPECT_FLOAT_EQ(rig.bot->moveDirection.y, 0.0f) << what;
        }
    }
}

TEST(MoveRule, SteersTowardsTheOpponentInThePlane) {
    Rig rig;
    rig.bot->currentTask = T::WantToAtk;
    // Neither fighter stands at the origin, so steering by absolute position instead of by the
    // difference would fail.
    rig.npc->transform().SetPosition({10.0f, 20.0f, 0.0f});
    rig.player->transform().SetPosition({10.0f - 300.0f, 20.0f + 400.0f, 0.0f});
    rig.bot->MoveStateThinking();
    EXPECT_TRUE(rig.npc->entered.empty());
    // The offset is (-300, 400) with length 500, which normalizes to (-0.6, 0.8). That length is
    // also beyond every range, so the rule steers rather than stops.
    EXPECT_NEAR(rig.bot->moveDirection.x, -0.6f, 1e-5);
    EXPECT_NEAR(rig.bot->moveDirection.y, 0.8f, 1e-5);
}

// A positive action delay makes the fighter stop in reach, rest, then attack from idle.
TEST(MoveRule, ActionDelayRestsInIdleThenAttacks) {
    // Joins the move and idle rules as in a battle: the first stores the rest time and keeps the
    // task, the second counts the time down and then acts on that task.
    Rig rig;
    rig.bot->botParam.action_delay = 0.1f;
    rig.bot->currentTask = T::WantToAtk;
    rig.SetDistance(kMelee);
    rig.npc->Probe(S::IDLE_STATE).onCheck = [&] { rig.bot->IdleStateThinking(); };
    rig.npc->Probe(S::MOVE_STATE).onCheck = [&] { rig.bot->MoveStateThinking(); };
    rig.npc->ChangeState(S::MOVE_STATE);
    // Entering the move state by hand was logged too; clearing leaves only the changes made by the
    // rules.
    rig.npc->entered.clear();
    rig.Step(1);
    EXPECT_EQ(Entries(rig.npc->entered), "IDLE_STATE;");
    rig.Step(5);  // 0.1 s of rest: five decisions count it down
    EXPECT_EQ(Entries(rig.npc->entered), "IDLE_STATE;");
    // After five idle decisions 0.1 - 5/45 is about -0.011, so the sixth is the first one free to
    // attack.
    rig.Step(1);
    EXPECT_EQ(Entries(rig.npc->entered), "IDLE_STATE;ATTACK_COMBO_0_STATE;");
}

// --- ChargeEnergyStateThinking -------------------------------------------------------------------

struct ChargeCase {
    const char* name;
    std::vector<S> playerStates;
    std::function<void(BOTSetting&)> rates;
    float d;
    std::string expected;
    // 1.0 s for a blocked combo and 1.5 s for a blocked ki blast; 0 where the rule did not block.
    float blockTime;
    T task;
};

// Alerts are handled in the order combo, strong, counter, and a failed roll passes on to the plain
// melee roll. The row at 150 sets the melee rate to 100 and still expects nothing, so that roll
// needs the defence range too. Skill alerts have no such limit.
TEST(ChargeRule, ReactsToMeleeAlertsInDefenceRange) {
    const std::vector<ChargeCase> cases = {
        {"combo blocked",
         {S::ATTACK_COMBO_2_STATE},
         [](BOTSetting& s) { s.counter_atk_rate = 100; },
         kStrong,
         "BLOCK_STATE;",
         1.0f,
         T::WantToChargeEnergy},
        {"combo out of range",
         {S::ATTACK_COMBO_2_STATE},
         [](BOTSetting& s) { s.counter_atk_rate = s.melee_rate = 100; },
         150.0f,
         "",
         0.0f,
         T::WantToChargeEnergy},
        {"strong answered with combo",
         {S::ATTACK_STRONG_STATE},
         [](BOTSetting& s) { s.counter_strong_atk_rate = 100; },
         kStrong,
         "IDLE_STATE;",
         0.0f,
         T::WantToAtk},
        {"counter answered with strong",
         {S::COUNTER_STATE},
         [](BOTSetting& s) { s.counter_counter_rate = 100; },
         kStrong,
         "IDLE_STATE;",
         0.0f,
         T::WantToStrongAtk},
        {"combo alert before strong alert",
         {S::ATTACK_STRONG_STATE, S::ATTACK_COMBO_0_STATE},
         [](BOTSetting& s) { s.counter_atk_rate = s.counter_strong_atk_rate = 100; },
         kStrong,
         "BLOCK_STATE;",
         1.0f,
         T::WantToChargeEnergy},
        {"failed combo roll falls through to melee",
         {S::ATTACK_COMBO_0_STATE},
         [](BOTSetting& s) { s.melee_rate = s.atk_strong_rate = 100; },
         kStrong,
         "IDLE_STATE;",
         0.0f,
         T::WantToStrongAtk},
        {"melee without alerts",
         {},
         [](BOTSetting& s) { s.melee_rate = s.atk_combo_rate = 100; },
         kMelee,
         "IDLE_STATE;",
         0.0f,
         T::WantToAtk},
        {"nothing fires",
         {S::ATTACK_COMBO_0_STATE, S::ATTACK_STRONG_STATE, S::COUNTER_STATE},
         [](BOTSetting&) {},
         kMelee,
         "",
         0.0f,
         T::WantToChargeEnergy},
        {"skill alert at any range",
         {S::NORMAL_KI_SKILL_STATE},
         [](BOTSetting& s) { s.defend_rate = 100; },
         kFar,
         "BLOCK_STATE;",
         1.5f,
         T::WantToChargeEnergy},
    };
    for (const ChargeCase& c : cases) {
        Rig rig;
        c.rates(rig.bot->botParam);
        // Large enough to show up in the rest time if a switch to melee took it over. Unlike a
        // task from GetNewTask, one chosen while charging is acted on without a rest.
        rig.bot->botParam.action_delay = 0.5f;
        rig.SetDistance(c.d);
        rig.bot->currentTask = T::WantToChargeEnergy;
        for (S s : c.playerStates) rig.player->ChangeState(s);
        rig.bot->ChargeEnergyStateThinking(false);
        EXPECT_EQ(Entries(rig.npc->entered), c.expected) << c.name;
        EXPECT_FLOAT_EQ(rig.bot->blockTime, c.blockTime) << c.name;
        EXPECT_EQ(rig.bot->currentTask, c.task) << c.name;
        EXPECT_FLOAT_EQ(rig.bot->restTime, 0.0f) << c.name;  // no rest when switching
    }
}

// Full KI is tested first: a pending ultimate, a certain block and a certain melee switch are all
// ignored, and no roll is made. The task is cleared even though it is not the charging one.
TEST(ChargeRule, FullKiEndsTheTaskBeforeAnything) {
    Rig rig;
    rig.bot->botParam.defend_rate = 100;
    rig.bot->botParam.melee_rate = 100;
    rig.SetDistance(kMelee);
    rig.bot->currentTask = T::WantToUltimateMove;
    rig.player->ChangeState(S::ULTIMATE_KI_SKILL_STATE);
    const engine::Random before = engine::Random::Global();
    rig.bot->ChargeEnergyStateThinking(true);
    EXPECT_EQ(Entries(rig.npc->entered), "IDLE_STATE;");
    EXPECT_EQ(rig.bot->currentTask, T::None);
    EXPECT_EQ(Rig::DrawsSince(before), 0);
}

// --- BlockStateThinking --------------------------------------------------------------------------

TEST(BlockRule, RefreshesOnComboHitsAndCountersInReach) {
    // The block time starts at 3.5 s in each row, and a combo alert sets it to 0.4 s. The refresh
    // therefore replaces the time left, even when that makes it shorter, and does not add to it.
    struct Case {
        const char* name;
        bool comboAlert;
        float d;
        int counterRate;
        float blockTime;
        std::string expected;
        T task;
    };
    // The refresh and the counter are independent, and one row expects both. The counter needs a
    // distance strictly below 50, so the row at exactly 50 only refreshes.
    const std::vector<Case> cases = {
        {"combo hit refreshes", true, kMelee, 0, 0.4f, "", T::WantToSpecialMove},
        {"other hit keeps the time", false, kMelee, 0, 3.5f, "", T::WantToSpecialMove},
        {"counter in reach", false, kMelee, 100, 3.5f, "IDLE_STATE;", T::WantToAtk},
        {"refresh and counter", true, kMelee, 100, 0.4f, "IDLE_STATE;", T::WantToAtk},
        {"no counter at reach edge", true, 50.0f, 100, 0.4f, "", T::WantToSpecialMove},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.bot->botParam.block_counter_rate = c.counterRate;
        rig.bot->blockTime = 3.5f;
        rig.bot->currentTask = T::WantToSpecialMove;
        rig.SetDistance(c.d);
        // Entering a combo state raises the combo alert on the computer fighter, which is how the
        // rule tells a combo hit from another one.
        if (c.comboAlert) rig.player->ChangeState(S::ATTACK_COMBO_3_STATE);
        rig.bot->BlockStateThinking();
        EXPECT_FLOAT_EQ(rig.bot->blockTime, c.blockTime) << c.name;
        EXPECT_EQ(Entries(rig.npc->entered), c.expected) << c.name;
        EXPECT_EQ(rig.bot->currentTask, c.task) << c.name;
    }
}

// --- AtkComboThinking ----------------------------------------------------------------------------

TEST(ComboRule, ChainsOnAHitBreaksOnABlockStopsOrRetriesOnAMiss) {
    // Results are judged in the order hit, block, miss. A hit moves on to the next step, a block
    // can only be broken with a strong attack or end the chain, and a miss either stops or tries
    // again a little later.
    struct Case {
        const char* name;
        bool isHitOp, isHitBlock;
        AtkStateData step;
        std::function<void(BOTSetting&)> rates;
        std::string atOnce;     // entered by the rule itself
        std::string afterward;  // entered within the next 0.2 s as well
        T task;
    };
    AtkStateData plain;
    AtkStateData dash;
    dash.needDash = true;
    dash.dashDirection = Direction::UP;
    dash.dashTime = 0.3f;
    AtkStateData push;
    push.needPush = true;
    push.pushType = PushType::NORMAL_HIT;  // the step's own lunge is not what chains
    // Carries both flags to show that the dash wins and that no push is added to it.
    AtkStateData both = dash;
    both.needPush = true;
    AtkStateData needHit;
    needHit.needHitEnemy = true;
    // Leaves the rig's rates alone, so a miss does not roll a stop and reaches the delayed retry.
    const auto none = [](BOTSetting&) {};
    const std::vector<Case> cases = {
        {"hit through a dash", true, false, dash, none,
         "DASH_STATE dash(UP,0.300000) queue=ATTACK_COMBO_2_STATE;", "", T::WantToAtk},
        {"hit through a push", true, false, push, none,
         "PUSH_MOVE_STATE push(STRONG_MOVE) queue=ATTACK_COMBO_2_STATE;", "", T::WantToAtk},
        {"dash before push", true, false, both, none,
         "DASH_STATE dash(UP,0.300000) queue=ATTACK_COMBO_2_STATE;", "", T::WantToAtk},
        {"hit chains at once", true, false, plain, none, "ATTACK_COMBO_2_STATE;", "", T::WantToAtk},
        {"a hit beats a block", true, true, plain, [](BOTSetting& s) { s.break_block_rate = 100; },
         "ATTACK_COMBO_2_STATE;", "", T::WantToAtk},
        {"block broken", false, true, plain, [](BOTSetting& s) { s.break_block_rate = 100; },
         "IDLE_STATE;", "", T::WantToStrongAtk},
        {"block not broken: the combo stops", false, true, plain,
         [](BOTSetting& s) { s.stop_atk_rate = 0; }, "", "", T::WantToAtk},
        {"miss stops", false, false, plain, [](BOTSetting& s) { s.stop_atk_rate = 100; },
         "IDLE_STATE;", "", T::None},
        {"miss retries the next step", false, false, plain, none, "", "ATTACK_COMBO_2_STATE;",
         T::WantToAtk},
        {"miss of a step needing a hit starts over", false, false, needHit, none, "",
         "ATTACK_COMBO_0_STATE;", T::WantToAtk},
    };
    for (const Case& c : cases) {
        Rig rig;
        c.rates(rig.bot->botParam);
        rig.bot->currentTask = T::WantToAtk;
        // ATTACK_COMBO_2_STATE is the step to go on with. The row for a step that needs a hit
        // ignores it after a miss and starts again from the first step.
        rig.bot->AtkComboThinking(S::ATTACK_COMBO_2_STATE, c.step, c.isHitOp, c.isHitBlock);
        EXPECT_EQ(Entries(rig.npc->entered), c.atOnce) << c.name;
        // The flag is set only while a delayed change is waiting, so it must be true exactly for
        // the rows that expect a later entry.
        EXPECT_EQ(rig.bot->isChangingState, !c.afterward.empty()) << c.name;
        rig.Step(4);  // 0.089 s: not yet
        EXPECT_EQ(Entries(rig.npc->entered), c.atOnce) << c.name;
        // Nine frames in all make 0.2 s, by which time a delayed retry must have happened. Rows
        // without one must show the same log as before.
        rig.Step(5);
        EXPECT_EQ(Entries(rig.npc->entered), c.atOnce + c.afterward) << c.name;
        EXPECT_EQ(rig.bot->currentTask, c.task) << c.name;
    }
}

// --- EndAtkComboThinking, DashAtkThinging, EndAtkStrongThinging ---------------------------------

TEST(ComboEndRule, LandedLastHitMayDashIntoADashAttack) {
    // Three things must hold together for the dash: the last hit landed, the dash attack state
    // admits the fighter, and the roll fires. Each of the other rows takes away one of them.
    struct Case {
        const char* name;
        bool isHitOp;
        bool canDashAtk;
        int rate;
        bool dashes;
    };
    const std::vector<Case> cases = {
        {"landed, able, fires", true, true, 100, true},
        {"landed, unable", true, false, 100, false},
        {"landed, roll fails", true, true, 0, false},
        {"missed", false, true, 100, false},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.bot->botParam.dash_atk_combo_rate = c.rate;
        rig.npc->Probe(S::DASH_ATTACK_STATE).can = c.canDashAtk;
        // Puts the fighter in the last combo state, since the rule leaves that state running and
        // the dash is to start from there after the delay.
        rig.npc->ChangeState(S::ATTACK_COMBO_3_STATE);
        rig.npc->entered.clear();
        rig.bot->currentTask = T::WantToAtk;
        rig.bot->EndAtkComboThinking(c.isHitOp);
        // Either way the combo state runs out by itself: nothing changes at once.
        EXPECT_TRUE(rig.npc->entered.empty()) << c.name;
        // The task outlives the combo only while a dash is waiting; otherwise it is cleared here,
        // so idle can pick a new one once the combo state has run out.
        EXPECT_EQ(rig.bot->currentTask, c.dashes ? T::WantToAtk : T::None) << c.name;
        rig.Step(8);  // 0.178 s
        EXPECT_TRUE(rig.npc->entered.empty()) << c.name;
        rig.Step(1);  // 0.2 s
        EXPECT_EQ(Entries(rig.npc->entered),
                  c.dashes ? "DASH_STATE dash(NONE,0.250000) queue=DASH_ATTACK_STATE;" : "")
            << c.name;
    }
}

// Tried in turn: special, ultimate, another dash attack. A skill needs both its roll and its
// admission, and goes through idle with a new task. The dash attack has no rate, only admission,
// and clears the task.
TEST(DashAttackRule, ChainsSkillsOrMoreDashAttacks) {
    struct Case {
        const char* name;
        int special, ultimate;
        // A list because falling all the way through needs several refusals at once; the last row
        // blocks all three ways on and expects no state change.
        std::vector<S> blocked;
        std::string expected;
        T task;
    };
    const std::vector<Case> cases = {
        {"special first", 100, 100, {}, "IDLE_STATE;", T::WantToSpecialMove},
        {"ultimate", 0, 100, {}, "IDLE_STATE;", T::WantToUltimateMove},
        {"special unaffordable",
         100,
         100,
         {S::SPECIAL_KI_SKILL_STATE},
         "IDLE_STATE;",
         T::WantToUltimateMove},
        {"another dash attack",
         0,
         0,
         {},
         "DASH_STATE dash(NONE,0.250000) queue=DASH_ATTACK_STATE;",
         T::None},
        {"skills unaffordable",
         100,
         100,
         {S::SPECIAL_KI_SKILL_STATE, S::ULTIMATE_KI_SKILL_STATE},
         "DASH_STATE dash(NONE,0.250000) queue=DASH_ATTACK_STATE;",
         T::None},
        {"nothing affordable",
         100,
         100,
         {S::SPECIAL_KI_SKILL_STATE, S::ULTIMATE_KI_SKILL_STATE, S::DASH_ATTACK_STATE},
         "",
         T::None},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.bot->botParam.end_combo_with_special_rate = c.special;
        rig.bot->botParam.end_combo_with_ultimate_rate = c.ultimate;
        for (S s : c.blocked) rig.npc->Probe(s).can = false;
        rig.bot->currentTask = T::WantToAtk;
        rig.bot->DashAtkThinging();
        EXPECT_EQ(Entries(rig.npc->entered), c.expected) << c.name;
        EXPECT_EQ(rig.bot->currentTask, c.task) << c.name;
        // This rule acts at once, unlike the end of a combo or strong attack, where the dash waits
        // for a delayed change.
        EXPECT_FALSE(rig.bot->isChangingState) << c.name;
    }
}

// Idle is entered in both cases, but with a dash planned the idle rule must hold still until the
// delayed change fires. Otherwise it would pick a melee task and start something else first.
TEST(StrongEndRule, ReturnsToIdleAndMayDashFromThere) {
    for (const bool fires : {true, false}) {
        Rig rig;
        rig.bot->botParam.dash_atk_strong_rate = fires ? 100 : 0;
        rig.npc->Probe(S::IDLE_STATE).onCheck = [&] { rig.bot->IdleStateThinking(); };
        rig.bot->botParam.melee_rate = 100;  // an acting idle rule would pick a task
        rig.SetDistance(kMelee);
        rig.bot->currentTask = T::WantToStrongAtk;
        rig.bot->EndAtkStrongThinging();
        // The dash attack is queued when the dash is planned.
        const std::string idle = fires ? "IDLE_STATE queue=DASH_ATTACK_STATE;" : "IDLE_STATE;";
        EXPECT_EQ(Entries(rig.npc->entered), idle);
        EXPECT_EQ(rig.bot->currentTask, T::None);
        EXPECT_EQ(rig.bot->isChangingState, fires);
        // Nine frames are 0.2 s: long enough for the delayed dash and, in the other case, for idle
        // to choose a task.
        rig.Step(9);
        if (fires) {
            // Idle stayed passive until the dash.
            EXPECT_EQ(Entries(rig.npc->entered),
                      idle + "DASH_STATE dash(NONE,0.250000) queue=DASH_ATTACK_STATE;");
            EXPECT_EQ(rig.bot->currentTask, T::None);
        } else {
            EXPECT_NE(rig.bot->currentTask, T::None);  // idle acted at once
        }
    }
    // The rate is certain but the dash attack refuses admission, so idle is entered with nothing
    // queued and no delayed change is started.
    Rig unable;
    unable.bot->botParam.dash_atk_strong_rate = 100;
    unable.npc->Probe(S::DASH_ATTACK_STATE).can = false;
    unable.bot->EndAtkStrongThinging();
    EXPECT_FALSE(unable.bot->isChangingState);
    EXPECT_EQ(Entries(unable.npc->entered), "IDLE_STATE;");
}

// --- Ki blast end and the plain end rules
// ---------------------------------------------------------

TEST(KiBlastEndRule, StaysWhileAffordableUntilTheStopRollFires) {
    // Either reason ends the blast: the state no longer admits the fighter, or the stop roll
    // fires. Only an admitted fighter whose roll fails goes on, and then both state and task stay.
    struct Case {
        bool can;
        int stopRate;
        bool ends;
    };
    for (const Case c : {Case{true, 0, false}, Case{true, 100, true}, Case{false, 0, true}}) {
        Rig rig;
        rig.bot->botParam.normal_skill_stop_rate = c.stopRate;
        rig.npc->Probe(S::NORMAL_KI_SKILL_STATE).can = c.can;
        // The fighter has to be in the blast state already, so that an empty log afterwards means
        // it stayed there.
        rig.npc->ChangeState(S::NORMAL_KI_SKILL_STATE);
        rig.npc->entered.clear();
        rig.bot->currentTask = T::WantToNormalMove;
        rig.bot->NormalMoveThinging();
        EXPECT_EQ(Entries(rig.npc->entered), c.ends ? "IDLE_STATE;" : "");
        EXPECT_EQ(rig.bot->currentTask, c.ends ? T::None : T::WantToNormalMove);
    }
}

TEST(EndRules, EndTheTaskAndReturnToIdle) {
    // These rules take no arguments and share one outcome, so pointers to them let a single loop
    // check them all. A new end rule of the same shape only needs a row here.
    const std::vector<std::pair<const char*, void (BOTControl::*)()>> rules = {
        {"special", &BOTControl::EndSpecialSkillThinking},
        {"ultimate", &BOTControl::EndUltimateSkillThinking},
        {"power-up", &BOTControl::EndPowerUpThinging},
        {"transform", &BOTControl::EndTransformThinging},
    };
    for (const auto& [name, rule] : rules) {
        Rig rig;
        // The same starting state and task serve each rule, including those for other states: the
        // rules end whatever task is set without checking that it is their own.
        rig.npc->ChangeState(S::POWER_UP_STATE);
        rig.npc->entered.clear();
        rig.bot->currentTask = T::WantToPowerUp;
        (rig.bot->*rule)();
        EXPECT_EQ(Entries(rig.npc->entered), "IDLE_STATE;") << name;
        EXPECT_EQ(rig.bot->currentTask, T::None) << name;
    }
}

}  // namespace
}  // namespace ai_test
