/*
 * Creates and links the fixed objects of the battle scene, and checks beforehand that the data for
 * a battle is there. Each check follows a chain from table to record to asset and returns the
 * first broken link as a sentence, or an empty string when the chain holds. The checks need no
 * scene, so menus can call them on their own. Registration hands the scene manager a builder,
 * which puts the HUD, the controls and the manager together when it is run.
 */
#include "battle/battle_scene.h"

#include "battle/camera_control.h"
#include "battle/hud_components.h"
#include "battle/in_game_gui.h"
#include "battle/in_game_manager.h"
#include "battle/input_gui_handle.h"
#include "common/game_config.h"
#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "fighter/character_info.h"
#include "services/config_data_manager.h"

namespace auraduel {

namespace {

std::string Fill(const char* pattern, const std::string& value) {
    return GameConfig::Fill(pattern, value);
}

// Each step needs the one before it: the table gives the record, the record names the tuning
// asset, and the loaded asset carries the power level that is looked up last. `who` goes into the
// messages and does not affect the result.
std::string CheckFighter(const char* who, int id) {
    const auto& warriors = ConfigDataManager::configWarrior;
    if (!warriors)
        return std::string("the fighter table ") + ConfigWarrior::kResourcePath.data() +
               " did not load";
    const ConfigWarriorRecord* record = warriors->GetRecord(id);
    if (!record)
        return std::string("no fighter has the id ") + std::to_string(id) + " (" + who + ")";
    const std::string fighter =
        "fighter " + std::to_string(id) + " (" + record->name + ", " + who + ")";
    const std::string asset = Fill(GameConfig::FIGHETR_CONFIG_PATH, record->config_asset);
    if (!engine::Resources::Instance().Exists(asset)) {
        return fighter + " cannot fight yet: its tuning asset " + asset + " is not written";
    }
    // Loaded, not only found: a tuning asset that does not read (a value out of its range, a
    // missing field) must stop the battle here, not leave a fighter without numbers.
    std::shared_ptr<const CharacterInfo> info =
        InGameManager::LoadCharacterInfo(record->config_asset);
    if (!info) return fighter + " cannot fight: its tuning asset " + asset + " does not read";
    const auto& powers = ConfigDataManager::configWarriorPower;
    if (!powers) {
        return std::string("the power table ") + ConfigWarriorPower::kResourcePath.data() +
               " did not load";
    }
    if (!powers->GetRecord(info->powerLv)) {
        return fighter + " cannot fight: " + ConfigWarriorPower::kResourcePath.data() +
               " has no power level " + std::to_string(info->powerLv);
    }
    return {};
}

}  // namespace

void BuildBattleScene(engine::Scene&, BattleScreens* screens) {
    engine::GameObject* cam = engine::GameObject::Create("INGAME_CAM");
    cam->SetTag("INGAME_CAM");
    BuildBattleCameraRig(*cam);

    // The HUD with both panels, the hidden pause button and the on-screen controls.
    InGameGUI* hud = BuildBattleHud();

    // The HUD comes first because the manager is given pointers to it and to the on-screen
    // controls, which Existing() can find only once they have been built.
    auto* manager = engine::GameObject::Create("InGameManager")->AddComponent<InGameManager>(true);
    manager->gui = hud;
    manager->controls = InputGUIHandle::Existing();
    manager->screens = screens;
    // The link runs both ways, so the HUD can reach the manager too; when no HUD was built the
    // manager's gui stays null.
    if (hud) hud->manager = manager;
}

void RegisterBattleScene(engine::SceneManager& scenes, BattleScreens* screens) {
    // The builder captures the pointer, so each run of it passes the same `screens` object on to
    // the new manager.
    scenes.Register(SceneIndex::Battle, "Battle",
                    [screens](engine::Scene& scene) { BuildBattleScene(scene, screens); });
}

// No side has been chosen at this point, so the message says "fighter" where a battle check says
// "player" or "computer".
std::string CheckFighterSetup(int warriorId) {
    return CheckFighter("fighter", warriorId);
}

// Stops at the first failure: if both fighters and the stage are unusable, the message speaks of
// the player's fighter alone.
std::string CheckBattleSetup(int playerId, int npcId, int mapId) {
    if (std::string e = CheckFighter("player", playerId); !e.empty()) return e;
    if (std::string e = CheckFighter("computer", npcId); !e.empty()) return e;
    return CheckStageSetup(mapId);
}

std::string CheckStageSetup(int mapId) {
    const auto& maps = ConfigDataManager::configBattleMap;
    if (!maps) {
        return std::string("the stage table ") + ConfigBattleMap::kResourcePath.data() +
               " did not load";
    }
    const ConfigBattleMapRecord* map = maps->GetRecord(mapId);
    if (!map) return "no stage has the id " + std::to_string(mapId);
    const std::string stage = Fill(GameConfig::MAP_PATH, map->template_);
    auto& res = engine::Resources::Instance();
    if (!res.Exists(stage)) {
        return "stage " + std::to_string(mapId) + " (" + map->name + ") has no template " + stage;
    }
    // These templates belong to no single stage, but they are looked up here, so a missing one
    // makes every stage fail its check, even when the stage's own template exists.
    for (const char* shared : {GameConfig::PLAYER_TEMPLATE_PATH, GameConfig::NPC_TEMPLATE_PATH,
                               "InGame/IngameGlobalSetting"}) {
        if (!res.Exists(shared)) return std::string("the template ") + shared + " is missing";
    }
    return {};
}

}  // namespace auraduel
