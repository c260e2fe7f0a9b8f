#pragma once
// The fighter's sounds: which moment a sound belongs to (SoundIndex) and how it is played
// (SoundData, one record per sound in the tuning asset).
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "common/enum_names.h"

namespace auraduel {

enum class SoundIndex : int {
    None = 0,
    TELEPORT = 1,
    KI_CHARGE_START = 2,
    KI_CHARGE_LOOP = 3,
    JUMP = 4,
    ATK_1 = 5,
    ATK_2 = 6,
    ATK_3 = 7,
    HIT_1 = 8,
    HIT_2 = 9,
    HIT_3 = 10,
    HIT_4 = 11,
    HIT_5 = 12,
    // 13 is unused.
    ULTIMATE_SKILL_CHARGE = 14,
    ULTIMATE_SKILL_ACTIVE = 15,
    TRANSFORM = 16,
    COUNTER = 17,
    GROUND_SMASH = 18,
    SPECIAL_SKILL_ACTIVE = 19,
    SPECIAL_SKILL_EXPLOSION = 20,
    DRAGON_PUNCH = 21,
};

template <>
struct EnumNames<SoundIndex> {
    static constexpr std::string_view type = "SoundIndex";
    static constexpr std::array<std::pair<std::string_view, SoundIndex>, 21> values = {{
        {"None", SoundIndex::None},
        {"TELEPORT", SoundIndex::TELEPORT},
        {"KI_CHARGE_START", SoundIndex::KI_CHARGE_START},
        {"KI_CHARGE_LOOP", SoundIndex::KI_CHARGE_LOOP},
        {"JUMP", SoundIndex::JUMP},
        {"ATK_1", SoundIndex::ATK_1},
        {"ATK_2", SoundIndex::ATK_2},
        {"ATK_3", SoundIndex::ATK_3},
        {"HIT_1", SoundIndex::HIT_1},
        {"HIT_2", SoundIndex::HIT_2},
        {"HIT_3", SoundIndex::HIT_3},
        {"HIT_4", SoundIndex::HIT_4},
        {"HIT_5", SoundIndex::HIT_5},
        {"ULTIMATE_SKILL_CHARGE", SoundIndex::ULTIMATE_SKILL_CHARGE},
        {"ULTIMATE_SKILL_ACTIVE", SoundIndex::ULTIMATE_SKILL_ACTIVE},
        {"TRANSFORM", SoundIndex::TRANSFORM},
        {"COUNTER", SoundIndex::COUNTER},
        {"GROUND_SMASH", SoundIndex::GROUND_SMASH},
        {"SPECIAL_SKILL_ACTIVE", SoundIndex::SPECIAL_SKILL_ACTIVE},
        {"SPECIAL_SKILL_EXPLOSION", SoundIndex::SPECIAL_SKILL_EXPLOSION},
        {"DRAGON_PUNCH", SoundIndex::DRAGON_PUNCH},
    }};
};

// One sound of a fighter. `clip` is the resource path of the sound's description (the clip is
// synthesised from it at load); the audio handle gives every record its own source.
struct SoundData {
    SoundIndex soundIndex = SoundIndex::None;
    std::string clip;
    float volume = 0.7f;
    float pitch = 1.0f;
    bool isLoop = false;
};

}  // namespace auraduel
