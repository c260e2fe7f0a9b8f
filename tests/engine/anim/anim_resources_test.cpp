// Controllers and clips loaded by resource path (the game loads "Animator/{0}"), and the Animator
// built from a template.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "anim_test_util.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace engine {
namespace {

using namespace anim_test;

// Points the process-wide Resources at the fixture folder for each test and empties it afterwards,
// so the tests load by resource path and none sees assets cached by another.
class AnimResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The frame counts in the template test are worked out for this step of 1/45 s.
        rt.SetFixedStep(1.0 / 45.0);
        Resources::Instance().SetRoot(std::string(AURADUEL_TEST_FIXTURES) + "/anim");
        RegisterAnimComponents();
    }
    void TearDown() override { Resources::Instance().UnloadAll(); }
    Runtime rt;
};

TEST_F(AnimResourcesTest, AControllerNamesItsClipsByPath) {
    auto& res = Resources::Instance();
    auto ctrl = res.Load<AnimatorController>("Animator/Puppet");
    ASSERT_NE(ctrl, nullptr);
    const AnimatorState* atk = ctrl->FindState(kAtk);
    ASSERT_NE(atk, nullptr);
    // Comparing pointers proves that the controller holds the very object the cache returns for
    // that path.
    EXPECT_EQ(atk->clip, res.Load<AnimationClip>("Anim/Puppet/Swing")) << "shared, not copied";
    EXPECT_FLOAT_EQ(atk->clip->length(), 0.5f);
    EXPECT_EQ(res.Load<AnimatorController>("Animator/Puppet"), ctrl) << "cached";
}

TEST_F(AnimResourcesTest, MissingWrongOrDamagedControllersGiveNoController) {
    struct Case {
        const char* path;
        const char* logged;
    };
    // The last row is about a clip that cannot be found, so the log must name the clip's path and
    // not just the controller's.
    const std::vector<Case> cases = {
        {"Animator/NoSuchFighter", "Animator/NoSuchFighter"},
        {"Animator/NotAController", "CharacterInfo"},
        {"Animator/Damaged", "Animator/Damaged"},
        {"Animator/MissingClip", "Anim/Puppet/NoSuchClip"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // The puppet starts with a working controller, so a failed load has to take that one away,
        // not merely leave nothing set.
        Puppet p(LoadController("puppet.controller.json"));
        // What the fighter's ChangeAnimationController does: whatever loads, or none.
        p.animator->SetController(Resources::Instance().Load<AnimatorController>(c.path));
        EXPECT_EQ(p.animator->runtimeAnimatorController(), nullptr) << c.path;
        EXPECT_TRUE(log.Contains(c.logged)) << c.path << "\n" << log.text();
        // Neither Play nor a full frame may bring a state back; 0 is the hash for none.
        p.animator->Play(kAtk);
        rt.Step();
        EXPECT_EQ(p.animator->currentStateHash(), 0) << c.path;
    }
}

TEST_F(AnimResourcesTest, ATemplateAnimatorPlaysItsControllerAndDrivesTheBox) {
    const auto tree = nlohmann::json::parse(R"({
        "name": "Fighter",
        "components": [{"type": "Animator", "controller": "Animator/Puppet", "speed": 1}],
        "children": [{"name": "BODY", "children": [{"name": "AtkBox_0", "active": false}]}]
    })");
    LogCapture log;
    GameObject* fighter = Resources::Instance().Instantiate(tree);
    ASSERT_NE(fighter, nullptr);
    auto* animator = fighter->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr) << log.text();
    ASSERT_NE(animator->runtimeAnimatorController(), nullptr) << log.text();
    EXPECT_TRUE(animator->IsInState(kIdle));
    GameObject* box = &fighter->transform().Find("BODY/AtkBox_0")->gameObject();
    animator->Play(kAtk);
    // The first frame after Play shows time 0 without advancing, so elapsed time counts from the
    // next one.
    rt.Step();  // start frame
    EXPECT_FALSE(box->activeSelf());
    rt.RunFrames(7);  // 7/45 s: past 0.125
    EXPECT_TRUE(box->activeSelf());
    rt.RunFrames(7);  // past 0.25
    EXPECT_FALSE(box->activeSelf());
    // 34 frames after the start frame are about 0.756 s, beyond the 0.5 s clip.
    rt.RunFrames(20);  // past the end: exits to Idle
    EXPECT_TRUE(animator->IsInState(kIdle));
}

}  // namespace
}  // namespace engine
