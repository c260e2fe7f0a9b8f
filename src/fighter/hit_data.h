#pragma once
// Hit records: what happens to the victim of each kind of hit a fighter deals. A fighter's tuning
// asset lists them; the attack animations select one by name (SetHitDataIndex) before an attack
// box becomes active, and skills select theirs in code.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "common/enum_names.h"
#include "fighter/push_type.h"
#include "fx/sound_data.h"

namespace auraduel {

enum class HitDataIndexName : int {
    NONE = 0,
    ATK_COMBO_1 = 1,
    ATK_COMBO_2 = 2,
    ATK_COMBO_3 = 3,
    ATK_COMBO_4 = 4,
    NORMAL_MOVE = 5,
    ULTIMATE_MOVE_0 = 6,
    STRONG_ATK_WEAK_1 = 7,
    STRONG_ATK_END = 8,
    STRONG_ATK_MOVE = 9,
    DASH_ATK = 10,
    COUNTER = 11,
    COUNTER_ATK = 12,
    ULTIMATE_MOVE_1 = 13,
    ULTIMATE_MOVE_LOSE = 14,
    STRONG_ATK_WEAK_0 = 15,
    SPECIAL_SKILL_NORMAL = 16,
    SPECIAL_SKILL_END = 17,
};

// Which reaction the victim gets.
enum class HitType : int { NORMAL = 0, HARD = 1, BROKEN = 2 };

// Which reel the victim plays in the normal-hit state; anything but NONE also shakes the camera.
enum class HitAnimation : int { NONE = 0, HIT_UP = 1, HIT_BACK = 2, HIT_HARD = 3 };

// The value is the damage multiplier applied to the victim's damage_base. Only these values exist.
enum class HitDamageType : int {
    NONE = 0,
    DAMAGE_BASE = 1,
    DAMAGE_X_2 = 2,
    DAMAGE_X_3 = 3,
    DAMAGE_X_4 = 4,
    DAMAGE_X_6 = 6,
    DAMAGE_X10 = 10,
    DAMAGE_X12 = 12,
    DAMAGE_X20 = 20,
};

struct HitData {
    HitDataIndexName index = HitDataIndexName::NONE;
    HitType hitType = HitType::NORMAL;
    HitAnimation hitAnimation = HitAnimation::NONE;
    SoundIndex hitSound = SoundIndex::None;
    PushType pushType = PushType::NONE;  // the victim's knock-back
    HitDamageType damageType = HitDamageType::NONE;
    std::string hitFx;           // resource path of the hit effect template; empty for none
    float pushDirection = 0.0f;  // degrees; positive tilts the knock-back upwards
    float stunTime = 0.0f;       // seconds in the hit state
    bool canCounter = false;     // an armed counter of the victim catches this hit
    bool canBreakBlock = false;  // shows its effect and sound on a blocking victim
};

// Every hit record a fighter's moves select. A playable form's asset carries one of each.
inline constexpr std::array<HitDataIndexName, 17> kRequiredHitRecords = {
    HitDataIndexName::ATK_COMBO_1,       HitDataIndexName::ATK_COMBO_2,
    HitDataIndexName::ATK_COMBO_3,       HitDataIndexName::ATK_COMBO_4,
    HitDataIndexName::NORMAL_MOVE,       HitDataIndexName::ULTIMATE_MOVE_0,
    HitDataIndexName::STRONG_ATK_WEAK_1, HitDataIndexName::STRONG_ATK_END,
    HitDataIndexName::STRONG_ATK_MOVE,   HitDataIndexName::DASH_ATK,
    HitDataIndexName::COUNTER,           HitDataIndexName::COUNTER_ATK,
    HitDataIndexName::ULTIMATE_MOVE_1,   HitDataIndexName::ULTIMATE_MOVE_LOSE,
    HitDataIndexName::STRONG_ATK_WEAK_0, HitDataIndexName::SPECIAL_SKILL_NORMAL,
    HitDataIndexName::SPECIAL_SKILL_END,
};

template <>
struct EnumNames<HitDataIndexName> {
    static constexpr std::string_view type = "HitDataIndexName";
    static constexpr std::array<std::pair<std::string_view, HitDataIndexName>, 18> values = {{
        {"NONE", HitDataIndexName::NONE},
        {"ATK_COMBO_1", HitDataIndexName::ATK_COMBO_1},
        {"ATK_COMBO_2", HitDataIndexName::ATK_COMBO_2},
        {"ATK_COMBO_3", HitDataIndexName::ATK_COMBO_3},
        {"ATK_COMBO_4", HitDataIndexName::ATK_COMBO_4},
        {"NORMAL_MOVE", HitDataIndexName::NORMAL_MOVE},
        {"ULTIMATE_MOVE_0", HitDataIndexName::ULTIMATE_MOVE_0},
        {"STRONG_ATK_WEAK_1", HitDataIndexName::STRONG_ATK_WEAK_1},
        {"STRONG_ATK_END", HitDataIndexName::STRONG_ATK_END},
        {"STRONG_ATK_MOVE", HitDataIndexName::STRONG_ATK_MOVE},
        {"DASH_ATK", HitDataIndexName::DASH_ATK},
        {"COUNTER", HitDataIndexName::COUNTER},
        {"COUNTER_ATK", HitDataIndexName::COUNTER_ATK},
        {"ULTIMATE_MOVE_1", HitDataIndexName::ULTIMATE_MOVE_1},
        {"ULTIMATE_MOVE_LOSE", HitDataIndexName::ULTIMATE_MOVE_LOSE},
        {"STRONG_ATK_WEAK_0", HitDataIndexName::STRONG_ATK_WEAK_0},
        {"SPECIAL_SKILL_NORMAL", HitDataIndexName::SPECIAL_SKILL_NORMAL},
        {"SPECIAL_SKILL_END", HitDataIndexName::SPECIAL_SKILL_END},
    }};
};

template <>
struct EnumNames<HitType> {
    static constexpr std::string_view type = "HitType";
    static constexpr std::array<std::pair<std::string_view, HitType>, 3> values = {{
        {"NORMAL", HitType::NORMAL},
        {"HARD", HitType::HARD},
        {"BROKEN", HitType::BROKEN},
    }};
};

template <>
struct EnumNames<HitAnimation> {
    static constexpr std::string_view type = "HitAnimation";
    static constexpr std::array<std::pair<std::string_view, HitAnimation>, 4> values = {{
        {"NONE", HitAnimation::NONE},
        {"HIT_UP", HitAnimation::HIT_UP},
        {"HIT_BACK", HitAnimation::HIT_BACK},
        {"HIT_HARD", HitAnimation::HIT_HARD},
    }};
};

template <>
struct EnumNames<HitDamageType> {
    static constexpr std::string_view type = "HitDamageType";
    static constexpr std::array<std::pair<std::string_view, HitDamageType>, 9> values = {{
        {"NONE", HitDamageType::NONE},
        {"DAMAGE_BASE", HitDamageType::DAMAGE_BASE},
        {"DAMAGE_X_2", HitDamageType::DAMAGE_X_2},
        {"DAMAGE_X_3", HitDamageType::DAMAGE_X_3},
        {"DAMAGE_X_4", HitDamageType::DAMAGE_X_4},
        {"DAMAGE_X_6", HitDamageType::DAMAGE_X_6},
        {"DAMAGE_X10", HitDamageType::DAMAGE_X10},
        {"DAMAGE_X12", HitDamageType::DAMAGE_X12},
        {"DAMAGE_X20", HitDamageType::DAMAGE_X20},
    }};
};

}  // namespace auraduel
