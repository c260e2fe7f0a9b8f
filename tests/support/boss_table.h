#pragma once
// A boss table of one boss, for the tests that need a boss battle but not the shipped ladder.
#include <memory>

#include "services/config_data_manager.h"

namespace testutil {

inline void UseOneBoss(int id, int hp) {
    auto bosses = std::make_shared<auraduel::ConfigBoss>();
    bosses->primaryKeyName = "id";
    auraduel::ConfigBossRecord boss;
    boss.id = id;
    boss.hp = hp;
    bosses->records.push_back(boss);
    auraduel::ConfigDataManager::configBoss = bosses;
}

}  // namespace testutil
