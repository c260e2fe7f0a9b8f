#pragma once
// Owner of the six game tables. Boot runs ProgressLoadConfig once, before the save data is loaded
// (a new save reads the fighter table); afterwards the tables are read-only and reached through
// the static fields. A table that is missing or damaged leaves its field empty.
#include <functional>
#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "common/singleton_mono.h"
#include "engine/core/routine.h"
#include "services/config_tables.h"

namespace auraduel {

class ConfigDataManager : public SingletonMono<ConfigDataManager> {
  public:
    // Where tables come from: a resource path ("DataTable/ConfigWarrior") to its parsed JSON. A
    // source returns null when the resource is missing or is not JSON, and logs why itself (one
    // line), as the game's resources do.
    using TableSource = std::function<std::shared_ptr<const nlohmann::json>(std::string_view path)>;

    // In the order the rest of the game declares them.
    inline static std::shared_ptr<ConfigBattleMap> configBattleMap;
    inline static std::shared_ptr<ConfigGameMode> configGameMode;
    inline static std::shared_ptr<ConfigWarriorPower> configWarriorPower;
    inline static std::shared_ptr<ConfigWarrior> configWarrior;
    inline static std::shared_ptr<ConfigChallenges> configChallenges;
    inline static std::shared_ptr<ConfigBoss> configBoss;

    // Loads the six tables, one per frame: each load is followed by a wait of one frame, so boot
    // spreads the parsing over six frames.
    engine::Routine ProgressLoadConfig();
    // Set once ProgressLoadConfig has tried every table: an empty field is then a table that did
    // not load (and said why), not one nobody asked for yet.
    inline static bool loadTried = false;

    // Replaces the table source (tests, tools). An empty function restores the default,
    // engine::Resources::LoadJson.
    static void SetTableSource(TableSource source);

    // Loads one table from the current source: a new table object, or none (with one log line)
    // when the resource is missing or is not a table of that type.
    template <class Table>
    static std::shared_ptr<Table> LoadTable();
};

}  // namespace auraduel
