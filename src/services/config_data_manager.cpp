/*
 * Fills the shared table fields from JSON, one table per frame. ProgressLoadConfig calls LoadTable
 * for each type; that takes parsed JSON from the installed source, or from the engine's resources
 * when none is set, and passes it to LoadConfigTable. A null from either step ends up in the
 * field, and the routine still goes on to the next table.
 */
#include "services/config_data_manager.h"

#include <string>

#include "engine/resources/resources.h"

namespace auraduel {
namespace {

// Built on first use, so SetTableSource works however early it is called.
ConfigDataManager::TableSource& Source() {
    static ConfigDataManager::TableSource source;
    return source;
}

}  // namespace

void ConfigDataManager::SetTableSource(TableSource source) {
    Source() = std::move(source);
}

template <class Table>
std::shared_ptr<Table> ConfigDataManager::LoadTable() {
    // The parsed JSON may be cached by the resources; the table built from it belongs to us.
    std::shared_ptr<const nlohmann::json> value =
        Source() ? Source()(Table::kResourcePath)
                 : engine::Resources::Instance().LoadJson(Table::kResourcePath);
    if (!value) return nullptr;  // the source has said why
    return LoadConfigTable<Table>(*value, Table::kResourcePath);
}

// The template body is visible only here, so a table type needs a line in this list before other
// files can link LoadTable for it.
template std::shared_ptr<ConfigBattleMap> ConfigDataManager::LoadTable<ConfigBattleMap>();
template std::shared_ptr<ConfigGameMode> ConfigDataManager::LoadTable<ConfigGameMode>();
template std::shared_ptr<ConfigWarrior> ConfigDataManager::LoadTable<ConfigWarrior>();
template std::shared_ptr<ConfigWarriorPower> ConfigDataManager::LoadTable<ConfigWarriorPower>();
template std::shared_ptr<ConfigChallenges> ConfigDataManager::LoadTable<ConfigChallenges>();
template std::shared_ptr<ConfigBoss> ConfigDataManager::LoadTable<ConfigBoss>();

engine::Routine ConfigDataManager::ProgressLoadConfig() {
    configBattleMap = LoadTable<ConfigBattleMap>();
    co_await engine::NextFrame();
    configGameMode = LoadTable<ConfigGameMode>();
    co_await engine::NextFrame();
    configWarrior = LoadTable<ConfigWarrior>();
    co_await engine::NextFrame();
    configWarriorPower = LoadTable<ConfigWarriorPower>();
    co_await engine::NextFrame();
    configChallenges = LoadTable<ConfigChallenges>();
    co_await engine::NextFrame();
    configBoss = LoadTable<ConfigBoss>();
    // Set before the last wait, so the flag is already true during the frame that follows the
    // sixth load.
    loadTried = true;
    co_await engine::NextFrame();
}

}  // namespace auraduel
