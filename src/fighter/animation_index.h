/*
 * Gives each fighter animation state a compile-time integer constant hashed from its name, so that
 * game code can play states without handling strings. A table at the end repeats the constants
 * beside their own names and state names, letting checks walk them all. The constants and the
 * table are separate lists, so a new state has to be added to both and the table's size raised.
 */
#pragma once
// Name hashes of the fighter's animator states. The fighter plays states by hash; every fighter
// animator controller contains states with these names.
#include <array>
#include <string_view>

#include "engine/anim/anim_hash.h"

namespace auraduel {

// Holds only static constants and the table, so it is used as a scope, as in AnimationIndex::IDLE,
// and needs no instance.
struct AnimationIndex {
    // Being constexpr, the hashes cost nothing at run time and can serve as case labels; two names
    // with the same hash would then fail to compile as duplicate cases.
    static constexpr int WIN = engine::HashAnimationName("Win");
    static constexpr int INTRO = engine::HashAnimationName("Intro");
    static constexpr int IDLE = engine::HashAnimationName("Idle");
    static constexpr int PREPARE = engine::HashAnimationName("Prepare");
    // The state name has a small "u" here, unlike "Move_Up". The literal has to follow the
    // controller's own spelling, whatever the pattern of the other names.
    static constexpr int SHOW_UP = engine::HashAnimationName("Show_up");
    static constexpr int BLOCK = engine::HashAnimationName("Block");
    static constexpr int COUNTER = engine::HashAnimationName("Counter");
    static constexpr int COUNTER_PREPARE = engine::HashAnimationName("Counter_Prepare");
    static constexpr int CHARGE = engine::HashAnimationName("Charge");
    static constexpr int TRANSFORM = engine::HashAnimationName("Transform");
    static constexpr int TRANSFORM_PREPARE = engine::HashAnimationName("Transform_Prepare");
    static constexpr int MOVE_UP = engine::HashAnimationName("Move_Up");
    static constexpr int MOVE_DOWN = engine::HashAnimationName("Move_Down");
    static constexpr int MOVE_FORWARD = engine::HashAnimationName("Move_Forward");
    static constexpr int MOVE_BACK = engine::HashAnimationName("Move_Back");
    static constexpr int MOVE_PUSH = engine::HashAnimationName("Move_Push");
    // Each numbered state has a constant of its own. Nothing makes their hashes consecutive, so
    // the next combo step cannot be had by adding 1 to this one; choose the constant by name.
    static constexpr int ATK_COMBO_0 = engine::HashAnimationName("Atk_Combo_0");
    static constexpr int ATK_COMBO_1 = engine::HashAnimationName("Atk_Combo_1");
    static constexpr int ATK_COMBO_2 = engine::HashAnimationName("Atk_Combo_2");
    static constexpr int ATK_COMBO_3 = engine::HashAnimationName("Atk_Combo_3");
    // The constant and the state differ in wording here: SUPER_ATK plays "Atk_Strong". Search for
    // the state name when looking in a controller.
    static constexpr int SUPER_ATK = engine::HashAnimationName("Atk_Strong");
    // Same difference as SUPER_ATK: the state is "Atk_Strong_Dash".
    static constexpr int SUPER_ATK_DASH = engine::HashAnimationName("Atk_Strong_Dash");
    static constexpr int NORMAL_SKILL_0 = engine::HashAnimationName("Normal_Skill_0");
    static constexpr int NORMAL_SKILL_1 = engine::HashAnimationName("Normal_Skill_1");
    static constexpr int ULTIMATE_SKILL = engine::HashAnimationName("Ultimate_Skill");
    static constexpr int ULTIMATE_SKILL_CHARGE = engine::HashAnimationName("Ultimate_Skill_Charge");
    static constexpr int SPECIAL_SKILL_CHARGE = engine::HashAnimationName("Special_Skill_Charge");
    static constexpr int SPECIAL_SKILL = engine::HashAnimationName("Special_Skill");
    static constexpr int HIT_NORMAL_0 = engine::HashAnimationName("Hit_Normal_0");
    static constexpr int HIT_NORMAL_1 = engine::HashAnimationName("Hit_Normal_1");
    static constexpr int HIT_HARD = engine::HashAnimationName("Hit_Hard");
    static constexpr int DEAD = engine::HashAnimationName("Dead");
    static constexpr int FALL = engine::HashAnimationName("Fall");
    static constexpr int DASH = engine::HashAnimationName("Dash");
    static constexpr int DASH_END = engine::HashAnimationName("Dash_End");
    static constexpr int DASH_ATK_UP = engine::HashAnimationName("Dash_Atk_Up");
    static constexpr int DASH_ATK_DOWN = engine::HashAnimationName("Dash_Atk_Down");
    static constexpr int DASH_ATK_FORWARD = engine::HashAnimationName("Dash_Atk_Forward");
    static constexpr int DASH_ATK_BACK = engine::HashAnimationName("Dash_Atk_Back");

    // Every state name with its hash, for the animation checks and tools.
    struct Entry {
        std::string_view field;      // the constant's name above
        std::string_view stateName;  // the animator state it hashes
        // Filled from the constant rather than hashed again from `stateName`, so a check can hash
        // `stateName` itself and compare. If a row paired "Idle" with WIN, the two numbers would
        // disagree.
        int hash;
    };
    // Rows keep the order of the constants above, which makes a missing one easy to spot. The size
    // is written by hand: a 40th row without raising it does not compile, while raising it without
    // adding a row leaves an entry with empty names and hash 0. The views point at string
    // literals, so entries can be copied and kept freely.
    static constexpr std::array<Entry, 39> kAll = {{
        {"WIN", "Win", WIN},
        {"INTRO", "Intro", INTRO},
        {"IDLE", "Idle", IDLE},
        {"PREPARE", "Prepare", PREPARE},
        {"SHOW_UP", "Show_up", SHOW_UP},
        {"BLOCK", "Block", BLOCK},
        {"COUNTER", "Counter", COUNTER},
        {"COUNTER_PREPARE", "Counter_Prepare", COUNTER_PREPARE},
        {"CHARGE", "Charge", CHARGE},
        {"TRANSFORM", "Transform", TRANSFORM},
        {"TRANSFORM_PREPARE", "Transform_Prepare", TRANSFORM_PREPARE},
        {"MOVE_UP", "Move_Up", MOVE_UP},
        {"MOVE_DOWN", "Move_Down", MOVE_DOWN},
        {"MOVE_FORWARD", "Move_Forward", MOVE_FORWARD},
        {"MOVE_BACK", "Move_Back", MOVE_BACK},
        {"MOVE_PUSH", "Move_Push", MOVE_PUSH},
        {"ATK_COMBO_0", "Atk_Combo_0", ATK_COMBO_0},
        {"ATK_COMBO_1", "Atk_Combo_1", ATK_COMBO_1},
        {"ATK_COMBO_2", "Atk_Combo_2", ATK_COMBO_2},
        {"ATK_COMBO_3", "Atk_Combo_3", ATK_COMBO_3},
        {"SUPER_ATK", "Atk_Strong", SUPER_ATK},
        {"SUPER_ATK_DASH", "Atk_Strong_Dash", SUPER_ATK_DASH},
        {"NORMAL_SKILL_0", "Normal_Skill_0", NORMAL_SKILL_0},
        {"NORMAL_SKILL_1", "Normal_Skill_1", NORMAL_SKILL_1},
        {"ULTIMATE_SKILL", "Ultimate_Skill", ULTIMATE_SKILL},
        {"ULTIMATE_SKILL_CHARGE", "Ultimate_Skill_Charge", ULTIMATE_SKILL_CHARGE},
        {"SPECIAL_SKILL_CHARGE", "Special_Skill_Charge", SPECIAL_SKILL_CHARGE},
        {"SPECIAL_SKILL", "Special_Skill", SPECIAL_SKILL},
        {"HIT_NORMAL_0", "Hit_Normal_0", HIT_NORMAL_0},
        {"HIT_NORMAL_1", "Hit_Normal_1", HIT_NORMAL_1},
        {"HIT_HARD", "Hit_Hard", HIT_HARD},
        {"DEAD", "Dead", DEAD},
        {"FALL", "Fall", FALL},
        {"DASH", "Dash", DASH},
        {"DASH_END", "Dash_End", DASH_END},
        {"DASH_ATK_UP", "Dash_Atk_Up", DASH_ATK_UP},
        {"DASH_ATK_DOWN", "Dash_Atk_Down", DASH_ATK_DOWN},
        {"DASH_ATK_FORWARD", "Dash_Atk_Forward", DASH_ATK_FORWARD},
        {"DASH_ATK_BACK", "Dash_Atk_Back", DASH_ATK_BACK},
    }};
};

}  // namespace auraduel
