#pragma once
// Shared pieces of the animator tests: fixture loading and a small puppet hierarchy.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/core/runtime.h"

namespace engine::anim_test {

inline nlohmann::json ReadFixture(const std::string& name) {
    std::ifstream in(std::string(AURADUEL_TEST_FIXTURES) + "/anim/" + name);
    EXPECT_TRUE(in.good()) << name;
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

inline std::shared_ptr<const AnimatorController> LoadController(const std::string& name) {
    auto c = AnimatorController::FromJson(ReadFixture(name), name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

struct EventRecord {
    std::string function;
    std::string text;
    int intArg;
    float floatArg;
};

// Stands in for the fighter: records every event it receives. An optional hook runs inside the
// event, to test what happens when a receiver reacts by playing something else.
class EventRecorder : public Component, public AnimationEventReceiver {
  public:
    void OnAnimationEvent(std::string_view function, const AnimationEventArgs& args) override {
        events.push_back(
            {std::string(function), std::string(args.stringArg), args.intArg, args.floatArg});
        if (hook) hook(function, args);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.text);
        return out;
    }
    std::vector<EventRecord> events;
    std::function<void(std::string_view, const AnimationEventArgs&)> hook;
};

// Counts the hooks of the node it sits on (an attack box's checker re-arms in OnEnable).
class EnableCounter : public Component {
  public:
    int enables = 0;
    int disables = 0;

  protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

// Fighter-like object: root with animator and receiver; BODY, BODY/Arm, BODY/AtkBox_0 (resting
// inactive, as in a fighter template).
struct Puppet {
    explicit Puppet(std::shared_ptr<const AnimatorController> controller = nullptr) {
        root = GameObject::Create("Fighter");
        body = GameObject::Create("BODY", &root->transform());
        arm = GameObject::Create("Arm", &body->transform());
        box = GameObject::Create("AtkBox_0", &body->transform());
        counter = box->AddComponent<EnableCounter>();
        box->SetActive(false);
        recorder = root->AddComponent<EventRecorder>();
        animator = root->AddComponent<Animator>();
        if (controller) animator->SetController(std::move(controller));
    }
    GameObject* root;
    GameObject* body;
    GameObject* arm;
    GameObject* box;
    EnableCounter* counter;
    EventRecorder* recorder;
    Animator* animator;
};

inline constexpr int kIdle = Animator::StringToHash("Idle");
inline constexpr int kAtk = Animator::StringToHash("Atk_Combo_0");
inline constexpr int kDashEnd = Animator::StringToHash("Dash_End");
inline constexpr int kCharge = Animator::StringToHash("Charge");
inline constexpr int kIntro = Animator::StringToHash("Intro");

}  // namespace engine::anim_test
