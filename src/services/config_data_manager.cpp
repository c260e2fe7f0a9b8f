#include "services/config_data_manager.h"

#include <string>

#include "engine/core/log.h"

namespace auraduel {
namespace {

ConfigDataManager::TableSource& Source() {
    static ConfigDataManager::TableSource source;
    return source;
}

std::optional<nlohmann::json> DefaultSource(std::string_view path) {
    (void)path;
    return std::nullopt;
}

}  // namespace

void ConfigDataManager::SetTableSource(TableSource source) {
    Source() = std::move(source);
}

std::optional<nlohmann::json> ConfigDataManager::FetchTable(std::string_view path) {
    return Source() ? Source()(path) : DefaultSource(path);
}

template <class Table>
std::shared_ptr<Table> ConfigDataManager::LoadTable() {
    std::optional<nlohmann::json> value = FetchTable(Table::kResourcePath);
    if (!value) {
        engine::Log::Error("[ConfigDataManager] missing table " +
                           std::string(Table::kResourcePath));
        return nullptr;
    }
    return LoadConfigTable<Table>(*value, Table::kResourcePath);
}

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
    co_await engine::NextFrame();
}

}  // namespace auraduel
