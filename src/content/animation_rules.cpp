/*
 * Checks a fighter's animator controller against the rules that the fighter states rely on and
 * returns each broken rule as a line of text. AttackRules turns a form's tuning into one rule per
 * attack state, and DescribeTemplate turns a built template into node paths; CheckPaths and
 * CheckController then read the controller against these. CheckController walks the states, sends
 * a state with a matching rule to CheckAttack and holds the rest to neither hitting nor selecting
 * a record. Key and event times are in clip seconds while a rule's limits are in state seconds, so
 * CheckAttack divides by the state's speed before comparing the two.
 */
#include "content/animation_rules.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "common/enum_names.h"
#include "engine/core/game_object.h"
#include "fighter/animation_index.h"
#include "fighter/check_atk_collider.h"

namespace auraduel::content {

namespace {

// Clip times are written to four decimals.
constexpr float kEps = 1e-4f;

// Decides by exclusion: a property that is neither Active nor Custom counts as a transform, so one
// added to the enum later falls under the rig-only rule until it is excluded here.
bool IsTransform(engine::AnimatedProperty p) {
    return p != engine::AnimatedProperty::Active && p != engine::AnimatedProperty::Custom;
}

bool IsHitEvent(const engine::AnimationEventKey& e) {
    return e.function == "SetHitDataIndex" || e.function == "SetHitDataAndRefresh";
}

// An active track read the way the animator reads it: each key holds until the next.
bool ActiveAt(const engine::AnimationCurve& c, float t) {
    // A time before the first key reads as the first key's value. The curve must have at least one
    // key.
    float v = c.keys.front().value;
    for (const engine::Keyframe& k : c.keys) {
        // The last matching key wins, so the keys must be in time order. The slack lets a key at
        // exactly t count as reached.
        if (k.time <= t + 1e-6f) v = k.value;
    }
    return v > 0.5f;
}

struct Window {
    float on = 0.0f;
    float off = -1.0f;  // < 0: never switched off
};

// Turns key values into on and off edges around 0.5; a key that repeats the current state adds
// nothing. Keys 0:0, 0.2:1, 0.3:1, 0.4:0, 0.6:1 give the windows {0.2, 0.4} and {0.6, -1}.
std::vector<Window> Windows(const engine::AnimationCurve& c) {
    std::vector<Window> out;
    bool active = false;
    for (const engine::Keyframe& k : c.keys) {
        const bool now = k.value > 0.5f;
        if (now && !active) out.push_back({k.time, -1.0f});
        // A window is there to close: active becomes true only once one has been pushed.
        if (!now && active) out.back().off = k.time;
        active = now;
    }
    return out;
}

std::string Seconds(float t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f s", static_cast<double>(t));
    return buf;
}

// A string argument takes precedence; the integer is read only when the string is empty. An empty
// result means no record, which CheckAttack reports.
std::optional<HitDataIndexName> EventRecord(const engine::AnimationEventKey& e) {
    if (e.stringArg.empty()) return EnumFromInt<HitDataIndexName>(e.intArg);
    return EnumFromString<HitDataIndexName>(e.stringArg);
}

// Walks depth first and joins names with '/', so a Rig under BODY becomes "BODY/Rig". The start
// node gets no entry of its own, and siblings of the same name share one path because the sets
// keep a single copy.
void Describe(const engine::Transform& node, const std::string& prefix, TemplateNodes& out) {
    for (const engine::Transform* child : node.children()) {
        const std::string path = prefix + child->gameObject().name();
        out.paths.insert(path);
        if (child->gameObject().GetComponent<CheckAtkCollider>()) out.attackBoxes.insert(path);
        Describe(*child, path + "/", out);
    }
}

void CheckAttack(const std::string& where, const engine::AnimatorState& state,
                 const AttackRule& rule, const CharacterInfo& info, const TemplateNodes& nodes,
                 std::vector<std::string>& faults) {
    const engine::AnimationClip& clip = *state.clip;
    // The state's clock and the clip's run together only at speed 1; scale to state time.
    const float speed = state.speed;
    // The times below are divided by speed, so a state that stands still or runs backwards ends
    // the check here.
    if (speed <= 0.0f) {
        faults.push_back(where + ": an attack state must play (speed " + std::to_string(speed) +
                         ")");
        return;
    }
    if (state.loop) faults.push_back(where + ": an attack clip must not loop");

    std::vector<const engine::AnimationCurve*> boxes;
    for (const engine::AnimationCurve& c : clip.curves()) {
        // An Active track on any other node is left out here; CheckController reports it.
        if (c.property == engine::AnimatedProperty::Active && nodes.attackBoxes.count(c.path)) {
            boxes.push_back(&c);
        }
    }
    std::vector<const engine::AnimationEventKey*> selects;
    for (const engine::AnimationEventKey& e : clip.events()) {
        if (IsHitEvent(e)) selects.push_back(&e);
    }

    // The records it selects exist in this form and belong to this move.
    for (const engine::AnimationEventKey* e : selects) {
        const std::optional<HitDataIndexName> record = EventRecord(*e);
        // State time for the message: an event at 0.3 s of a clip played at speed 1.5 is reported
        // at 0.2000 s.
        const std::string at = where + " at " + Seconds(e->time / speed);
        if (!record || *record == HitDataIndexName::NONE) {
            faults.push_back(at + ": " + e->function + " names no hit record '" + e->stringArg +
                             "'");
            continue;
        }
        const std::string name(EnumToString(*record));
        if (!rule.records.count(*record)) {
            faults.push_back(at + ": selects " + name + ", which is not a record of this move");
        }
        if (!info.FindHitData(*record)) {
            faults.push_back(at + ": selects " + name + ", which the form's hitDataList lacks");
        }
        if (e->function == "SetHitDataAndRefresh" && !rule.refreshAllowed) {
            faults.push_back(at +
                             ": SetHitDataAndRefresh would refresh this state (use "
                             "SetHitDataIndex)");
        }
        for (const engine::AnimationCurve* b : boxes) {
            // Both times are clip time, so neither is scaled. A select on the very key that
            // switches the box on is a fault; one on the key that switches it off is not.
            if (ActiveAt(*b, e->time)) {
                faults.push_back(at + ": the record changes while " + b->path + " is on");
            }
        }
    }

    bool anyHit = false;
    for (const engine::AnimationCurve* b : boxes) {
        const std::string box = where + " " + b->path;
        if (b->keys.front().time > kEps || b->keys.front().value > 0.5f) {
            faults.push_back(box + ": the first key must be the rest state [0, false]");
        }
        const std::vector<Window> windows = Windows(*b);
        for (size_t i = 0; i < windows.size(); ++i) {
            const Window& w = windows[i];
            anyHit = true;
            const float on = w.on / speed;
            // The select must come strictly before the on key; one at the same time does not
            // count.
            const bool selected = std::any_of(selects.begin(), selects.end(), [&](const auto* e) {
                return e->time < w.on - 1e-6f && EventRecord(*e).has_value();
            });
            if (!selected) {
                faults.push_back(box + ": switches on at " + Seconds(on) +
                                 " before any hit record is selected");
            }
            // Only the last window can lack an off key. Without one there is no length or end to
            // measure, so the remaining tests are skipped.
            if (w.off < 0.0f) {
                faults.push_back(box + ": switched on at " + Seconds(on) +
                                 " and never switched off");
                continue;
            }
            const float off = w.off / speed;
            // Measured in state time: a box keyed on for 0.08 s in a clip at speed 2 is on for
            // 0.04 s, under the two-frame minimum of about 0.0444 s. kEps absorbs the rounding of
            // written times.
            if (off - on < 2.0f * kFrame - kEps) {
                faults.push_back(box + ": on for " + Seconds(off - on) +
                                 ", shorter than two frames");
            }
            // The earlier window has an off time, because a new one opens only after the last was
            // closed. A gap from 0.30 s to 0.31 s is under one frame, about 0.0222 s.
            if (i > 0 && on - windows[i - 1].off / speed < kFrame - kEps) {
                faults.push_back(box + ": off for less than a frame before " + Seconds(on) +
                                 ", so the box is not re-armed");
            }
            if (off > rule.limit + kEps) {
                faults.push_back(box + ": still on at " + Seconds(off) +
                                 ", after the state ends at " + Seconds(rule.limit));
            }
            if (rule.chainAt >= 0.0f && off > rule.chainAt + kEps) {
                faults.push_back(box + ": still on at " + Seconds(off) +
                                 ", after the chaining window opens at " + Seconds(rule.chainAt));
            }
            // The clip's length is in clip seconds, so the unscaled off time is compared here,
            // unlike in the two tests above.
            if (w.off > clip.length() + kEps) {
                faults.push_back(box + ": switches off at " + Seconds(off) +
                                 ", after the clip has ended");
            }
        }
    }
    if (!anyHit) faults.push_back(where + ": an attack clip that switches no attack box on");
}

}  // namespace

std::vector<AttackRule> AttackRules(const CharacterInfo& info, float strongMovePushTime) {
    using H = HitDataIndexName;
    std::vector<AttackRule> rules;
    const H combo[] = {H::ATK_COMBO_1, H::ATK_COMBO_2, H::ATK_COMBO_3, H::ATK_COMBO_4};
    // State names count from 0 and records from 1: atkData[0] gives Atk_Combo_0 with ATK_COMBO_1.
    // There are four records, so entries past the fourth get no rule.
    for (size_t i = 0; i < info.atkData.size() && i < 4; ++i) {
        rules.push_back({"Atk_Combo_" + std::to_string(i),
                         {combo[i]},
                         info.atkData[i].endTime,
                         info.atkData[i].changeTime,
                         true});
    }
    const std::set<H> strong = {H::STRONG_ATK_WEAK_0, H::STRONG_ATK_WEAK_1, H::STRONG_ATK_END};
    // The strong attack restarts its clock on any refresh, so it selects without one.
    rules.push_back({"Atk_Strong", strong, info.superMoveData.endAtkTime, -1.0f, false});
    rules.push_back({"Atk_Strong_Dash", strong, info.superMoveData.endAtkTime, -1.0f, false});
    for (const char* d : {"Up", "Down", "Forward", "Back"}) {
        rules.push_back({std::string("Dash_Atk_") + d,
                         {H::DASH_ATK},
                         info.dashAtkStateData.endTime,
                         info.dashAtkStateData.changeTime,
                         true});
    }
    rules.push_back(
        {"Counter", {H::COUNTER_ATK}, info.counterStateData.counterActiveEndTime, -1.0f, true});
    // A refresh ends the rush at once: it must end on contact only.
    rules.push_back({"Move_Push", {H::STRONG_ATK_MOVE}, strongMovePushTime, -1.0f, false});
    return rules;
}

const std::set<std::string_view>& LoopingStates() {
    // Built on the first call and shared afterwards; the views point at string literals, which
    // live as long as the program.
    static const std::set<std::string_view> kLooping = {
        "Idle",  "Move_Up", "Move_Down",         "Move_Forward",         "Move_Back",
        "Block", "Charge",  "Transform_Prepare", "Special_Skill_Charge", "Ultimate_Skill_Charge",
    };
    return kLooping;
}

TemplateNodes DescribeTemplate(const engine::Transform& root) {
    TemplateNodes out;
    Describe(root, "", out);
    return out;
}

std::vector<std::string> CheckPaths(const engine::AnimatorController& controller,
                                    const TemplateNodes& nodes) {
    std::vector<std::string> faults;
    std::set<std::string> reported;
    for (const engine::AnimatorState& s : controller.states()) {
        for (const engine::AnimationCurve& c : s.clip->curves()) {
            // An empty path passes, since the node set has no entry for the template's own root.
            if (c.path.empty() || nodes.paths.count(c.path)) continue;
            // Several curves can key the same node in one state, so a fault is given once per
            // state and path.
            if (reported.insert(s.name + "|" + c.path).second) {
                faults.push_back(controller.name() + "/" + s.name + ": \"" + c.path +
                                 "\" is not a node of the fighter");
            }
        }
    }
    return faults;
}

std::vector<std::string> CheckController(const engine::AnimatorController& controller,
                                         const CharacterInfo& info,
                                         const std::vector<AttackRule>& rules,
                                         const TemplateNodes& nodes) {
    std::vector<std::string> faults;
    const std::string& name = controller.name();
    // A missing state does not stop the check; the states that are there are still walked below.
    for (const AnimationIndex::Entry& e : AnimationIndex::kAll) {
        if (!controller.FindState(e.hash)) {
            faults.push_back(name + ": missing state \"" + std::string(e.stateName) + "\"");
        }
    }
    if (!controller.defaultState() || controller.defaultState()->name != "Idle") {
        faults.push_back(name + ": the default state must be Idle");
    }

    for (const engine::AnimatorState& s : controller.states()) {
        const std::string where = name + "/" + s.name;
        const bool loops = LoopingStates().count(s.name) > 0;
        if (s.loop != loops) {
            faults.push_back(where + (loops ? ": must loop" : ": must play once, not loop"));
        }
        for (const engine::AnimationCurve& c : s.clip->curves()) {
            // Allows BODY/Rig and what lies below it. The slash in the prefix keeps out a sibling
            // such as BODY/Rig2.
            if (IsTransform(c.property) && c.path != "BODY/Rig" &&
                c.path.rfind("BODY/Rig/", 0) != 0) {
                faults.push_back(where + ": keys " + c.propertyName + " of \"" + c.path +
                                 "\"; only the rig under BODY is animated (the fighter moves, "
                                 "mirrors and tilts the root and BODY itself)");
            }
            // Applies to attack and other states alike, so it stands before the two part ways.
            if (c.property == engine::AnimatedProperty::Active &&
                !nodes.attackBoxes.count(c.path)) {
                faults.push_back(where + ": switches \"" + c.path +
                                 "\", which is not an attack box");
            }
        }

        const auto rule = std::find_if(rules.begin(), rules.end(),
                                       [&](const AttackRule& r) { return r.state == s.name; });
        if (rule != rules.end()) {
            CheckAttack(where, s, *rule, info, nodes, faults);
            // The tests below forbid what an attack clip is there to do.
            continue;
        }
        // Anything else neither hits nor selects a record.
        for (const engine::AnimationEventKey& e : s.clip->events()) {
            if (IsHitEvent(e)) {
                faults.push_back(where + ": " + e.function + " in a clip that is not an attack");
            }
        }
        for (const engine::AnimationCurve& c : s.clip->curves()) {
            if (c.property != engine::AnimatedProperty::Active) continue;
            for (const engine::Keyframe& k : c.keys) {
                // Keys that keep a box off are allowed here. The first key that turns it on is
                // reported and the rest of the track skipped, so a track gives one fault at most.
                if (k.value > 0.5f) {
                    faults.push_back(where + ": switches " + c.path +
                                     " on in a clip that is not an attack");
                    break;
                }
            }
        }
    }
    return faults;
}

}  // namespace auraduel::content
