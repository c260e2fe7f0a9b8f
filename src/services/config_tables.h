#pragma once
// The six game tables and their loader from JSON.
//
// File shape: {"primaryKeyName": "id", "records": [ {<every field of the record>}, ... ]}.
// Every field of a record is required and must have its field's JSON type; members the record does
// not declare are ignored, so authors may keep notes (for example "_note") next to the values.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "services/config_records.h"
#include "services/kv_data_table.h"

namespace auraduel {

class ConfigWarrior : public KvDataTable<ConfigWarriorRecord> {
  public:
    static constexpr std::string_view kResourcePath = "DataTable/ConfigWarrior";
    // Each table's FromJson serves engine::Resources::Load<Table>; it is LoadConfigTable.
    static std::shared_ptr<ConfigWarrior> FromJson(const nlohmann::json& json,
                                                   std::string_view path);
    // First record whose id equals `id`, scanning from index 0; none if absent.
    const ConfigWarriorRecord* GetWarriorById(int id) const;
};

class ConfigWarriorPower : public KvDataTable<ConfigWarriorPowerRecord> {
  public:
    static constexpr std::string_view kResourcePath = "DataTable/ConfigWarriorPower";
    static std::shared_ptr<ConfigWarriorPower> FromJson(const nlohmann::json& json,
                                                        std::string_view path);
};

class ConfigGameMode : public KvDataTable<ConfigGameModeRecord> {
  public:
    static constexpr std::string_view kResourcePath = "DataTable/ConfigGameMode";
    static std::shared_ptr<ConfigGameMode> FromJson(const nlohmann::json& json,
                                                    std::string_view path);
};

class ConfigChallenges : public KvDataTable<ConfigChallengesRecord> {
  public:
    static constexpr std::string_view kResourcePath = "DataTable/ConfigChallenges";
    static std::shared_ptr<ConfigChallenges> FromJson(const nlohmann::json& json,
                                                      std::string_view path);
};

class ConfigBoss : public KvDataTable<ConfigBossRecord> {
  public:
    static constexpr std::string_view kResourcePath = "DataTable/ConfigBoss";
    static std::shared_ptr<ConfigBoss> FromJson(const nlohmann::json& json, std::string_view path);
};

class ConfigBattleMap : public KvDataTable<ConfigBattleMapRecord> {
  public:
    static constexpr std::string_view kResourcePath = "DataTable/ConfigBattleMap";
    static std::shared_ptr<ConfigBattleMap> FromJson(const nlohmann::json& json,
                                                     std::string_view path);
};

// Builds a table from a parsed JSON value. A value that is not a table of Table's record type gives
// none and one error line naming `source` and the first fault; nothing is thrown.
template <class Table>
std::shared_ptr<Table> LoadConfigTable(const nlohmann::json& value, std::string_view source);

// Same from JSON text; text that does not parse gives none and one error line.
template <class Table>
std::shared_ptr<Table> LoadConfigTableText(std::string_view text, std::string_view source);

}  // namespace auraduel
