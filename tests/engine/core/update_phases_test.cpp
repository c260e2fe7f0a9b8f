/*
 * Checks the order in which components are updated within a frame when types are assigned to
 * phases. Noter and its subclasses write "id.U" and "id.L" through gPhaseTrace, and Frame()
 * returns what one step recorded. UpdatePhases is a single table shared by the whole process, so
 * the fixture clears it on both sides of a test. In the tests below, assignments are made before
 * the components are created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/update_phases.h"

using namespace engine;

namespace {

std::vector<std::string>* gPhaseTrace = nullptr;

class Noter : public Component {
  public:
    explicit Noter(std::string id) : id_(std::move(id)) {}
    void Update() override { Note("U"); }
    void LateUpdate() override { Note("L"); }

  protected:
    void Note(const char* hook) {
        if (gPhaseTrace) gPhaseTrace->push_back(id_ + "." + hook);
    }
    std::string id_;
};
// Adds no behaviour; it is a separate type so that the table has something to match.
struct Mover : Noter {
    using Noter::Noter;
};
// Also a Mover, so entries for either type fit it and their order in the table decides.
struct FastMover : Mover {
    using Mover::Mover;
};
struct Camera : Noter {
    using Noter::Noter;
};
// Destroys its victim during Update, so the victim's later Update in the same frame is skipped.
struct Killer : Noter {
    Killer(std::string id, GameObject* victim) : Noter(std::move(id)), victim_(victim) {}
    void Update() override {
        Note("U");
        if (victim_) DestroyImmediate(victim_);
        // The pointer would dangle once the victim is gone, and Update runs again in the next
        // frame.
        victim_ = nullptr;
    }
    GameObject* victim_;
};

class UpdatePhasesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gPhaseTrace = &trace;
        UpdatePhases::Instance().Clear();
        rt.SetFixedStep(1.0 / 45.0);
    }
    void TearDown() override {
        gPhaseTrace = nullptr;
        UpdatePhases::Instance().Clear();
    }
    // Clears first, so hooks from before the step are left out and the result is one frame
    // exactly.
    std::vector<std::string> Frame() {
        trace.clear();
        rt.Step();
        return trace;
    }
    template <class T, class... A>
    T* Make(A&&... args) {
        return GameObject::Create("o")->AddComponent<T>(std::forward<A>(args)...);
    }

    std::vector<std::string> trace;
    Runtime rt;
};

using Trace = std::vector<std::string>;

}  // namespace

TEST_F(UpdatePhasesTest, WithoutATableTheFrameIsCreationOrder) {
    Make<Camera>("cam");
    Make<Mover>("mover");
    EXPECT_EQ(Frame(), (Trace{"cam.U", "mover.U", "cam.L", "mover.L"}));
}

TEST_F(UpdatePhasesTest, PhasesOrderUpdateAndLateUpdateWhateverTheCreationOrder) {
    auto& phases = UpdatePhases::Instance();
    phases.Assign<FastMover>(0);  // before its base: the first match wins
    phases.Assign<Mover>(2);
    phases.Assign<Camera>(5);
    // Catches types without an entry: the plain Noter runs in phase 1, between FastMover in 0 and
    // Mover in 2.
    phases.SetDefaultPhase(1);

    Make<Camera>("cam");
    Make<Noter>("plain");
    Make<Mover>("mover");
    Make<FastMover>("fast");
    Make<Mover>("mover2");
    // Phases are walked once for Update and again for LateUpdate. Within phase 2, mover precedes
    // mover2 because it was created first.
    EXPECT_EQ(Frame(), (Trace{"fast.U", "plain.U", "mover.U", "mover2.U", "cam.U", "fast.L",
                              "plain.L", "mover.L", "mover2.L", "cam.L"}));
    ASSERT_EQ(phases.entries().size(), 3u);
    EXPECT_EQ(phases.PhaseOf(*GameObject::Create("x")->AddComponent<FastMover>("x")), 0);
}

TEST_F(UpdatePhasesTest, ReassigningMovesTheEntryAndOutOfRangePhasesAreClamped) {
    auto& phases = UpdatePhases::Instance();
    phases.Assign<Camera>(3);
    // Changes Camera's existing entry instead of adding another, so two entries remain after
    // Mover. The -4 is raised to 0, and the 99 below comes down to the last phase.
    phases.Assign<Camera>(-4);
    phases.Assign<Mover>(99);
    ASSERT_EQ(phases.entries().size(), 2u);
    EXPECT_EQ(phases.entries()[0].phase, 0);
    EXPECT_EQ(phases.entries()[1].phase, UpdatePhases::kCount - 1);
}

TEST_F(UpdatePhasesTest, AComponentDestroyedEarlierInTheFrameDoesNotRunAndListsCompact) {
    // The killer is created last but has to run before its victim, which the lower phase ensures.
    UpdatePhases::Instance().Assign<Killer>(0);
    UpdatePhases::Instance().SetDefaultPhase(1);
    GameObject* victim = GameObject::Create("victim");
    victim->AddComponent<Mover>("victim");
    Make<Mover>("after");
    Make<Killer>("killer", victim);
    // The victim is missing from both halves, and "after", which followed it in the list, is not
    // skipped.
    EXPECT_EQ(Frame(), (Trace{"killer.U", "after.U", "killer.L", "after.L"}));
    // A component added after the compaction lands at the end of its phase and runs next frame.
    Make<Mover>("late");
    EXPECT_EQ(Frame(), (Trace{"killer.U", "after.U", "late.U", "killer.L", "after.L", "late.L"}));
    // killer, after and late; the victim is no longer counted.
    EXPECT_EQ(rt.componentCount(), 3u);
}
