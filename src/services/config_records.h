#pragma once
// Records of the six game tables. Field names are the authored snake_case names and appear in the
// table files exactly as written here; `Fields()` lists them once for loading and key lookup,
// with the bounds of every number that a battle or a screen computes with (docs/tables.md).
#include <array>
#include <string>
#include <string_view>

#include "services/kv_data_table.h"

namespace auraduel {

// Bounds of the table numbers. Far beyond any design, and small enough that the game's arithmetic
// with them cannot overflow: HP up to a million, hits of at most 20 x 100000 damage, money and
// prices that fit many purchases in an int.
inline constexpr double kMaxHp = 1000000;
inline constexpr double kMaxKi = 100000;
inline constexpr double kMaxSpeed = 100000;  // world units per second
inline constexpr double kMaxDamage = 100000;
inline constexpr double kMaxPrice = 1000000;
inline constexpr double kMaxStage = 100000;
inline constexpr double kMaxAiLevel = 4;
inline constexpr double kMaxId = 2147483647;

// One playable or boss fighter form.
struct ConfigWarriorRecord {
    static constexpr std::string_view kTypeName = "ConfigWarriorRecord";

    int id = 0;
    std::string name;
    std::string avatar;        // stem of the picture names, see GetAvatar
    std::string config_asset;  // tuning asset, loaded as "CharacterInfo/{0}"
    int unlock_price = 0;      // 0: unlocked for every player from the start
    bool show_on_shop = false;
    int unlock_stage = 0;  // > 0: finishing this story stage (1-based) unlocks the fighter

    // Small avatar and full-size picture share one name, "{avatar}_{id}"; they live in different
    // sprite packs.
    std::string GetAvatar() const;
    std::string GetFullAvatar() const;

    static const auto& Fields() {
        using R = ConfigWarriorRecord;
        static const auto fields = std::to_array<RecordField<R>>({
            {"id", &R::id},
            {"name", &R::name},
            {"avatar", &R::avatar},
            {"config_asset", &R::config_asset},
            {"unlock_price", &R::unlock_price, 0, kMaxPrice},
            {"show_on_shop", &R::show_on_shop},
            {"unlock_stage", &R::unlock_stage, 0, kMaxStage},
        });
        return fields;
    }
};

// Power numbers of one power level.
struct ConfigWarriorPowerRecord {
    static constexpr std::string_view kTypeName = "ConfigWarriorPowerRecord";

    int id = 0;  // power level
    int max_hp = 0;
    int def = 0;
    float max_ki = 0.0f;
    float speed_x = 0.0f;
    float speed_y = 0.0f;
    float damage = 0.0f;

    static const auto& Fields() {
        using R = ConfigWarriorPowerRecord;
        static const auto fields = std::to_array<RecordField<R>>({
            {"id", &R::id},
            {"max_hp", &R::max_hp, 1, kMaxHp},
            {"def", &R::def, 0, kMaxHp},
            {"max_ki", &R::max_ki, 1, kMaxKi},
            {"speed_x", &R::speed_x, 0, kMaxSpeed},
            {"speed_y", &R::speed_y, 0, kMaxSpeed},
            {"damage", &R::damage, 0, kMaxDamage},
        });
        return fields;
    }
};

// One game mode; the id is the GameMode value.
struct ConfigGameModeRecord {
    static constexpr std::string_view kTypeName = "ConfigGameModeRecord";

    int id = 0;
    std::string name;
    int reward = 0;  // negative: shown as "x???"
    std::string trainer_img;
    std::string rule;

    static const auto& Fields() {
        using R = ConfigGameModeRecord;
        static const auto fields = std::to_array<RecordField<R>>({
            {"id", &R::id},
            {"name", &R::name},
            {"reward", &R::reward},
            {"trainer_img", &R::trainer_img},
            {"rule", &R::rule},
        });
        return fields;
    }
};

// One story stage; the id is the save data's challengesID (from 0).
struct ConfigChallengesRecord {
    static constexpr std::string_view kTypeName = "ConfigChallengesRecord";

    int id = 0;
    std::string name;
    int player_id = 0;
    int enemy_id = 0;
    int map_id = 0;
    int difficult = 0;  // AI level 0..4
    int unlock = 0;     // > 0: warrior id unlocked by winning the stage

    static const auto& Fields() {
        using R = ConfigChallengesRecord;
        static const auto fields = std::to_array<RecordField<R>>({
            {"id", &R::id},
            {"name", &R::name},
            {"player_id", &R::player_id},
            {"enemy_id", &R::enemy_id},
            {"map_id", &R::map_id},
            {"difficult", &R::difficult, 0, kMaxAiLevel},
            {"unlock", &R::unlock, 0, kMaxId},
        });
        return fields;
    }
};

// One boss, in the order they are fought; the id is the save data's bossID (from 0).
struct ConfigBossRecord {
    static constexpr std::string_view kTypeName = "ConfigBossRecord";

    int id = 0;
    int reward = 0;
    int boss_id = 0;  // warrior id
    int map_id = 0;
    int power_id = 0;
    int hp = 0;         // full HP; damage carries over between attempts
    int difficult = 0;  // AI level 0..4

    static const auto& Fields() {
        using R = ConfigBossRecord;
        static const auto fields = std::to_array<RecordField<R>>({
            {"id", &R::id},
            {"reward", &R::reward},
            {"boss_id", &R::boss_id},
            {"map_id", &R::map_id},
            {"power_id", &R::power_id},
            {"hp", &R::hp, 1, kMaxHp},
            {"difficult", &R::difficult, 0, kMaxAiLevel},
        });
        return fields;
    }
};

// One stage. Random stage choice draws 1..N, so ids run 1..N.
struct ConfigBattleMapRecord {
    static constexpr std::string_view kTypeName = "ConfigBattleMapRecord";

    int id = 0;
    std::string name;
    std::string image;      // preview sprite on the selection screens
    std::string template_;  // stage template, loaded as "Map/{0}"; authored as "template"

    static const auto& Fields() {
        using R = ConfigBattleMapRecord;
        static const auto fields = std::to_array<RecordField<R>>({
            {"id", &R::id},
            {"name", &R::name},
            {"image", &R::image},
            {"template", &R::template_},
        });
        return fields;
    }
};

}  // namespace auraduel
