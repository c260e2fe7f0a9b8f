#pragma once
// Data of the computer fighter's AI: the task it intends to do next, the alert bits through which
// it learns what the human fighter has just started, and the tuning record of one AI level.
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <utility>

#include "common/enum_names.h"

namespace auraduel {

class DataReader;

enum class TaskIndex : int {
    None = 0,
    WantToAtk = 1,           // melee combo
    WantToStrongAtk = 2,     // strong attack
    WantToCounter = 3,       // counter stance
    WantToUltimateMove = 4,  // ultimate ki skill
    WantToSpecialMove = 5,   // special ki skill
    WantToTransform = 6,
    WantToPowerUp = 7,
    WantToChargeEnergy = 8,
    WantToNormalMove = 9,  // normal ki blast
};

// What the human fighter has started since the computer fighter's last frame. A bit set: the
// empty set is NONE (1), not 0, and the rules only ever test single bits. BOTControl refers to it
// as its nested ALERT (`using ALERT = auraduel::ALERT;`).
enum class ALERT : int {
    NONE = 1,
    ATTACK_NORMAL = 2,
    ATTACK_STRONG = 4,
    COUNTER = 8,
    NORMAL_SKILL = 16,
    ULTIMATE_SKILL = 32,
    SPECIAL_SKILL = 64,
};

constexpr ALERT operator|(ALERT a, ALERT b) {
    return static_cast<ALERT>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr ALERT& operator|=(ALERT& a, ALERT b) {
    return a = a | b;
}
// Whether every bit of `bit` is set in `flags`.
constexpr bool HasAlert(ALERT flags, ALERT bit) {
    return (static_cast<int>(flags) & static_cast<int>(bit)) == static_cast<int>(bit);
}

// Number of AI levels; IngameGlobalSetting holds one BOTSetting per level, 0 (gentle) to 4.
inline constexpr int kBotLevelCount = 5;

// One AI level. Rates are integer percentages 0..100, tested as (draw 0..9999) mod 100 < rate;
// ranges are world distances; action_delay is seconds. No defaults: every value is authored.
struct BOTSetting {
    float melee_range = 0;
    float defend_move_range = 0;
    float strong_atk_range = 0;
    int defend_rate = 0;
    int counter_atk_rate = 0;
    int counter_strong_atk_rate = 0;
    int counter_counter_rate = 0;
    int break_block_rate = 0;
    int block_counter_rate = 0;
    int melee_rate = 0;
    int atk_combo_rate = 0;
    int atk_strong_rate = 0;
    int counter_tate = 0;  // kept in the record; no rule reads it
    int stop_atk_rate = 0;
    int dash_atk_combo_rate = 0;
    int dash_atk_strong_rate = 0;
    int dash_atk_counter_rate = 0;  // kept in the record; no rule reads it
    int normal_skill_rate = 0;
    int normal_skill_stop_rate = 0;
    int ultimate_skill_rate = 0;
    int special_skill_rate = 0;
    int end_combo_with_ultimate_rate = 0;
    int end_combo_with_special_rate = 0;
    int counter_ultimate_skill_rate = 0;
    int counter_special_skill_rate = 0;
    int charge_rate = 0;
    int transorm_rate = 0;
    int powerup_rate = 0;
    float action_delay = 0;

    // A record from its JSON object (every field required, rates within 0..100, ranges not
    // negative); none with one error line naming `path` otherwise.
    static std::optional<BOTSetting> FromJson(const nlohmann::json& json, std::string_view path);
};

// Reads a BOTSetting inside a larger document (see fighter/data_reader.h).
void ReadRecord(DataReader& reader, const nlohmann::json& json, BOTSetting& out);

template <>
struct EnumNames<TaskIndex> {
    static constexpr std::string_view type = "TaskIndex";
    static constexpr std::array<std::pair<std::string_view, TaskIndex>, 10> values = {{
        {"None", TaskIndex::None},
        {"WantToAtk", TaskIndex::WantToAtk},
        {"WantToStrongAtk", TaskIndex::WantToStrongAtk},
        {"WantToCounter", TaskIndex::WantToCounter},
        {"WantToUltimateMove", TaskIndex::WantToUltimateMove},
        {"WantToSpecialMove", TaskIndex::WantToSpecialMove},
        {"WantToTransform", TaskIndex::WantToTransform},
        {"WantToPowerUp", TaskIndex::WantToPowerUp},
        {"WantToChargeEnergy", TaskIndex::WantToChargeEnergy},
        {"WantToNormalMove", TaskIndex::WantToNormalMove},
    }};
};

// Where the AI finds the settings of its level: the battle's settings (IngameGlobalSetting)
// implement it and the battle hands them to the computer fighter's AI before building it.
class BotSettingTable {
  public:
    virtual ~BotSettingTable() = default;
    virtual const BOTSetting& GetBotSettingData(int index) const = 0;
};

}  // namespace auraduel
