#pragma once
// The rules a fighter's animator controller must keep so that the fighter states can run it
// (docs/fighter_animation.md): every state name, loop flags, rig-only transform tracks, and for
// the attack clips the order of hit-record events and attack boxes and their timing against
// the form's tuning. Each check returns the faults it found, one line each, empty when clean.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/transform.h"
#include "fighter/character_info.h"
#include "fighter/hit_data.h"

namespace auraduel::content {

constexpr float kFrame = 1.0f / 45.0f;

// What an attack state's clip may select and how long its boxes may stay on.
struct AttackRule {
    std::string state;
    std::set<HitDataIndexName> records;  // the records it may select (at least one)
    float limit = 0.0f;                  // the state's own length: every box is off by then
    float chainAt = -1.0f;               // the chaining window opens here (< 0: none)
    bool refreshAllowed = false;         // the state ignores a bare RefreshState
};

// The attack states of a form, timed by its tuning and the strong rush's push time.
std::vector<AttackRule> AttackRules(const CharacterInfo& info, float strongMovePushTime);

// The states that loop; every other fighter state plays once.
const std::set<std::string_view>& LoopingStates();

// Node paths below a built fighter template, and those of its attack boxes (nodes with a
// CheckAtkCollider).
struct TemplateNodes {
    std::set<std::string> paths;
    std::set<std::string> attackBoxes;
};
TemplateNodes DescribeTemplate(const engine::Transform& root);

// Every track path of every clip names a node of the template.
std::vector<std::string> CheckPaths(const engine::AnimatorController& controller,
                                    const TemplateNodes& nodes);

// Everything else: states, loops, what may be keyed, and the attack rules.
std::vector<std::string> CheckController(const engine::AnimatorController& controller,
                                         const CharacterInfo& info,
                                         const std::vector<AttackRule>& rules,
                                         const TemplateNodes& nodes);

}  // namespace auraduel::content
