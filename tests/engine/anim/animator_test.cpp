// Playback semantics of the Animator on a fighter-like puppet
// (fixtures/anim/puppet.controller.json).
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "anim_test_util.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using namespace anim_test;
using Texts = std::vector<std::string>;

// Gives each test a runtime and a freshly loaded controller. Most tests call Advance themselves
// with steps such as 0.125 or 0.0625, which floats hold exactly, so times add up without rounding;
// the frame loop is used only where the order of updates or the enabled flag matters.
class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override { rt.SetFixedStep(1.0 / 45.0); }
    Runtime rt;
    // The controller is const and shared, so one instance can serve several puppets in a test.
    // Playback time, current state and bindings therefore have to live in the Animator.
    std::shared_ptr<const AnimatorController> controller = LoadController("puppet.controller.json");
};

TEST(AnimatorHash, IsConstexprStableAndSeparatesTheFighterStateNames) {
    // Being constexpr lets constants such as kIdle be computed at compile time, and sharing one
    // function with HashAnimationName makes hashes from either side comparable.
    static_assert(Animator::StringToHash("Idle") == HashAnimationName("Idle"));
    // 32-bit FNV-1a reference values.
    static_assert(Animator::StringToHash("") == static_cast<int>(0x811c9dc5u));
    static_assert(Animator::StringToHash("a") == static_cast<int>(0xe40c292cu));
    // The array size has to follow the list: slots left unfilled would be empty names, and two of
    // those would collide in the check below.
    constexpr std::array<std::string_view, 39> names = {"Win",
                                                        "Intro",
                                                        "Idle",
                                                        "Prepare",
                                                        "Show_up",
                                                        "Block",
                                                        "Counter",
                                                        "Counter_Prepare",
                                                        "Charge",
                                                        "Transform",
                                                        "Transform_Prepare",
                                                        "Move_Up",
                                                        "Move_Down",
                                                        "Move_Forward",
                                                        "Move_Back",
                                                        "Move_Push",
                                                        "Atk_Combo_0",
                                                        "Atk_Combo_1",
                                                        "Atk_Combo_2",
                                                        "Atk_Combo_3",
                                                        "Atk_Strong",
                                                        "Atk_Strong_Dash",
                                                        "Normal_Skill_0",
                                                        "Normal_Skill_1",
                                                        "Ultimate_Skill",
                                                        "Ultimate_Skill_Charge",
                                                        "Special_Skill_Charge",
                                                        "Special_Skill",
                                                        "Hit_Normal_0",
                                                        "Hit_Normal_1",
                                                        "Hit_Hard",
                                                        "Dead",
                                                        "Fall",
                                                        "Dash",
                                                        "Dash_End",
                                                        "Dash_Atk_Up",
                                                        "Dash_Atk_Down",
                                                        "Dash_Atk_Forward",
                                                        "Dash_Atk_Back"};
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_NE(Animator::StringToHash(names[i]), 0) << names[i];  // 0 means "no state"
        // Starting at i + 1 compares each pair once, 741 pairs for 39 names. A collision would
        // make Play start the wrong state, since states are looked up by hash.
        for (size_t k = i + 1; k < names.size(); ++k) {
            EXPECT_NE(Animator::StringToHash(names[i]), Animator::StringToHash(names[k]))
                << names[i] << " vs " << names[k];
        }
    }
}

// Play without a start time is a request that may be repeated each frame: it leaves the state
// alone if it is already playing and otherwise starts from 0. Play with a start time always jumps,
// even within the same state.
TEST_F(AnimatorTest, PlayContinuesTheStateAlreadyPlayingAndRestartsAnother) {
    Puppet p(controller);
    EXPECT_TRUE(p.animator->IsInState(kIdle)) << "the default state starts with the controller";
    p.animator->Play(kAtk);
    p.animator->Advance(0.125f);  // start frame: shown at 0, no advance
    p.animator->Advance(0.125f);
    EXPECT_FLOAT_EQ(p.animator->stateTime(), 0.125f);
    p.animator->Play(kAtk);  // requested every frame by the states: continues
    p.animator->Advance(0.125f);
    // The second Play did not reset the clock: 0.125 + 0.125 = 0.25 s, which is half of the 0.5 s
    // clip.
    EXPECT_FLOAT_EQ(p.animator->stateTime(), 0.25f);
    EXPECT_FLOAT_EQ(p.animator->normalizedTime(), 0.5f);

    p.animator->Play(kIdle);
    // The switch takes effect inside Play, before any Advance.
    EXPECT_TRUE(p.animator->IsInState(kIdle));
    EXPECT_EQ(p.animator->currentStateHash(), kIdle);
    EXPECT_FLOAT_EQ(p.animator->stateTime(), 0.0f);
    p.animator->Advance(0.125f);
    // Idle has just run its start frame and recorded its own event, which would otherwise mix with
    // the attack's.
    p.recorder->events.clear();
    p.animator->Play(kAtk);  // back to the attack: from the start, and its start event again
    // The step given to a start frame is not spent. Time stays at 0, so the attack's event at
    // 0.125 s does not fire yet.
    p.animator->Advance(0.125f);
    EXPECT_FLOAT_EQ(p.animator->stateTime(), 0.0f);
    EXPECT_EQ(p.recorder->Texts(), (Texts{"NORMAL_ATTACK_0"}));

    p.animator->Advance(0.25f);
    p.animator->Play(kAtk, 0.0f);  // forced restart of the same state
    EXPECT_FLOAT_EQ(p.animator->stateTime(), 0.0f);
    // The start time is normalized, not in seconds: 0.5 of a 0.5 s clip is 0.25 s.
    p.animator->Play(kAtk, 0.5f);  // or anywhere in it
    EXPECT_FLOAT_EQ(p.animator->stateTime(), 0.25f);
    EXPECT_FLOAT_EQ(p.animator->currentClipLength(), 0.5f);
}

TEST_F(AnimatorTest, AStatePlayedInAnUpdateShowsItsStartInTheSameFrame) {
    // The fighter plays its animation from its own per-frame work; the animator runs after it.
    struct Driver : Component {
        Animator* animator = nullptr;
        // 0 means nothing to play, which fits because no state name may hash to 0.
        int hash = 0;
        void Update() override {
            // Runs every frame with the same hash, so this also relies on Play continuing a state
            // that is already playing.
            if (hash) animator->Play(hash);
        }
    };
    Puppet p(controller);
    auto* driver = p.root->AddComponent<Driver>();
    driver->animator = p.animator;
    // Spends Idle's start frame, so that its start event is recorded and cleared before the attack
    // is requested.
    rt.Step();
    p.recorder->events.clear();
    driver->hash = kAtk;
    // The attack keys this rotation to 0 at its start. Turning the arm to 45 first makes sure that
    // the 0 seen below was written by the pose.
    p.arm->transform().SetLocalRotation(45.0f);
    rt.Step();
    EXPECT_EQ(p.recorder->Texts(), (Texts{"NORMAL_ATTACK_0"}));
    EXPECT_FLOAT_EQ(p.arm->transform().localRotation(), 0.0f) << "posed at time 0";
    EXPECT_FLOAT_EQ(p.animator->stateTime(), 0.0f);
    rt.Step();
    // 1/45 has no exact binary form, hence the tolerance.
    EXPECT_NEAR(p.animator->stateTime(), 1.0f / 45.0f, 1e-6f);
}

TEST_F(AnimatorTest, SpeedZeroFreezesAndSpeedsMultiply) {
    Puppet p(controller);
    p.animator->Play(kAtk);
    // This is the start frame, so its 0.1 s is not spent and the next step ends at exactly 0.0625
    // s.
    p.animator->Advance(0.1f);
    p.animator->Advance(0.0625f);
    const auto eventsBefore = p.recorder->events.size();
    const float rotBefore = p.arm->transform().localRotation();
    p.animator->speed = 0.0f;  // the battle pause
    // Ten seconds in total, which would run far past the 0.5 s clip if any of it counted.
    for (int i = 0; i < 100; ++i) p.animator->Advance(0.1f);
    EXPECT_FLOAT_EQ(p.animator->stateTime(), 0.0625f);
    EXPECT_EQ(p.recorder->events.size(), eventsBefore);
    EXPECT_FLOAT_EQ(p.arm->transform().localRotation(), rotBefore);
    // A negative speed acts like 0: time neither runs back nor moves on.
    p.animator->speed = -1.0f;  // no reverse playback
    p.animator->Advance(0.1f);
    EXPECT_FLOAT_EQ(p.animator->stateTime(), 0.0625f);

    p.animator->speed = 2.0f;
    // 0.03125 s at speed 2 adds 0.0625 s to the 0.0625 s already played, giving 0.125 s.
    p.animator->Advance(0.03125f);
    EXPECT_FLOAT_EQ(p.animator->stateTime(), 0.125f);

    // The state's own speed (Charge plays at half speed) multiplies the animator's.
    p.animator->Play(kCharge);
    p.animator->Advance(0.1f);
    // The animator's 2 and the state's 0.5 cancel out, so 0.125 s of real time is 0.125 s in the
    // clip.
    p.animator->Advance(0.125f);
    EXPECT_FLOAT_EQ(p.animator->stateTime(), 0.125f);
    EXPECT_FLOAT_EQ(p.arm->transform().localPosition().x, 2.5f);
}

// An event belongs to the step that reaches its time, whether the step lands on it or jumps over
// it. The same events must come out however playback is cut into steps.
TEST_F(AnimatorTest, EventsFireOncePerCrossingInTimeOrder) {
    struct Case {
        const char* what;
        int state;
        std::vector<float> steps;  // after the start frame
        // The string arguments in the order received, taken from Texts().
        Texts expected;
    };
    // The attack lasts 0.5 s and Idle loops every 1 s, so a single 2.25 s step passes Idle's start
    // at 0, 1 and 2 s but its middle event only twice. Dash_End lasts 0.25 s: its second step
    // reaches the end, fires the last event, exits, and fires Idle's start event in the same call.
    const std::vector<Case> cases = {
        {"small steps, one event per crossing, exact times included",
         kAtk,
         {0.0625f, 0.0625f, 0.0625f, 0.0625f, 0.0625f, 0.0625f, 0.0625f, 0.0625f, 0.0625f},
         {"NORMAL_ATTACK_0", "NORMAL_ATTACK_1", "NORMAL_ATTACK_2"}},
        {"one big step crosses every event",
         kAtk,
         {1.0f},
         {"NORMAL_ATTACK_0", "NORMAL_ATTACK_1", "NORMAL_ATTACK_2"}},
        {"a finished clip fires nothing more",
         kAtk,
         {0.5f, 0.5f, 0.5f},
         {"NORMAL_ATTACK_0", "NORMAL_ATTACK_1", "NORMAL_ATTACK_2"}},
        {"a loop fires again each loop",
         kIdle,
         {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
         {"idle-start", "idle-mid", "idle-start", "idle-mid"}},
        {"one step over several loops fires each loop's events in order",
         kIdle,
         {2.25f},
         {"idle-start", "idle-mid", "idle-start", "idle-mid", "idle-start"}},
        {"an event at the very end of a clip fires",
         kDashEnd,
         {0.125f, 0.125f},
         {"dash-end", "idle-start"}},
    };
    for (const Case& c : cases) {
        Puppet p(controller);
        p.animator->Play(kCharge);  // leave the default Idle, so that each case starts fresh
        // Runs Charge's start frame before the list is cleared, so nothing it fires can leak into
        // the case.
        p.animator->Advance(0.0f);
        p.recorder->events.clear();
        p.animator->Play(c.state);
        // A zero step uses up the start frame and fires the events at time 0. The steps of the
        // case then count from exactly 0.
        p.animator->Advance(0.0f);
        for (float s : c.steps) p.animator->Advance(s);
        EXPECT_EQ(p.recorder->Texts(), c.expected) << c.what;
    }
}

// Delivery covers the enabled receivers on the animator's own object, in any number, but neither
// disabled ones nor those on children.
TEST_F(AnimatorTest, EventArgumentsReachEveryReceiverOfTheObject) {
    Puppet p(controller);
    auto* second = p.root->AddComponent<EventRecorder>();
    auto* disabled = p.root->AddComponent<EventRecorder>();
    disabled->SetEnabled(false);
    auto* childRecorder = p.body->AddComponent<EventRecorder>();
    p.animator->Play(kAtk);
    p.animator->Advance(0.0f);
    p.animator->Advance(0.125f);
    // Idle was replaced before it ever ran, so only the attack's two events.
    ASSERT_EQ(p.recorder->events.size(), 2u);
    // Index 0 is the event at time 0; this is the one at 0.125 s, which carries all three kinds of
    // argument.
    const EventRecord& e = p.recorder->events[1];
    EXPECT_EQ(e.function, "SetHitDataAndRefresh");
    EXPECT_EQ(e.text, "NORMAL_ATTACK_1");
    EXPECT_EQ(e.intArg, 3);
    EXPECT_FLOAT_EQ(e.floatArg, 1.5f);
    EXPECT_EQ(second->events.size(), 2u);
    EXPECT_TRUE(disabled->events.empty());
    EXPECT_TRUE(childRecorder->events.empty()) << "events go to the animated object only";
}

// A receiver may call Play while Advance is still delivering events. The rest of the old clip's
// events must then be dropped, and the new state starts within the same Advance.
TEST_F(AnimatorTest, AReceiverThatChangesStateStopsTheOldClipsEvents) {
    Puppet p(controller);
    p.animator->Play(kAtk);
    p.animator->Advance(0.0f);
    p.recorder->hook = [&](std::string_view, const AnimationEventArgs& args) {
        if (args.stringArg == "NORMAL_ATTACK_1") p.animator->Play(kIdle);  // e.g. a hit lands
    };
    // Removes the attack's start event, recorded by the Advance before the hook was set.
    p.recorder->events.clear();
    // Without the hook this step would also cross NORMAL_ATTACK_2. The switch at NORMAL_ATTACK_1
    // cancels it.
    p.animator->Advance(1.0f);
    EXPECT_EQ(p.recorder->Texts(), (Texts{"NORMAL_ATTACK_1", "idle-start"}));
    EXPECT_TRUE(p.animator->IsInState(kIdle));
    // The unspent part of the step is not carried into the new state, which shows its start frame.
    EXPECT_FLOAT_EQ(p.animator->stateTime(), 0.0f);
}

TEST_F(AnimatorTest, ActiveKeysToggleTheAttackBoxAndItsComponentsSeeEachChange) {
    Puppet p(controller);
    // Building the puppet already adds the counter and switches the box off, so only differences
    // from here on are compared.
    const int enables0 = p.counter->enables;
    const int disables0 = p.counter->disables;
    p.animator->Play(kAtk);
    p.animator->Advance(0.0f);
    EXPECT_FALSE(p.box->activeSelf());
    // Times are absolute from the start of the attack. They include the exact key times 0.125,
    // 0.25 and 0.375, where the new value must already apply.
    const std::vector<std::pair<float, bool>> timeline = {
        {0.0625f, false}, {0.125f, true}, {0.1875f, true}, {0.25f, false},
        {0.3125f, false}, {0.375f, true}, {0.5f, true}};
    float t = 0.0f;
    for (const auto& [at, active] : timeline) {
        // Advance takes a step, not a position, so the previous time is subtracted: from 0.375 to
        // 0.5 it gets 0.125.
        p.animator->Advance(at - t);
        t = at;
        EXPECT_EQ(p.box->activeSelf(), active) << "at " << at;
    }
    // On at 0.125, off at 0.25 and on again at 0.375 make two enables and one disable. Samples
    // that repeat the current value, such as 0.1875, must not trigger the hooks again.
    EXPECT_EQ(p.counter->enables - enables0, 2);
    EXPECT_EQ(p.counter->disables - disables0, 1);

    // Interrupted with the box on: a state that does not key the box puts it back to rest.
    p.animator->Play(kIdle);
    p.animator->Advance(0.0f);
    EXPECT_FALSE(p.box->activeSelf());
    // Going back to rest is a real deactivation, so the box's components get their OnDisable here
    // too.
    EXPECT_EQ(p.counter->disables - disables0, 2);
}

// Tracks write only the channels they key. A channel the current state does not key holds its
// resting value, which is the one found when the animator was bound.
TEST_F(AnimatorTest, PoseIsSampledWithInterpolationAndRestoredOutsideTheClip) {
    Puppet p(controller);
    p.arm->transform().SetLocalPosition({7, 8, 3});
    p.animator->Rebind();  // take the new resting pose
    p.animator->Play(kAtk);
    p.animator->Advance(0.0f);
    struct Sample {
        // Step since the previous sample, not a time in the clip.
        float dt;
        float rotation;
        float scaleX;
    };
    // rotation 0 -> 90 over frames 0..2 (0.25 s) then held; scale steps from 1 to 2 at 0.25.
    const std::vector<Sample> samples = {{0.0625f, 22.5f, 1}, {0.0625f, 45, 1}, {0.0625f, 67.5f, 1},
                                         {0.0625f, 90, 2},    {0.125f, 90, 2},  {1.0f, 90, 2}};
    // The first step covers a quarter of the 0.25 s turn, so 90 / 4 = 22.5 degrees. The last step
    // runs past the end of the clip, where the final pose stays.
    for (const Sample& s : samples) {
        p.animator->Advance(s.dt);
        EXPECT_FLOAT_EQ(p.arm->transform().localRotation(), s.rotation) << p.animator->stateTime();
        EXPECT_FLOAT_EQ(p.arm->transform().localScale().x, s.scaleX) << p.animator->stateTime();
    }
    EXPECT_EQ(p.arm->transform().localPosition(), (Vector3{7, 8, 3})) << "not animated here";
    // Only the x part of the scale is keyed, so y keeps its resting value.
    EXPECT_FLOAT_EQ(p.arm->transform().localScale().y, 1.0f);

    // Idle bobs BODY up and down, wrapping with the loop; the arm returns to its resting pose.
    p.animator->Play(kIdle);
    // Idle has no tracks for the arm, so its start frame already puts the arm back.
    p.animator->Advance(0.0f);
    EXPECT_FLOAT_EQ(p.arm->transform().localRotation(), 0.0f);
    EXPECT_FLOAT_EQ(p.arm->transform().localScale().x, 1.0f);
    p.animator->Advance(0.25f);
    EXPECT_FLOAT_EQ(p.body->transform().localPosition().y, 1.0f);
    p.animator->Advance(1.5f);  // 1.75 s: a quarter before the end of the second loop
    EXPECT_FLOAT_EQ(p.body->transform().localPosition().y, 1.0f);
    // Normalized time counts whole loops: 1.75 s in a 1 s clip gives 1.75, although the pose is
    // sampled at 0.75.
    EXPECT_FLOAT_EQ(p.animator->normalizedTime(), 1.75f);
    EXPECT_FALSE(p.animator->IsFinished()) << "a looping state never finishes";
}

TEST_F(AnimatorTest, FinishedStatesAndExitToTheNextState) {
    Puppet p(controller);
    p.animator->Play(kAtk);
    p.animator->Advance(0.0f);
    p.animator->Advance(0.375f);
    EXPECT_FALSE(p.animator->IsFinished());
    // Now at 0.625 s, past the 0.5 s length.
    p.animator->Advance(0.25f);
    EXPECT_TRUE(p.animator->IsFinished());
    EXPECT_TRUE(p.animator->IsInState(kAtk)) << "no next state: it stays on its last pose";
    // A lower bound only, so the test does not depend on whether time is clamped at the end.
    EXPECT_GE(p.animator->normalizedTime(), 1.0f);

    p.animator->Play(kDashEnd);
    p.animator->Advance(0.0f);
    p.animator->Advance(0.125f);
    EXPECT_TRUE(p.animator->IsInState(kDashEnd));
    // The two steps add up to exactly the 0.25 s length. Reaching the end is enough to exit; it
    // need not be exceeded.
    p.animator->Advance(0.125f);
    EXPECT_TRUE(p.animator->IsInState(kIdle)) << "Dash_End exits to Idle when done";
    EXPECT_FLOAT_EQ(p.animator->stateTime(), 0.0f);
}

// A swap looks for the current state's hash in the new controller. If it is found, playback goes
// on at the same relative position; if not, the new default state starts.
TEST_F(AnimatorTest, ControllerSwapKeepsTheStateItShares) {
    Puppet p(controller);
    auto form2 = LoadController("puppet_form2.controller.json");
    p.animator->Play(kIdle);
    p.animator->Advance(0.0f);
    p.animator->Advance(0.5f);
    p.recorder->events.clear();
    p.animator->SetController(form2);
    EXPECT_EQ(p.animator->runtimeAnimatorController(), form2);
    EXPECT_TRUE(p.animator->IsInState(kIdle));
    EXPECT_FLOAT_EQ(p.animator->normalizedTime(), 0.5f) << "same normalized time in the new clip";
    // Half of the new clip is 1 s, so this Idle lasts 2 s against 1 s in the first controller.
    // Keeping seconds instead would have given 0.5.
    EXPECT_FLOAT_EQ(p.animator->stateTime(), 1.0f);
    // A zero step is enough to apply the pose of the new clip at its current time.
    p.animator->Advance(0.0f);
    EXPECT_FLOAT_EQ(p.body->transform().localPosition().y, 5.0f);
    EXPECT_TRUE(p.recorder->events.empty()) << "a kept state does not fire its past events";
    // Moves from 1 s to 1.5 s, which crosses the new clip's event in the normal way.
    p.animator->Advance(0.5f);
    EXPECT_EQ(p.recorder->Texts(), (Texts{"form2-idle"}));

    // A state the new controller lacks gives way to its default state.
    p.animator->SetController(controller);
    p.animator->Play(kAtk);
    p.animator->Advance(0.0f);
    p.animator->Advance(0.125f);
    ASSERT_TRUE(p.box->activeSelf());
    p.animator->SetController(form2);
    EXPECT_TRUE(p.animator->IsInState(kIntro));
    // No Advance has run since the swap: SetController itself puts the nodes of the old binding
    // back to rest.
    EXPECT_FALSE(p.box->activeSelf()) << "the old controller's nodes go back to rest";
    EXPECT_FLOAT_EQ(p.arm->transform().localRotation(), 0.0f);
}

TEST_F(AnimatorTest, WithoutAControllerPlayDoesNothingAndLogsOnce) {
    LogCapture log;
    // Built without a controller, so the puppet never calls SetController. The capture is set up
    // first to catch messages from construction as well.
    Puppet p;
    // Ten Play calls and five steps must share a single log line.
    for (int i = 0; i < 5; ++i) {
        p.animator->Play(kAtk);
        p.animator->Play(kIdle, 0.5f);
        p.animator->Advance(0.1f);
    }
    EXPECT_EQ(p.animator->currentStateHash(), 0);
    EXPECT_FALSE(p.animator->IsInState(kAtk));
    EXPECT_FALSE(p.animator->HasState(kAtk));
    EXPECT_FLOAT_EQ(p.animator->normalizedTime(), 0.0f);
    EXPECT_FALSE(p.animator->IsFinished());
    EXPECT_FALSE(p.box->activeSelf());
    // Counts each occurrence of the phrase by searching again from just after the last hit, until
    // find returns npos.
    size_t lines = 0;
    for (size_t at = log.text().find("no controller"); at != std::string::npos;
         at = log.text().find("no controller", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log.text();

    // Taking the controller away again: nodes back to rest, playback stops.
    p.animator->SetController(controller);
    p.animator->Play(kAtk);
    p.animator->Advance(0.0f);
    p.animator->Advance(0.125f);
    ASSERT_TRUE(p.box->activeSelf());
    // Removing the controller resets the box at once, without waiting for a step.
    p.animator->SetController(nullptr);
    EXPECT_FALSE(p.box->activeSelf());
    EXPECT_EQ(p.animator->currentStateHash(), 0);
    // The removed state must not be applied again by a later step.
    p.animator->Advance(0.1f);
    EXPECT_FALSE(p.box->activeSelf());
}

TEST_F(AnimatorTest, UnknownStatesAndMissingChildrenAreLoggedOnceNotPerFrame) {
    LogCapture log;
    Puppet p(controller);
    // Removes the arm immediately, so the Rebind that follows resolves the tracks without it.
    // p.arm must not be used after this.
    DestroyImmediate(p.arm);
    p.animator->Rebind();
    // The first step is a start frame and the other nine add up to 0.9 s, so the attack ends on
    // its last pose, where the box is active.
    for (int i = 0; i < 10; ++i) {
        p.animator->Play(Animator::StringToHash("No_Such_State"));
        p.animator->Play(kAtk);
        p.animator->Advance(0.1f);
    }
    EXPECT_TRUE(p.animator->IsInState(kAtk)) << "an unknown state leaves the current one";
    EXPECT_TRUE(p.box->activeSelf()) << "the tracks that resolve still play";
    const std::string& text = log.text();
    EXPECT_EQ(text.find("has no state"), text.rfind("has no state")) << text;
    EXPECT_NE(text.find("BODY/Arm"), std::string::npos) << text;
    // An equal first and last position means a single occurrence, given that the check above found
    // one.
    EXPECT_EQ(text.find("BODY/Arm"), text.rfind("BODY/Arm")) << "one line per path per bind";
}

// Stands in for a sprite renderer: exposes its alpha to clips.
class Tint : public Component, public AnimatedPropertyReceiver {
  public:
    float alpha = 1.0f;
    // Returning false tells the caller that this component does not have the property, and value
    // is left untouched.
    bool GetAnimatedProperty(int hash, float& value) const override {
        if (hash != HashAnimationName("color.a")) return false;
        value = alpha;
        return true;
    }
    void SetAnimatedProperty(int hash, float value) override {
        if (hash == HashAnimationName("color.a")) alpha = value;
    }
};

// A custom track reaches a component on the target node through the property's name hash. A node
// without a matching component gets a log message, and the other tracks still play.
TEST_F(AnimatorTest, CustomPropertiesReachComponentsThatExposeThem) {
    auto ctrl = AnimatorController::FromJson(nlohmann::json::parse(R"({
        "$type": "AnimatorController",
        "defaultState": "Fade",
        "states": [
          {"name": "Fade", "clip": {"length": 1, "tracks": [
             {"path": "BODY", "property": "color.a", "keys": [[0, 1], [1, 0]]},
             {"path": "BODY/Arm", "property": "color.a", "keys": [[0, 0], [1, 1]]}]}},
          {"name": "Still", "clip": {"length": 1}}
        ]})"),
                                             "inline");
    ASSERT_NE(ctrl, nullptr);
    LogCapture log;
    // Starts without a controller so that the Tint is in place, with its alpha set, before
    // SetController binds the tracks.
    Puppet p;
    auto* tint = p.body->AddComponent<Tint>();
    // Differs from the default of 1 and from the 0.75 sampled below, so the restored value cannot
    // be mistaken for either.
    tint->alpha = 0.8f;
    p.animator->SetController(ctrl);
    p.animator->Advance(0.0f);
    // The alpha falls from 1 to 0 over one second, so 0.25 s gives 0.75.
    p.animator->Advance(0.25f);
    EXPECT_FLOAT_EQ(tint->alpha, 0.75f);
    EXPECT_TRUE(log.Contains("color.a")) << "the arm has no such property: " << log.text();
    p.animator->Play(Animator::StringToHash("Still"));
    p.animator->Advance(0.0f);
    EXPECT_FLOAT_EQ(tint->alpha, 0.8f) << "back to the value it had when bound";
}

TEST_F(AnimatorTest, RunsFromTheFrameLoopAndStopsWhenDisabled) {
    Puppet p(controller);
    p.animator->Play(kCharge);
    // 45 frames of 1/45 s at half speed come to 0.5 s. The sum of rounded steps is not exact,
    // hence the tolerance below.
    rt.RunFrames(1 + 45);  // start frame, then one second at half speed
    EXPECT_NEAR(p.animator->stateTime(), 0.5f, 1e-4f);
    p.animator->SetEnabled(false);
    // If it were still running, ten more frames would add about 0.11 s, far more than the
    // tolerance. Disabling keeps the time reached rather than resetting it.
    rt.RunFrames(10);
    EXPECT_NEAR(p.animator->stateTime(), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace engine
