/*
 * Turns the JSON object of one AI level into a BOTSetting, giving each number its permitted bounds
 * as it is read. ReadRecord pairs keys with fields, and FromJson hands out a record only if the
 * reader ends without an error. Problems collect in the DataReader, so its state is checked once,
 * after the whole read.
 */
#include "ai/bot_setting.h"

#include <string>

#include "engine/core/log.h"
#include "fighter/data_reader.h"

namespace auraduel {
namespace {

// A percentage.
void Rate(DataReader& r, const nlohmann::json& j, std::string_view name, int& out) {
    // The rules test a draw modulo 100 against the rate: a draw of 9999 leaves 99, so 100 passes
    // on every draw and 0 on none.
    r.Field(j, name, out, Range{0, 100});
}

void Distance(DataReader& r, const nlohmann::json& j, std::string_view name, float& out) {
    r.Field(j, name, out, Range{0, 100000});
}

}  // namespace

// Each key matches its field's name letter for letter, so renaming one here means changing the
// data too. Nothing is returned: failure shows only in `r`.
void ReadRecord(DataReader& r, const nlohmann::json& j, BOTSetting& out) {
    Distance(r, j, "melee_range", out.melee_range);
    Distance(r, j, "defend_move_range", out.defend_move_range);
    Distance(r, j, "strong_atk_range", out.strong_atk_range);
    Rate(r, j, "defend_rate", out.defend_rate);
    Rate(r, j, "counter_atk_rate", out.counter_atk_rate);
    Rate(r, j, "counter_strong_atk_rate", out.counter_strong_atk_rate);
    Rate(r, j, "counter_counter_rate", out.counter_counter_rate);
    Rate(r, j, "break_block_rate", out.break_block_rate);
    Rate(r, j, "block_counter_rate", out.block_counter_rate);
    Rate(r, j, "melee_rate", out.melee_rate);
    Rate(r, j, "atk_combo_rate", out.atk_combo_rate);
    Rate(r, j, "atk_strong_rate", out.atk_strong_rate);
    Rate(r, j, "counter_tate", out.counter_tate);
    Rate(r, j, "stop_atk_rate", out.stop_atk_rate);
    Rate(r, j, "dash_atk_combo_rate", out.dash_atk_combo_rate);
    Rate(r, j, "dash_atk_strong_rate", out.dash_atk_strong_rate);
    Rate(r, j, "dash_atk_counter_rate", out.dash_atk_counter_rate);
    Rate(r, j, "normal_skill_rate", out.normal_skill_rate);
    Rate(r, j, "normal_skill_stop_rate", out.normal_skill_stop_rate);
    Rate(r, j, "ultimate_skill_rate", out.ultimate_skill_rate);
    Rate(r, j, "special_skill_rate", out.special_skill_rate);
    Rate(r, j, "end_combo_with_ultimate_rate", out.end_combo_with_ultimate_rate);
    Rate(r, j, "end_combo_with_special_rate", out.end_combo_with_special_rate);
    Rate(r, j, "counter_ultimate_skill_rate", out.counter_ultimate_skill_rate);
    Rate(r, j, "counter_special_skill_rate", out.counter_special_skill_rate);
    Rate(r, j, "charge_rate", out.charge_rate);
    Rate(r, j, "transorm_rate", out.transorm_rate);
    Rate(r, j, "powerup_rate", out.powerup_rate);
    // Seconds, not a percentage or a distance, hence its own bounds.
    r.Field(j, "action_delay", out.action_delay, Range{0, 60});
}

// `path` only labels the log line; no file is opened here.
std::optional<BOTSetting> BOTSetting::FromJson(const nlohmann::json& json, std::string_view path) {
    BOTSetting setting;
    DataReader reader;
    reader.Value(json, setting);
    if (!reader.ok()) {
        engine::Log::Error("[BOTSetting] " + std::string(path) +
                           " is not a BOTSetting: " + reader.error());
        return std::nullopt;
    }
    return setting;
}

}  // namespace auraduel
