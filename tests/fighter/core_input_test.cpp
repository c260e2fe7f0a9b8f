// The player's input record and the idle and move decision tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/input_gui_handle.h"
#include "fighter/core_test_states.h"
#include "fighter/fighter_harness.h"
#include "services/data_manager.h"

namespace auraduel::testing {
namespace {

// x and y are the raw stick axes; moveX and moveY are what the input record must hold after one
// frame.
struct StickCase {
    float x, y, moveX, moveY;
};

class CoreInputStick : public ::testing::TestWithParam<StickCase> {};

// The record keeps the stick's direction and drops its strength. For (0.3, 0.3) the length is
// about 0.424, and dividing by it gives about 0.707 on both axes, so a diagonal is no faster than
// a straight move.
TEST_P(CoreInputStick, AnyDeflectionIsFullSpeed) {
    FighterHarness h;
    h.pad->SetAxis("Horizontal", GetParam().x);
    h.pad->SetAxis("Vertical", GetParam().y);
    RecordingState* idle = Install(h.player, StateID::IDLE_STATE);  // keep the fighter still
    (void)idle;
    h.Step(1);
    EXPECT_NEAR(h.player->inputCtr->moveX, GetParam().moveX, 1e-5f);
    EXPECT_NEAR(h.player->inputCtr->moveY, GetParam().moveY, 1e-5f);
}

// A tilt of 0.01 already counts as full speed, but 1e-7 reads as no tilt at all. The zero row
// checks that a centred stick gives zeros and not the NaN that dividing by a zero length would
// give.
INSTANTIATE_TEST_SUITE_P(Cases, CoreInputStick,
                         ::testing::Values(StickCase{0.3f, 0, 1, 0}, StickCase{0, -0.01f, 0, -1},
                                           StickCase{0.3f, 0.3f, std::sqrt(0.5f), std::sqrt(0.5f)},
                                           StickCase{0, 0, 0, 0}, StickCase{1e-7f, 0, 0, 0}));

TEST(CoreInput, PressedFieldsLastOneFrameHeldFieldsLastWhileHeld) {
    FighterHarness h;
    // A recorder in the idle slot keeps the fighter from acting on the buttons, so only the input
    // record changes.
    Install(h.player, StateID::IDLE_STATE);
    h.host.EnableTransform(true);  // a form that may transform: the button shows
    const std::vector<std::string> pressed = {"ATK", "KI", "TELEPORT", "TRANSFORM_POWER",
                                              "SPECIAL"};
    // Held, not tapped: the buttons stay down through both frames. When the fields turn false in
    // the second frame, it is because a press counts only in the frame it begins.
    for (const std::string& b : pressed) h.pad->Hold(b);
    h.pad->Hold("BLOCK");
    h.pad->Hold("CHARGE");
    h.Step(1);
    // A reference, not a copy, so the checks after each later step read the new values.
    const InputManager& in = *h.player->inputCtr;
    // The names differ between the two sides: the TELEPORT button is the one that sets the counter
    // field.
    EXPECT_TRUE(in.attack && in.ki && in.counter && in.transformPress && in.specialPress);
    EXPECT_TRUE(in.blockHold && in.charge);
    h.Step(1);
    EXPECT_FALSE(in.attack || in.ki || in.counter || in.transformPress || in.specialPress);
    EXPECT_TRUE(in.blockHold && in.charge);
    h.pad->ReleaseAll();
    h.Step(1);
    EXPECT_FALSE(in.blockHold || in.charge);
}

TEST(CoreInput, NoServiceReadsAsReleased) {
    FighterHarness h;
    Install(h.player, StateID::IDLE_STATE);
    h.host.EnableTransform(true);  // a form that may transform: the button shows
    // The button and the stick stay active on the pad, so the released values below can only come
    // from the missing service.
    h.pad->Hold("BLOCK");
    h.pad->SetAxis("Horizontal", 1);
    // The service is set on the class and not on one player's record. It is taken away once the
    // fixture is built, so the next frame has nothing to read from.
    InputManager::SetInputService(nullptr);
    h.Step(1);
    EXPECT_FALSE(h.player->inputCtr->blockHold);
    EXPECT_EQ(h.player->inputCtr->moveX, 0.0f);
}

// One decision of the idle or move state from the given controls. Slots that the tables may
// enter are recording states, so that admission can be switched and entries observed.
struct DecisionCase {
    // Also serves as the test name through the generator at the end of the table, so it has to be
    // unique and may hold only letters, digits and underscores.
    std::string name;
    StateID from;  // IDLE_STATE or MOVE_STATE
    // Buttons in press are tapped and those in hold are kept down, to suit fields that react to a
    // press and fields that last while held.
    std::vector<std::string> press;
    std::vector<std::string> hold;
    float stickX = 0;
    bool fullKi = false;
    // Matters together with fullKi: a charge at full ki powers up only while this is true, and
    // otherwise charges as usual.
    bool canPowerUp = true;
    std::vector<StateID> refused;  // CanEnterState false
    StateID expected;
};

class CoreDecision : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(CoreDecision, FirstMatchingRowDecides) {
    const DecisionCase& c = GetParam();
    FighterHarness h;
    // Idle and move are left out on purpose: their own decision code is what is being tested, and
    // a recorder there would make no decisions.
    for (StateID id : {StateID::BLOCK_STATE, StateID::COUNTER_STATE, StateID::CHARGE_KI_STATE,
                       StateID::POWER_UP_STATE, StateID::TRANSFORM_STATE, StateID::DASH_STATE,
                       StateID::DASH_ATTACK_STATE, StateID::ATTACK_COMBO_0_STATE,
                       StateID::NORMAL_KI_SKILL_STATE, StateID::SPECIAL_KI_SKILL_STATE}) {
        RecordingState* s = Install(h.player, id);
        for (StateID r : c.refused) {
            // Makes the state's CanEnterState answer false, so a row can check what the table does
            // when its first choice is not open.
            if (r == id) s->admit = false;
        }
    }
    // 100 stands for full ki and 10 for a bar that is not full; the charge rows depend on this
    // difference.
    h.player->SetKI(c.fullKi ? 100.0f : 10.0f);
    h.player->canPowerUp = c.canPowerUp;
    h.host.EnableTransform(true);  // the transform button shows
    if (c.from == StateID::MOVE_STATE) {
        // The move state is reached the normal way, by pushing the stick from idle, before the
        // row's own controls are applied. The assertion below stops the row if that start wasn't
        // reached.
        h.pad->SetAxis("Horizontal", 1);
        h.Step(2);  // into the move state and flying
        ASSERT_EQ(h.player->currentStateID(), StateID::MOVE_STATE);
    }
    // For a row that starts in the move state, a stickX of 0 means letting go of the stick; 1
    // keeps it pushed.
    h.pad->SetAxis("Horizontal", c.stickX);
    for (const std::string& b : c.press) h.pad->Tap(b);
    for (const std::string& b : c.hold) h.pad->Hold(b);
    // Exactly one frame, so the result is one decision and not a chain of several.
    h.Step(1);
    EXPECT_EQ(h.player->currentStateID(), c.expected) << c.name;
}

const StateID I = StateID::IDLE_STATE;
const StateID M = StateID::MOVE_STATE;

// From idle, block wins over charge, ki and attack; ki wins over attack; attack wins over the
// stick; the stick wins over counter, special and transform; special wins over transform. A
// refused ki or special still ends the decision: with KI and ATK pressed and the stick pushed, a
// refused ki leaves the fighter idle. The counter button gives a dash if the dash attack can be
// entered, and a counter if not. In the move state, counter still works with the stick released,
// but transform doesn't: the fighter goes idle.
INSTANTIATE_TEST_SUITE_P(
    Tables, CoreDecision,
    ::testing::Values(
        DecisionCase{"idle_block_beats_all",
                     I,
                     {"ATK", "KI"},
                     {"BLOCK", "CHARGE"},
                     1,
                     false,
                     true,
                     {},
                     StateID::BLOCK_STATE},
        DecisionCase{"idle_charge_full_powers_up",
                     I,
                     {},
                     {"CHARGE"},
                     0,
                     true,
                     true,
                     {},
                     StateID::POWER_UP_STATE},
        DecisionCase{"idle_charge_after_powerup_charges",
                     I,
                     {},
                     {"CHARGE"},
                     0,
                     true,
                     false,
                     {},
                     StateID::CHARGE_KI_STATE},
        DecisionCase{"idle_charge_not_full_charges",
                     I,
                     {},
                     {"CHARGE"},
                     0,
                     false,
                     true,
                     {},
                     StateID::CHARGE_KI_STATE},
        DecisionCase{"idle_ki_admitted",
                     I,
                     {"KI", "ATK"},
                     {},
                     0,
                     false,
                     true,
                     {},
                     StateID::NORMAL_KI_SKILL_STATE},
        DecisionCase{"idle_ki_refused_swallows_attack",
                     I,
                     {"KI", "ATK"},
                     {},
                     1,
                     false,
                     true,
                     {StateID::NORMAL_KI_SKILL_STATE},
                     I},
        DecisionCase{
            "idle_attack", I, {"ATK"}, {}, 1, false, true, {}, StateID::ATTACK_COMBO_0_STATE},
        DecisionCase{"idle_stick_beats_counter_special_transform",
                     I,
                     {"TELEPORT", "SPECIAL", "TRANSFORM_POWER"},
                     {},
                     1,
                     false,
                     true,
                     {},
                     M},
        DecisionCase{"idle_counter_dash_attack_admitted",
                     I,
                     {"TELEPORT"},
                     {},
                     0,
                     false,
                     true,
                     {},
                     StateID::DASH_STATE},
        DecisionCase{"idle_counter_otherwise",
                     I,
                     {"TELEPORT"},
                     {},
                     0,
                     false,
                     true,
                     {StateID::DASH_ATTACK_STATE},
                     StateID::COUNTER_STATE},
        DecisionCase{"idle_special",
                     I,
                     {"SPECIAL", "TRANSFORM_POWER"},
                     {},
                     0,
                     false,
                     true,
                     {},
                     StateID::SPECIAL_KI_SKILL_STATE},
        DecisionCase{"idle_special_refused_stays",
                     I,
                     {"SPECIAL", "TRANSFORM_POWER"},
                     {},
                     0,
                     false,
                     true,
                     {StateID::SPECIAL_KI_SKILL_STATE},
                     I},
        DecisionCase{"idle_transform",
                     I,
                     {"TRANSFORM_POWER"},
                     {},
                     0,
                     false,
                     true,
                     {},
                     StateID::TRANSFORM_STATE},
        DecisionCase{"idle_transform_refused",
                     I,
                     {"TRANSFORM_POWER"},
                     {},
                     0,
                     false,
                     true,
                     {StateID::TRANSFORM_STATE},
                     I},
        DecisionCase{"idle_nothing", I, {}, {}, 0, false, true, {}, I},
        DecisionCase{"move_block", M, {}, {"BLOCK"}, 1, false, true, {}, StateID::BLOCK_STATE},
        DecisionCase{
            "move_attack", M, {"ATK"}, {}, 1, false, true, {}, StateID::ATTACK_COMBO_0_STATE},
        DecisionCase{"move_counter_beats_release",
                     M,
                     {"TELEPORT"},
                     {},
                     0,
                     false,
                     true,
                     {StateID::DASH_ATTACK_STATE},
                     StateID::COUNTER_STATE},
        DecisionCase{"move_release_idles", M, {"TRANSFORM_POWER"}, {}, 0, false, true, {}, I},
        DecisionCase{"move_transform_with_stick",
                     M,
                     {"TRANSFORM_POWER"},
                     {},
                     1,
                     false,
                     true,
                     {},
                     StateID::TRANSFORM_STATE},
        DecisionCase{"move_special_with_stick",
                     M,
                     {"SPECIAL"},
                     {},
                     1,
                     false,
                     true,
                     {},
                     StateID::SPECIAL_KI_SKILL_STATE},
        DecisionCase{"move_keeps_flying", M, {}, {}, 1, false, true, {}, M}),
    [](const ::testing::TestParamInfo<DecisionCase>& info) { return info.param.name; });

TEST(CoreInput, CounterStartsADashIntoAQueuedDashAttack) {
    FighterHarness h;
    // The recorder keeps the parameters the dash was entered with, which are checked below.
    RecordingState* dash = Install(h.player, StateID::DASH_STATE);
    Install(h.player, StateID::DASH_ATTACK_STATE);
    h.pad->Tap("TELEPORT");
    h.Step(1);
    // The fighter enters the dash first, and the attack waits in queueState. The choice to dash
    // rests on the attack being admitted, so both slots have recorders.
    EXPECT_EQ(h.player->queueState, StateID::DASH_ATTACK_STATE);
    ASSERT_TRUE(dash->lastDash.has_value());
    // No stick is pushed, and the dash is started without a direction of its own.
    EXPECT_EQ(dash->lastDash->dashDirection, Direction::NONE);
    EXPECT_FLOAT_EQ(dash->lastDash->dashTime, 0.15f);  // dashAtkStateData.dashTime
}

TEST(CoreInput, TheTransformButtonShowsWhetherThePlayerCanTransform) {
    FighterHarness::Options o;
    // The hook runs before the fighters are made, so the unlock is already in the save data when
    // the player works out whether it can transform.
    o.beforeFighters = [](FighterHarness&) { DataManager::I()->saveData.unlockCharacter = {12}; };
    FighterHarness unlocked(o);
    EXPECT_TRUE(unlocked.player->canTransform);
    // The host must be told as well, because the button's visibility is kept there and not on the
    // fighter.
    EXPECT_TRUE(unlocked.host.transformEnabled);
}

}  // namespace
}  // namespace auraduel::testing
