// The shipped fighter animations against the fighter templates and the tuning assets: every
// form's controller loads with all 39 states and keeps the rules of content/animation_rules.h;
// the rules catch broken clips; and in play, an attack box is only ever on with its move's hit
// record selected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "battle/battle_data_components.h"
#include "battle/ingame_global_setting.h"
#include "content/animation_rules.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "fighter/animation_index.h"
#include "fighter/fighter_components.h"
#include "fighter/fighter_harness.h"
#include "game/register_game.h"

using namespace auraduel;
using namespace auraduel::content;
using nlohmann::json;

namespace {

// Gives an empty string when there are no faults, so comparing the result with "" both tests for
// none and prints each fault on its own line when there are some.
std::string Lines(const std::vector<std::string>& faults) {
    std::string out;
    for (const std::string& f : faults) out += "\n  " + f;
    return out;
}

// Unlike a throwing parse, this gives a discarded value for a missing or malformed file. The tests
// that edit the result check is_object() first.
json ReadAsset(const std::string& path) {
    std::ifstream in(std::string(AURADUEL_ASSETS) + "/" + path + ".json");
    return json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// The rush into a strong attack, as the shipped battle settings time it.
float ShippedStrongMovePushTime() {
    // Reads the JSON directly because the play test below does not use the fixture, which gets the
    // same time from the settings component.
    const json settings = ReadAsset("InGame/IngameGlobalSetting");
    for (const json& c : settings["components"]) {
        // Components without pushData yield an empty array and are passed over.
        for (const json& p : c.value("pushData", json::array())) {
            if (p["pushType"] == "STRONG_MOVE") return p["pushTime"].get<float>();
        }
    }
    // Reached only if no component lists a STRONG_MOVE push.
    return 0.0f;
}

// The tuning assets shipped in assets/CharacterInfo, by resource name.
std::vector<std::string> ShippedForms() {
    // The file stem is the name that Info() expects, so "ryvan.json" becomes
    // "CharacterInfo/ryvan".
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(AURADUEL_ASSETS) + "/CharacterInfo")) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified, so sorting makes every run visit the forms in the same
    // order.
    std::sort(names.begin(), names.end());
    return names;
}

// Gives each test the node lists of both fighter templates and the strong attack's push time, all
// taken from the shipped assets. The rule functions are then called on plain data, with no fight
// running.
class FighterAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Resources::Instance().SetRoot(AURADUEL_ASSETS);
        // Has to come before the templates are instantiated, since they are built from the
        // registered components.
        RegisterGame();
        for (const char* path : {"Characters/PLAYER", "Characters/AI"}) {
            engine::GameObject* go = engine::Resources::Instance().Instantiate(path);
            // A fatal failure in SetUp makes the test body be skipped, so no test runs with half
            // of this data.
            ASSERT_NE(go, nullptr) << path;
            // Keeps a description of the node tree next to the template's path, and the path later
            // names the template in failure messages.
            templates.push_back({path, DescribeTemplate(go->transform())});
        }
        engine::GameObject* settings =
            engine::Resources::Instance().Instantiate("InGame/IngameGlobalSetting");
        ASSERT_NE(settings, nullptr);
        strongMovePushTime = settings->GetComponent<IngameGlobalSetting>()
                                 ->GetMoveData(PushType::STRONG_MOVE)
                                 .pushTime;
    }
    // Drops what this test loaded, so the next one loads its assets afresh. The members, the
    // runtime included, are still alive at this point.
    void TearDown() override { engine::Resources::Instance().UnloadAll(); }

    std::shared_ptr<const CharacterInfo> Info(const std::string& form) const {
        return engine::Resources::Instance().Load<CharacterInfo>("CharacterInfo/" + form);
    }

    // Relies on SetUp adding "Characters/PLAYER" first. Changing that order would silently switch
    // the tests to the AI template.
    const TemplateNodes& Player() const { return templates.front().second; }

    // As a member it exists before SetUp instantiates anything and lasts until after TearDown.
    engine::Runtime runtime;
    std::vector<std::pair<std::string, TemplateNodes>> templates;
    float strongMovePushTime = 0.0f;
};

TEST_F(FighterAnimationTest, TheTemplatesCarryTheRigAndBothAttackBoxes) {
    for (const auto& [path, nodes] : templates) {
        SCOPED_TRACE(path);
        for (const char* part :
             {"BODY/Rig", "BODY/Rig/Torso", "BODY/Rig/Torso/Head", "BODY/Rig/Torso/ArmFront",
              "BODY/Rig/Torso/ArmBack", "BODY/Rig/LegFront", "BODY/Rig/LegBack", "BODY/Rig/Aura"}) {
            EXPECT_TRUE(nodes.paths.count(part)) << part;
        }
        // Compares the whole set, so an additional attack box fails as well as a missing one. The
        // rig parts above only have to be present.
        EXPECT_EQ(nodes.attackBoxes,
                  (std::set<std::string>{"BODY/AtkBox_Front", "BODY/AtkBox_Low"}));
    }
}

TEST_F(FighterAnimationTest, EveryShippedFormsControllerLoadsAndKeepsTheRules) {
    const std::vector<std::string> forms = ShippedForms();
    // Keeps the loop from passing on an empty or wrongly located folder.
    ASSERT_GE(forms.size(), 5u);
    for (const std::string& form : forms) {
        SCOPED_TRACE(form);
        // Must exist before the assets are loaded, because the check further down requires that
        // loading logged nothing at all.
        engine::LogCapture log;
        auto info = Info(form);
        ASSERT_NE(info, nullptr) << log.text();
        auto controller = engine::Resources::Instance().Load<engine::AnimatorController>(
            "Animator/" + info->animatorController);
        ASSERT_NE(controller, nullptr) << log.text();
        EXPECT_EQ(log.text(), "");
        // Compares only the number of states. A state under a wrong name is left to
        // CheckController, which reports the missing one by name.
        EXPECT_EQ(controller->states().size(), AnimationIndex::kAll.size());

        // The same controller has to fit both templates, so its paths are checked against each.
        // The attack rules below need only the player's nodes, as the test above holds both
        // templates to the same attack boxes.
        for (const auto& [path, nodes] : templates) {
            EXPECT_EQ(Lines(CheckPaths(*controller, nodes)), "") << path;
        }
        // Built anew for every form, because the rules depend on that form's own tuning.
        const auto rules = AttackRules(*info, strongMovePushTime);
        EXPECT_EQ(Lines(CheckController(*controller, *info, rules, Player())), "");
    }
}

// One fault planted in a copy of a shipped clip, and what the rules must say about it.
struct Breakage {
    const char* what;
    // Selects the clip to break. The same name must also appear in the reported faults.
    const char* state;
    // Edits a JSON copy of the clip in place, before the controller is built from it.
    std::function<void(json& clip)> change;
    const char* expected;  // part of a fault line
};

// Finds the track for one property of one node, or appends one with no keys. Each key is a pair,
// with the time at index 0 and the value at index 1. The reference points into the clip's track
// list, so adding another track can invalidate it.
json& Track(json& clip, const std::string& path, const std::string& property) {
    for (json& t : clip["tracks"]) {
        if (t["path"] == path && t["property"] == property) return t;
    }
    clip["tracks"].push_back({{"path", path}, {"property", property}, {"keys", json::array()}});
    return clip["tracks"].back();
}

// The edits reach keys and events by index and so depend on how the shipped clips are laid out. In
// a swing's "active" track, key 0 is the rest state at time 0, key 1 switches the box on and key 2
// switches it off. Reordering the keys of a shipped clip can make a row plant a different fault.
const Breakage kBreakages[] = {
    {"record selected after the box is on", "Atk_Combo_0",
     [](json& c) { c["events"][0]["time"] = 0.12; }, "before any hit record is selected"},
    {"no hit-record event at all", "Atk_Combo_1", [](json& c) { c.erase("events"); },
     "before any hit record is selected"},
    {"box never switched off", "Atk_Combo_0",
     [](json& c) {
         // The last key is the one that switches the box off, so without it the box stays on to
         // the end of the clip.
         json& keys = Track(c, "BODY/AtkBox_Front", "active")["keys"];
         keys.erase(keys.size() - 1);
     },
     "never switched off"},
    {"box not at rest at time 0", "Dash_Atk_Up",
     [](json& c) { Track(c, "BODY/AtkBox_Front", "active")["keys"][0][1] = true; },
     "rest state [0, false]"},
    {"another move's record", "Atk_Combo_2",
     [](json& c) { c["events"][0]["string"] = "ATK_COMBO_4"; }, "not a record of this move"},
    {"a record name that does not exist", "Counter",
     [](json& c) { c["events"][0]["string"] = "COUNTER_PUNCH"; }, "names no hit record"},
    {"swing still on when the chaining window opens", "Atk_Combo_3",
     [](json& c) { Track(c, "BODY/AtkBox_Front", "active")["keys"][2][0] = 0.4; },
     "after the chaining window opens"},
    {"box on past the state's end", "Atk_Strong",
     [](json& c) {
         // Moves the final switch-off to 0.85 s. The clip is lengthened to 0.9 s along with it, so
         // the key still lies inside the clip and the end of the state is what it breaks.
         json& keys = Track(c, "BODY/AtkBox_Front", "active")["keys"];
         keys[keys.size() - 1][0] = 0.85;
         c["length"] = 0.9;
     },
     "after the state ends"},
    {"a one-frame window", "Dash_Atk_Forward",
     [](json& c) {
         // Puts the switch-off 0.02 s after the switch-on, wherever the shipped clip has that,
         // which the rule counts as too short.
         json& keys = Track(c, "BODY/AtkBox_Front", "active")["keys"];
         keys[2][0] = keys[1][0].get<double>() + 0.02;
     },
     "shorter than two frames"},
    {"multi-hit box never re-armed", "Atk_Strong",
     [](json& c) {
         // Key 2 switches the box off and key 3 switches it on for the next hit. A gap of 0.005 s
         // is too brief to count as re-arming.
         json& keys = Track(c, "BODY/AtkBox_Front", "active")["keys"];
         keys[3][0] = keys[2][0].get<double>() + 0.005;
     },
     "not re-armed"},
    {"record switched while a box is on", "Atk_Strong",
     [](json& c) { c["events"][1]["time"] = 0.1; }, "changes while"},
    {"a refresh that would end the rush", "Move_Push",
     [](json& c) { c["events"][0]["function"] = "SetHitDataAndRefresh"; }, "would refresh"},
    {"BODY's own scale keyed", "Idle",
     [](json& c) {
         // The value 1 would leave the scale unchanged. The fault lies in which node is keyed, not
         // in the value.
         c["tracks"].push_back({{"path", "BODY"}, {"property", "scale.x"}, {"keys", {{0, 1}}}});
     },
     "only the rig under BODY"},
    {"a box switched on outside an attack", "Block",
     [](json& c) {
         // A single key at time 0 is enough, since the state should not switch a box on at all.
         c["tracks"].push_back(
             {{"path", "BODY/AtkBox_Low"}, {"property", "active"}, {"keys", {{0, true}}}});
     },
     "not an attack"},
    {"a hit event outside an attack", "Hit_Hard",
     [](json& c) {
         // Replaces the clip's whole event list with one event, so the fault is tied to the state
         // it is in.
         c["events"] = {{{"time", 0}, {"function", "SetHitDataIndex"}, {"string", "DASH_ATK"}}};
     },
     "not an attack"},
    {"an attack that loops", "Atk_Combo_0", [](json& c) { c["loop"] = true; }, "must play once"},
};

TEST_F(FighterAnimationTest, BrokenClipsAreReported) {
    auto info = Info("ryvan");
    ASSERT_NE(info, nullptr);
    // Shared by all rows, because the rules come from the tuning and the push time and not from
    // the clips being broken.
    const auto rules = AttackRules(*info, strongMovePushTime);
    const json shipped = ReadAsset("Animator/ryvan");
    ASSERT_TRUE(shipped.is_object());

    for (const Breakage& b : kBreakages) {
        SCOPED_TRACE(b.what);
        // Every row starts from the shipped controller again, so the faults do not add up from row
        // to row.
        json controller = shipped;
        bool found = false;
        for (json& s : controller["states"]) {
            if (s["name"] != b.state) continue;
            json clip = ReadAsset(s["clip"].get<std::string>());
            ASSERT_TRUE(clip.is_object());
            b.change(clip);
            s["clip"] = clip;  // the broken copy goes inline; the shipped file is untouched
            found = true;
        }
        // Catches a row whose state is not in the controller. Without it the row would go on to
        // check an unbroken copy and fail with an empty fault list.
        ASSERT_TRUE(found);
        engine::LogCapture log;
        auto loaded = engine::AnimatorController::FromJson(controller, "scratch/ryvan");
        // The broken clip must still load, so that the fault is found by the rules and not by the
        // loader.
        ASSERT_NE(loaded, nullptr) << log.text();
        const std::string faults = Lines(CheckController(*loaded, *info, rules, Player()));
        // The state and the message are looked for in the joined text of all faults, because one
        // change may break more than one rule.
        EXPECT_NE(faults.find(b.state), std::string::npos) << faults;
        EXPECT_NE(faults.find(b.expected), std::string::npos) << faults;
    }
}

// Plants three faults at once and expects each to be reported on its own: a missing state, a path
// that matches no node, and a hit record the form lacks.
TEST_F(FighterAnimationTest, MissingStatesPathsAndRecordsAreReported) {
    auto info = Info("mireth");
    ASSERT_NE(info, nullptr);
    json controller = ReadAsset("Animator/mireth");
    ASSERT_TRUE(controller.is_object());
    auto& states = controller["states"];
    // Takes the state out of the list completely. The controller still loads, and it is the rules
    // that notice the gap.
    states.erase(std::remove_if(states.begin(), states.end(),
                                [](const json& s) { return s["name"] == "Dash_Atk_Up"; }),
                 states.end());
    for (json& s : states) {
        if (s["name"] != "Idle") continue;
        json clip = ReadAsset(s["clip"].get<std::string>());
        // Misspelled on purpose, so that the path matches no node of the template.
        clip["tracks"][0]["path"] = "BODY/Rig/Torso/Haed";
        s["clip"] = clip;
    }
    auto loaded = engine::AnimatorController::FromJson(controller, "scratch/mireth");
    ASSERT_NE(loaded, nullptr);

    // A form whose hit list lacks the counter strike's record.
    CharacterInfo lacking = *info;
    // Works on a copy, since the loaded asset is shared and const. The Counter clip is left alone
    // and still selects the record removed here.
    std::erase_if(lacking.hitDataList,
                  [](const HitData& h) { return h.index == HitDataIndexName::COUNTER_ATK; });

    // The rules are built from the reduced form too, so the rules and the form they are checked
    // against agree about which records exist.
    const std::string faults = Lines(
        CheckController(*loaded, lacking, AttackRules(lacking, strongMovePushTime), Player()));
    EXPECT_NE(faults.find("missing state \"Dash_Atk_Up\""), std::string::npos) << faults;
    EXPECT_NE(faults.find("Counter at 0.0000 s: selects COUNTER_ATK, which the form's hitDataList "
                          "lacks"),
              std::string::npos)
        << faults;
    // Bad paths are reported by CheckPaths, so they are looked for in a separate fault list.
    const std::string paths = Lines(CheckPaths(*loaded, Player()));
    EXPECT_NE(paths.find("mireth/Idle: \"BODY/Rig/Torso/Haed\" is not a node"), std::string::npos)
        << paths;
}

// In a running fighter: the animator binds every track (it logs any path it cannot find), and
// frame by frame no attack box is on without its move's record selected, or after the state's
// own length.
TEST(FighterAnimationPlayTest, AttackBoxesAreOnlyOnWithTheirRecordSelected) {
    for (const char* form : {"ryvan", "ryvan_zenith", "mireth_deepwater"}) {
        SCOPED_TRACE(form);
        // Created before the fighters so that it also catches what the animators log while binding
        // their tracks. It is read once, after every attack has been played.
        engine::LogCapture log;
        auraduel::testing::FighterHarness::Options options;
        options.resourceRoot = AURADUEL_ASSETS;
        options.playerInfo = form;
        options.npcInfo = form;
        auraduel::testing::FighterHarness h(options);
        ASSERT_NE(h.player, nullptr);
        PlayerControl& p = *h.player;
        ASSERT_NE(p.animator, nullptr);
        ASSERT_NE(p.levelPowerInfo, nullptr);
        // The box objects are looked up once and their active flags are read after each step. Both
        // nodes must exist, which the template test above covers.
        const engine::GameObject* front = &p.transform().Find("BODY/AtkBox_Front")->gameObject();
        const engine::GameObject* low = &p.transform().Find("BODY/AtkBox_Low")->gameObject();
        h.Step(2);

        // Plays each attack state of the form in turn by setting the animator directly, so no
        // input or combo has to lead up to it.
        for (const AttackRule& rule : AttackRules(*p.levelPowerInfo, ShippedStrongMovePushTime())) {
            SCOPED_TRACE(rule.state);
            p.animator->Play(engine::Animator::StringToHash(rule.state), 0.0f);
            int activeFrames = 0;
            for (int frame = 0; frame < 60; ++frame) {
                // Step first and read afterwards, so the box flags and the selected record belong
                // to the same frame.
                h.Step();
                const bool on = front->activeSelf() || low->activeSelf();
                if (!on) continue;
                ++activeFrames;
                // A move may own several records, as a strong attack does when it changes record
                // between hits, so any record from its set is accepted.
                EXPECT_TRUE(rule.records.count(p.currentHitDataIndex))
                    << "box on at frame " << frame << " with record "
                    << EnumToString(p.currentHitDataIndex);
                // The small margin absorbs rounding in the time added up frame by frame.
                EXPECT_LE(p.animator->stateTime(), rule.limit + 1e-3f) << "frame " << frame;
            }
            // Shows that a swing was really seen, as a box that stayed off for all 60 frames would
            // pass the checks above untested. Two matches the shortest window the clip rules
            // accept.
            EXPECT_GE(activeFrames, 2);
            // Returns to idle and steps once, so a box left on is blamed on this attack and not on
            // the next one in the loop.
            p.animator->Play(AnimationIndex::IDLE, 0.0f);
            h.Step();
            EXPECT_FALSE(front->activeSelf() || low->activeSelf()) << "left on after the swing";
        }
        EXPECT_FALSE(log.Contains("[Animator]")) << log.text();
    }
}

}  // namespace
