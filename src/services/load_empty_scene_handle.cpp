/*
 * Carries the game through the transit scene between two larger scenes. Start picks one routine by
 * the load direction; it switches the views first, then lets unused assets go and loads the target
 * scene. The routines wait on one another, so the load cannot begin before the view switch is
 * over.
 */
#include "services/load_empty_scene_handle.h"

#include "common/game_config.h"
#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "services/audio_manager.h"
#include "services/game_manager.h"
#include "services/view_navigator.h"

namespace auraduel {

void LoadEmptySceneHandle::Start() {
    // Existing() is asked first, so the transit also works when there is no audio manager.
    if (AudioManager::Existing()) AudioManager::I()->StopFadeMusic();
    switch (GameManager::I()->loadDirection) {
        case GameLoadDirection::MENU_TO_INGAME:
            StartCoroutine(ToBattle(true), "Transit");
            break;
        case GameLoadDirection::INGAME_TO_INGAME:
            StartCoroutine(ToBattle(false), "Transit");
            break;
        case GameLoadDirection::INGAME_TO_MENU:
            StartCoroutine(ToMenu(), "Transit");
            break;
    }
}

engine::Routine LoadEmptySceneHandle::ToBattle(bool switchGroup) {
    // The navigator may be null; the view changes are then skipped and the scene still loads.
    ViewNavigator* flow = GameManager::I()->viewNavigator;
    // Going from one battle to the next skips the group switch and only puts up the empty view.
    if (switchGroup) {
        if (flow) co_await flow->DoSwitchViewGroup(ViewGroupIndex::InGameViewGroup);
        co_await engine::NextFrame();
    }
    if (flow) flow->SwitchView(ViewIndex::EmptyView, nullptr);
    co_await engine::NextFrame();
    co_await FreeAndLoad(SceneIndex::Battle);
}

engine::Routine LoadEmptySceneHandle::ToMenu() {
    if (ViewNavigator* flow = GameManager::I()->viewNavigator) {
        co_await flow->DoSwitchViewGroup(ViewGroupIndex::MainViewGroup);
    }
    co_await engine::NextFrame();
    co_await FreeAndLoad(SceneIndex::MainScene);
}

engine::Routine LoadEmptySceneHandle::FreeAndLoad(int sceneIndex) {
    // Memory is managed by ownership here, so "collect garbage" has nothing to do; assets that
    // nothing holds any more are let go.
    engine::Resources::Instance().UnloadUnusedAssets();
    co_await engine::NextFrame();
    std::shared_ptr<engine::AsyncOperation> op = runtime().scenes().LoadSceneAsync(sceneIndex);
    while (op->progress < 1.0f) co_await engine::NextFrame();
}

}  // namespace auraduel
