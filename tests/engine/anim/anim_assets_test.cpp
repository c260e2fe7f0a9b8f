// Loading of clips and controllers from JSON: what a well-formed asset yields, and that every kind
// of damage gives none with one log line naming the asset.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "anim_test_util.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using namespace anim_test;
using json = nlohmann::json;

// A line counts once its newline is written, so empty text gives 0. The damage table below
// compares the result with 1, which catches a loader that reports the same fault at two levels as
// well as one that stays silent.
size_t CountLines(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// The literal mixes the accepted spellings on purpose: keys as objects or as pairs, times in
// seconds or in frames, flags as booleans or numbers. A frame becomes seconds by dividing by
// frameRate, so frame 4 at 20 is 0.2 s and frame 2 is 0.1 s.
TEST(AnimationClipJson, ReadsTimesFramesDefaultsAndOrder) {
    auto clip = AnimationClip::FromJson(json::parse(R"({
        "$type": "AnimationClip",
        "frameRate": 20,
        "tracks": [
          {"path": "BODY/Arm", "property": "rotation", "keys": [{"frame": 4, "value": 30}, [0, 10]]},
          {"property": "active", "keys": [[0, true], [0.1, 0]]},
          {"path": "BODY", "property": "color.a", "interpolation": "step", "keys": [[0, 1]]}
        ],
        "events": [
          {"time": 0.3, "function": "B"},
          {"frame": 2, "function": "A", "string": "x"},
          {"time": 0.3, "function": "C"}
        ]})"),
                                        "Anim/test");
    ASSERT_NE(clip, nullptr);
    // The last key lies at 0.2 s and the last events at 0.3 s, so here the events decide the
    // length.
    EXPECT_FLOAT_EQ(clip->length(), 0.3f) << "without a length: the last key or event";
    EXPECT_FALSE(clip->loop());
    ASSERT_EQ(clip->curves().size(), 3u);
    const AnimationCurve& rot = clip->curves()[0];
    EXPECT_EQ(rot.property, AnimatedProperty::Rotation);
    EXPECT_FLOAT_EQ(rot.keys[0].time, 0.0f) << "keys are sorted";
    EXPECT_FLOAT_EQ(rot.keys[1].time, 0.2f);
    // 0.1 s is halfway between 10 at 0 s and 30 at 0.2 s, hence 20. Outside the keys the curve
    // holds its first or last value instead of extrapolating.
    EXPECT_FLOAT_EQ(rot.Evaluate(0.1f), 20.0f);
    EXPECT_FLOAT_EQ(rot.Evaluate(-1.0f), 10.0f);
    EXPECT_FLOAT_EQ(rot.Evaluate(5.0f), 30.0f);
    const AnimationCurve& active = clip->curves()[1];
    EXPECT_EQ(active.path, "") << "no path: the animated object itself";
    EXPECT_TRUE(active.step) << "an active flag never interpolates";
    // Linear interpolation would give 0.5 halfway between true at 0 s and 0 at 0.1 s; a stepped
    // curve holds 1 until the next key.
    EXPECT_FLOAT_EQ(active.Evaluate(0.05f), 1.0f);
    // A property outside the built-in set is not an error. It becomes Custom and is identified by
    // the hash of its name.
    EXPECT_EQ(clip->curves()[2].property, AnimatedProperty::Custom);
    EXPECT_EQ(clip->curves()[2].propertyHash, HashAnimationName("color.a"));
    ASSERT_EQ(clip->events().size(), 3u);
    // Events are ordered by time, not by position in the asset: A is written second but comes
    // first at 0.1 s.
    EXPECT_EQ(clip->events()[0].function, "A");
    EXPECT_FLOAT_EQ(clip->events()[0].time, 0.1f);
    EXPECT_EQ(clip->events()[0].stringArg, "x");
    EXPECT_EQ(clip->events()[1].function, "B") << "same time: written order";
    EXPECT_EQ(clip->events()[2].function, "C");
}

TEST(AnimatorControllerJson, ReadsStatesFromTheFixture) {
    auto c = LoadController("puppet.controller.json");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), "TestPuppet");
    ASSERT_NE(c->defaultState(), nullptr);
    EXPECT_EQ(c->defaultState()->name, "Idle");
    const AnimatorState* charge = c->FindState(kCharge);
    ASSERT_NE(charge, nullptr);
    EXPECT_FLOAT_EQ(charge->speed, 0.5f);
    EXPECT_TRUE(charge->loop) << "the state's loop flag overrides the clip's";
    // The override stays on the state, and the clip keeps its own flag.
    EXPECT_FALSE(charge->clip->loop());
    EXPECT_EQ(c->FindState("Dash_End")->nextStateHash, kIdle);
    // 0 stands for no next state, so the animator stays in this state when the clip ends.
    EXPECT_EQ(c->FindState("Atk_Combo_0")->nextStateHash, 0);
    // An unknown hash gives null rather than falling back to the default state.
    EXPECT_EQ(c->FindState(Animator::StringToHash("Nope")), nullptr);
}

// Each text is well-formed JSON, so json::parse succeeds and only the structure or the values are
// at fault. Another kind of damage needs just another row.
TEST(AnimationAssetsJson, DamagedAssetsGiveNoneAndOneLogLine) {
    struct Case {
        const char* what;
        bool controller;
        const char* text;
        const char* logged;  // part of the log line
    };
    // Inline clips may leave out $type, as the rows with an empty clip object show: they expect a
    // complaint about the speed or the next state, not about the type. A clip loaded on its own
    // must have it, and a type given inline must still match.
    const std::vector<Case> cases = {
        {"not an object", false, R"([1, 2])", "AnimationClip"},
        {"clip without its type", false, R"({"length": 1})", "$type"},
        {"another asset type", false, R"({"$type": "CharacterInfo", "length": 1})",
         "CharacterInfo"},
        {"negative length", false, R"({"$type": "AnimationClip", "length": -1})", "negative"},
        {"length is text", false, R"({"$type": "AnimationClip", "length": "long"})", "length"},
        {"track without keys", false,
         R"({"$type": "AnimationClip", "tracks": [{"path": "A", "property": "rotation", "keys": []}]})",
         "track 0 has no keys"},
        {"track without property", false,
         R"({"$type": "AnimationClip", "tracks": [{"path": "A", "keys": [[0, 1]]}]})", "property"},
        {"bad interpolation", false,
         R"({"$type": "AnimationClip", "tracks": [{"property": "rotation", "interpolation": "cubic", "keys": [[0, 1]]}]})",
         "cubic"},
        {"key not a pair", false,
         R"({"$type": "AnimationClip", "tracks": [{"property": "rotation", "keys": [[0, 1, 2]]}]})",
         "pair"},
        {"key value text", false,
         R"({"$type": "AnimationClip", "tracks": [{"property": "rotation", "keys": [[0, "up"]]}]})",
         "value"},
        {"frames without a frame rate", false,
         R"({"$type": "AnimationClip", "events": [{"frame": 3, "function": "F"}]})", "frameRate"},
        {"event without function", false, R"({"$type": "AnimationClip", "events": [{"time": 0}]})",
         "function"},
        {"event past the end", false,
         R"({"$type": "AnimationClip", "length": 0.5, "events": [{"time": 0.8, "function": "Late"}]})",
         "past the clip's length"},
        {"event int is a float", false,
         R"({"$type": "AnimationClip", "events": [{"time": 0, "function": "F", "int": 1.5}]})",
         "int"},
        {"controller without type", true, R"({"states": []})", "$type"},
        {"controller of another type", true, R"({"$type": "AnimationClip", "states": []})",
         "AnimatorController"},
        {"no states", true, R"({"$type": "AnimatorController"})", "states"},
        {"state without name", true,
         R"({"$type": "AnimatorController", "states": [{"clip": {"length": 1}}]})", "no name"},
        {"state twice", true,
         R"({"$type": "AnimatorController", "states": [{"name": "A", "clip": {}}, {"name": "A", "clip": {}}]})",
         "declared twice"},
        {"state without clip", true,
         R"({"$type": "AnimatorController", "states": [{"name": "A"}]})", "no clip"},
        {"state with a damaged inline clip", true,
         R"({"$type": "AnimatorController", "states": [{"name": "A", "clip": {"length": -2}}]})",
         "negative"},
        {"state with an inline clip of another type", true,
         R"({"$type": "AnimatorController", "states": [{"name": "A", "clip": {"$type": "Map"}}]})",
         "not an animation clip"},
        {"negative speed", true,
         R"({"$type": "AnimatorController", "states": [{"name": "A", "speed": -1, "clip": {}}]})",
         "speed"},
        {"next state missing", true,
         R"({"$type": "AnimatorController", "states": [{"name": "A", "next": "B", "clip": {}}]})",
         "\"B\" does not exist"},
        {"default state missing", true,
         R"({"$type": "AnimatorController", "defaultState": "Idle", "states": [{"name": "A", "clip": {}}]})",
         "\"Idle\" does not exist"},
    };
    for (const Case& c : cases) {
        // A fresh capture per case keeps the lines of earlier rows out of the count.
        LogCapture log;
        const json j = json::parse(c.text);
        const bool none = c.controller
                              ? AnimatorController::FromJson(j, "Animator/Broken") == nullptr
                              : AnimationClip::FromJson(j, "Anim/Broken") == nullptr;
        EXPECT_TRUE(none) << c.what;
        // Exactly one line also covers nesting: for a damaged inline clip, the clip and its
        // controller must not both report it.
        EXPECT_EQ(CountLines(log.text()), 1u) << c.what << "\n" << log.text();
        // An inline clip has no asset name of its own, so the controller's name is the one
        // expected for it.
        EXPECT_TRUE(log.Contains(c.controller ? "Animator/Broken" : "Anim/Broken")) << c.what;
        EXPECT_TRUE(log.Contains(c.logged)) << c.what << "\n" << log.text();
    }
}

}  // namespace
}  // namespace engine
