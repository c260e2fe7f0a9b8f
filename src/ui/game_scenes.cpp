/*
 * Connects the screen layer to the engine: it registers component types under names, installs the
 * two battle hooks on GameManager, and gives the scene manager a build function for each scene.
 * The boot and menu scenes come from templates, whose failure is logged, while the transit scene
 * is put together in code. Battle setup is checked and refused through the hooks, so GameManager
 * reaches the message dialog without calling it by name.
 */
#include "ui/game_scenes.h"

#include "battle/battle_scene.h"
#include "battle/hud_components.h"
#include "common/game_config.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/component_registry.h"
#include "engine/resources/resources.h"
#include "services/game_manager.h"
#include "services/load_empty_scene_handle.h"
#include "services/service_components.h"
#include "ui/arcade_view.h"
#include "ui/battle_views.h"
#include "ui/boot_game_manager.h"
#include "ui/boss_view.h"
#include "ui/button_handler.h"
#include "ui/daily_login_dialog.h"
#include "ui/dialog_manager.h"
#include "ui/menu_focus.h"
#include "ui/menu_view.h"
#include "ui/screen_util.h"
#include "ui/select_mode_view.h"
#include "ui/selection_items.h"
#include "ui/shop_views.h"
#include "ui/simple_dialogs.h"
#include "ui/story_views.h"
#include "ui/tournament_view.h"
#include "ui/tutorial_view.h"
#include "ui/ui2d_manager.h"
#include "ui/unlock_fighter_view.h"
#include "ui/versus_view.h"
#include "ui/view_group.h"
#include "ui/view_manager.h"

namespace auraduel {

// Has to run before any template that uses these components is built, because the registry finds a
// type by the string given here. Renaming a string therefore breaks the templates that use it,
// even though the code still compiles.
void RegisterUiComponents() {
    using engine::ComponentRegistry;
    RegisterServiceComponents();
    RegisterHudComponents();
    ComponentRegistry::Register<ViewManager>("ViewManager");
    ComponentRegistry::Register<ViewGroup>("ViewGroup");
    ComponentRegistry::Register<EmptyView>("EmptyView");
    ComponentRegistry::Register<MenuView>("MenuView");
    ComponentRegistry::Register<SelectModeView>("SelectModeView");
    ComponentRegistry::Register<VersusView>("VersusView");
    ComponentRegistry::Register<ArcadeView>("ArcadeView");
    ComponentRegistry::Register<PauseView>("PauseView");
    ComponentRegistry::Register<RewardView>("RewardView");
    ComponentRegistry::Register<ChallengesView>("ChallengesView");
    ComponentRegistry::Register<PrepareFightView>("PrepareFightView");
    ComponentRegistry::Register<BossView>("BossView");
    ComponentRegistry::Register<ShopView>("ShopView");
    ComponentRegistry::Register<ShopItem>("ShopItem");
    ComponentRegistry::Register<IAPShopView>("IAPShopView");
    RegisterStoryModeRules();
    ComponentRegistry::Register<DialogManager>("DialogManager");
    ComponentRegistry::Register<DialogGroup>("DialogGroup");
    ComponentRegistry::Register<MessageDialog>("MessageDialog");
    ComponentRegistry::Register<YesNoDialog>("YesNoDialog");
    ComponentRegistry::Register<CreditDialog>("CreditDialog");
    ComponentRegistry::Register<DailyLoginDialog>("DailyLoginDialog");
    ComponentRegistry::Register<UnlockFighterView>("UnlockFighterView");
    ComponentRegistry::Register<TournamentView>("TournamentView");
    ComponentRegistry::Register<TournamentItem>("TournamentItem");
    ComponentRegistry::Register<TutorialView>("TutorialView");
    ComponentRegistry::Register<ButtonHandler>("ButtonHandler");
    ComponentRegistry::Register<CharacterItem>("CharacterItem");
    ComponentRegistry::Register<StageItem>("StageItem");
    ComponentRegistry::Register<UI2DManager>("UI2DManager");
    ComponentRegistry::Register<MenuFocus>("MenuFocus");
    ComponentRegistry::Register<BootGameManager>("BootGameManager");

    // The ids are read from GameManager when the check is called, not when it is installed, so it
    // judges the fighters and map chosen at that moment.
    GameManager::battleCheck = [] {
        const GameManager* g = GameManager::I();
        return CheckBattleSetup(g->player_id, g->npc_id, g->map_id);
    };
    RegisterTournamentScreens();
    // The reason is placed inside a sentence and a full stop is added, so it should come without
    // one: "no map" becomes "This battle cannot start: no map."
    GameManager::onPlayRefused = [](const std::string& reason) {
        ShowMessage("This battle cannot start: " + reason + ".");
    };
}

namespace {

// BootGameManager is itself part of this template, so after a failure there may be no instance to
// ask. The outcome goes into its static status and error, which can be read without one.
void BuildBootScene(engine::Scene&) {
    if (!engine::Resources::Instance().Instantiate("Boot/GlobalData")) {
        BootGameManager::status = BootGameManager::Status::Failed;
        BootGameManager::error = "the boot template Boot/GlobalData could not be built";
        engine::Log::Error("[Boot] The game cannot start: " + BootGameManager::error);
    }
}

// Needs no template: a single object with the handle component is the whole scene.
void BuildTransitScene(engine::Scene&) {
    engine::GameObject::Create("LoadEmptySceneHandle")->AddComponent<LoadEmptySceneHandle>();
}

// A failure here is only logged, and unlike in the boot scene no failed status is set.
void BuildMenuScene(engine::Scene&) {
    if (!engine::Resources::Instance().Instantiate("UI/MenuScene")) {
        engine::Log::Error("[Menu] The menu scene's layer UI/MenuScene could not be built");
    }
}

}  // namespace

void RegisterGameScenes(engine::SceneManager& scenes) {
    scenes.Register(SceneIndex::BootScene, "BootScene", BuildBootScene);
    scenes.Register(SceneIndex::EmptyScene, "EmptyScene", BuildTransitScene);
    scenes.Register(SceneIndex::MainScene, "MainScene", BuildMenuScene);
    // The battle scene is registered by its own function, which receives the game's battle screens
    // as a pointer.
    RegisterBattleScene(scenes, &ViewManager::BattleScreensOfTheGame());
}

}  // namespace auraduel
