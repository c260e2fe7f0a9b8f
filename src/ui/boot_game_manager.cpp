/*
 * Brings the game up in one coroutine. Start resets the shared status and launches DoInitalize,
 * which awaits one service after another and ends by setting Done or Failed. Status and error are
 * static, so they can be read without holding the component.
 */
#include "ui/boot_game_manager.h"

#include <string_view>

#include "common/game_config.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "services/config_data_manager.h"
#include "services/data_manager.h"
#include "services/game_manager.h"
#include "services/global_gui.h"
#include "services/tournament_manager.h"
#include "ui/dialog_manager.h"
#include "ui/view_manager.h"

namespace auraduel {

namespace {

// The first game table that did not load, or none.
const char* MissingTable() {
    using C = ConfigDataManager;
    // Only the first missing table is named, in this order. The path is passed on as a C string,
    // so each kResourcePath must end in a null character, as a string literal does.
    if (!C::configWarrior) return ConfigWarrior::kResourcePath.data();
    if (!C::configWarriorPower) return ConfigWarriorPower::kResourcePath.data();
    if (!C::configGameMode) return ConfigGameMode::kResourcePath.data();
    if (!C::configChallenges) return ConfigChallenges::kResourcePath.data();
    if (!C::configBoss) return ConfigBoss::kResourcePath.data();
    if (!C::configBattleMap) return ConfigBattleMap::kResourcePath.data();
    return nullptr;
}

}  // namespace

void BootGameManager::Start() {
    // Static values survive an earlier boot, so both are reset before the coroutine can set them
    // again.
    status = Status::Running;
    error.clear();
    runtime().clock().targetFrameRate = kFrameRate;
    // The tween service needs no settings: it recycles nothing a caller still holds, ends the
    // tweens of destroyed targets quietly and logs only errors.
    StartCoroutine(DoInitalize(), "DoInitalize");
}

engine::Routine BootGameManager::DoInitalize() {
    co_await ViewManager::I()->DoInitalize();
    co_await DialogManager::I()->DoInitalize();
    co_await ConfigDataManager::I()->ProgressLoadConfig();
    // Must stay ahead of the DataManager step, which may build a new save from these tables.
    if (const char* missing = MissingTable()) {
        error = std::string("the game table ") + missing + ".json could not be read";
        engine::Log::Error("[Boot] The game cannot start: " + error);
        status = Status::Failed;
        co_return;
    }
    co_await DataManager::I()->DoInitalize();
    co_await GameManager::I()->DoInitalize();
    co_await TournamentManager::I()->DoInitalize();
    co_await engine::WaitForSeconds{kMenuDelaySeconds};
    LoadMainMenu* cover = GlobalGUI::I()->loadMainMenu.get();
    if (!cover) {
        error = "the boot scene has no menu cover";
        engine::Log::Error("[Boot] The game cannot start: " + error);
        status = Status::Failed;
        co_return;
    }
    cover->ShowBackground(SceneIndex::MainScene);
    // Set as soon as ShowBackground returns; nothing here waits for the menu scene to finish
    // loading.
    status = Status::Done;
}

}  // namespace auraduel
