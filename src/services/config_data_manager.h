#pragma once
// Owner of the six game tables. Boot runs ProgressLoadConfig once, before the save data is loaded
// (a new save reads the fighter table); afterwards the tables are read-only and reached through
// the static fields. A table that is missing or damaged leaves its field empty.
#include <memory>

#include "services/config_tables.h"

namespace auraduel {

class ConfigDataManager {
  public:
    // In declaration order as the rest of the game expects them.
    inline static std::shared_ptr<ConfigBattleMap> configBattleMap;
    inline static std::shared_ptr<ConfigGameMode> configGameMode;
    inline static std::shared_ptr<ConfigWarriorPower> configWarriorPower;
    inline static std::shared_ptr<ConfigWarrior> configWarrior;
    inline static std::shared_ptr<ConfigChallenges> configChallenges;
    inline static std::shared_ptr<ConfigBoss> configBoss;
};

}  // namespace auraduel
