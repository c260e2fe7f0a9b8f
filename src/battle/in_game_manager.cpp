#include "battle/in_game_manager.h"

#include "skills/power_bar.h"

#include "ai/bot_control.h"
#include "art/puppet_skin.h"
#include "battle/battle_screens.h"
#include "battle/camera_control.h"
#include "battle/in_game_gui.h"
#include "battle/ingame_global_setting.h"
#include "battle/input_gui_handle.h"
#include "battle/map_info.h"
#include "common/game_config.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/pool/pool_manager.h"
#include "engine/resources/resources.h"
#include "fighter/animation_index.h"
#include "fighter/base_character.h"
#include "fighter/body_spacing.h"
#include "fighter/character_info.h"
#include "services/config_data_manager.h"
#include "services/data_manager.h"
#include "services/game_manager.h"
#include "services/global_gui.h"

namespace auraduel {

namespace {

std::string Fill(const char* pattern, const std::string& value) {
    return GameConfig::Fill(pattern, value);
}

// What the fighter's power numbers need and the tables lack, empty when they have it.
std::string MissingPowerNumbers(const CharacterInfo& info, bool isPlayer, const GameManager& game) {
    const int level = info.powerLv + (isPlayer && game.isUsedBoostItem ? 1 : 0);
    const auto& powers = ConfigDataManager::configWarriorPower;
    if (!powers || !powers->GetRecord(level)) {
        return "has no power level " + std::to_string(level) + " in " +
               std::string(ConfigWarriorPower::kResourcePath);
    }
    if (!isPlayer && game.gameMode == GameMode::BOSS) {
        const DataManager* data = DataManager::Existing();
        const int bossId = data ? data->saveData.bossData.bossID : 0;
        const auto& bosses = ConfigDataManager::configBoss;
        if (!bosses || !bosses->GetRecord(bossId)) {
            return "has no boss record " + std::to_string(bossId) + " in " +
                   std::string(ConfigBoss::kResourcePath);
        }
    }
    return {};
}

}  // namespace

InGameManager::InGameManager(bool setupOnStart) : setupOnStart(setupOnStart) {
    context_.host = this;
}

void InGameManager::Awake() {
    // The battle scene's own manager is the one the accessor must find, even when an older,
    // accessor-made one is still cached.
    if (setupOnStart) singleton = this;
}

void InGameManager::Start() {
    if (setupOnStart) StartCoroutine(DoInitalize(), "DoInitalize");
}

void InGameManager::Update() {
    if (!playerP1 || !npcP2) return;
    KeepBodiesApart(*playerP1, *npcP2, Feel().separationSpeed, runtime().clock().deltaTime);
}

void InGameManager::PauseGame(bool isPause) {
    context_.pause.SetScreenPause(isPause);
    // The struggle's bar is a screen widget: the pause screen holds it too.
    if (PowerBar* bar = StrugglePowerBar()) bar->SetHeld(isPause);
}

std::shared_ptr<const CharacterInfo> InGameManager::LoadCharacterInfo(
    const std::string& configName) {
    return auraduel::LoadCharacterInfo(configName);
}

void InGameManager::Fail(std::string reason) {
    setupError = std::move(reason);
    engine::Log::Error("[InGameManager] The battle cannot be built: " + setupError);
    if (screens) screens->ShowSetupError(setupError);
}

engine::Routine InGameManager::DoInitalize() {
    const auto stepDone = [this] {
        setupStepFrame[static_cast<size_t>(setupStepsDone)] = runtime().clock().frameCount;
        ++setupStepsDone;
    };

    // The match record and the save belong to the program (boot made them); the battle only
    // reads them, and makes neither.
    if (!GameManager::Existing()) {
        Fail("there is no match record (GameManager) to build it from");
        co_return;
    }
    if (!gui) gui = InGameGUI::Existing();
    if (!controls) controls = InputGUIHandle::Existing();
    if (gui) gui->manager = this;

    // 0. Sound setting (read once for the whole battle) and the effect pool.
    const DataManager* data = DataManager::Existing();
    isMute = data && !data->IsSoundOn();
    context_.effectPool = engine::PoolManager::Create(GameConfig::EFFECT_POOL_NAME);
    stepDone();
    co_await engine::NextFrame();

    // 1. The battle settings, which both fighters read while they are built.
    {
        engine::GameObject* go =
            engine::Resources::Instance().Instantiate("InGame/IngameGlobalSetting");
        if (!go) {
            Fail("no battle settings template \"InGame/IngameGlobalSetting\"");
            co_return;
        }
        settings = go->GetComponent<IngameGlobalSetting>();
        if (!settings) {
            Fail(
                "the battle settings template \"InGame/IngameGlobalSetting\" has no "
                "IngameGlobalSetting");
            co_return;
        }
        // A damaged settings entry leaves both tables empty (the template reader said where).
        if (settings->pushData.empty() ||
            settings->botSettingData.size() != static_cast<size_t>(kBotLevelCount)) {
            Fail("the battle settings \"InGame/IngameGlobalSetting\" did not read");
            co_return;
        }
    }
    stepDone();
    co_await engine::NextFrame();

    // 2. The stage.
    {
        const int mapId = GameManager::Existing()->map_id;
        const auto& maps = ConfigDataManager::configBattleMap;
        const ConfigBattleMapRecord* record = maps ? maps->GetRecord(mapId) : nullptr;
        if (!record) {
            Fail("no stage with id " + std::to_string(mapId));
            co_return;
        }
        const std::string path = Fill(GameConfig::MAP_PATH, record->template_);
        engine::GameObject* stage = engine::Resources::Instance().Instantiate(path);
        if (!stage) {
            Fail("stage " + std::to_string(mapId) + " has no template \"" + path + "\"");
            co_return;
        }
        stage->transform().SetPosition({0, 0, 0});
        currentMap = stage->GetComponent<MapInfo>();
        if (!currentMap || !currentMap->p1SpawmPoint || !currentMap->p2SpawmPoint) {
            Fail("the stage template \"" + path + "\" has no MapInfo with both spawn points");
            co_return;
        }
        if (!currentMap->loadError.empty()) {
            // The template reader has named the field; the reason stays in loadError.
            Fail("the stage data of \"" + path + "\" did not read");
            co_return;
        }
    }
    stepDone();
    co_await engine::NextFrame();

    // 3. The camera controller, on the scene's camera.
    {
        engine::GameObject* cam = runtime().FindWithTag("INGAME_CAM");
        if (!cam) {
            Fail("the battle scene has no camera tagged \"INGAME_CAM\"");
            co_return;
        }
        if (currentMap->cameraType == CAMARE_TYPE::ORTHOGRAPHIC) {
            camControl = cam->AddComponent<OrthographicCameraControl>();
        } else {
            camControl = cam->AddComponent<PerspectiveCameraControl>();
        }
    }
    stepDone();
    co_await engine::NextFrame();

    // 4, 5. The fighters.
    CreatePlayer();
    if (!playerP1) co_return;
    stepDone();
    co_await engine::NextFrame();

    CreateNPC();
    if (!npcP2) co_return;
    stepDone();
    co_await engine::NextFrame();

    // 6. The links, once both exist.
    playerP1->opponent = npcP2;
    npcP2->opponent = playerP1;
    // Two of the same fighter: the computer's wears its second colour set, so the sides can be
    // told apart (through every transformation).
    {
        const auto* p1 = playerP1->GetComponent<PuppetSkin>();
        const auto* p2 = npcP2->GetComponent<PuppetSkin>();
        npcP2->WearMirrorColours(p1 && p2 && p1->puppet() && p1->puppet() == p2->puppet());
    }
    // While the on-screen controls are shown the camera frames the fighters between them.
    camControl->controls = controls;
    camControl->SetCameraTarget(&playerP1->transform(), &npcP2->transform());
    stepDone();
    co_await engine::NextFrame();

    // 7. The opening.
    stepDone();
    co_await StartFight();
}

void InGameManager::CreatePlayer() {
    playerP1 = CreateFighter(true);
}

void InGameManager::CreateNPC() {
    npcP2 = CreateFighter(false);
}

BaseCharacter* InGameManager::CreateFighter(bool isPlayer) {
    const char* who = isPlayer ? "player" : "computer";
    const GameManager* game = GameManager::Existing();
    const int id = isPlayer ? game->player_id : game->npc_id;
    const auto& warriors = ConfigDataManager::configWarrior;
    const ConfigWarriorRecord* record = warriors ? warriors->GetRecord(id) : nullptr;
    if (!record) {
        Fail(std::string("no fighter with id ") + std::to_string(id) + " for the " + who);
        return nullptr;
    }
    const char* templatePath =
        isPlayer ? GameConfig::PLAYER_TEMPLATE_PATH : GameConfig::NPC_TEMPLATE_PATH;
    engine::GameObject* go = engine::Resources::Instance().Instantiate(templatePath);
    BaseCharacter* fighter = go ? go->GetComponent<BaseCharacter>() : nullptr;
    if (!fighter) {
        Fail(std::string("the fighter template \"") + templatePath + "\" has no fighter on it");
        if (go) engine::Destroy(go);
        return nullptr;
    }
    std::shared_ptr<const CharacterInfo> info = LoadCharacterInfo(record->config_asset);
    if (!info) {
        Fail("fighter " + std::to_string(id) + " (" + record->name + ") has no tuning asset \"" +
             Fill(GameConfig::FIGHETR_CONFIG_PATH, record->config_asset) + "\"");
        engine::Destroy(go);
        return nullptr;
    }
    // The numbers a fighter fights with: without them it would stand at 0 of 0 HP.
    if (std::string why = MissingPowerNumbers(*info, isPlayer, *game); !why.empty()) {
        Fail("fighter " + std::to_string(id) + " (" + record->name + ") " + why);
        engine::Destroy(go);
        return nullptr;
    }
    if (FighterHud* hub = PanelOf(isPlayer ? TEAM::BLUE : TEAM::RED)) {
        hub->SetAvatar(record->GetAvatar());
    }
    // The fighter joins this battle before it builds itself (its panel, pause, tuning), and
    // the computer's AI gets the battle's AI levels.
    fighter->JoinBattle(&context_);
    if (auto* bot = go->GetComponent<BOTControl>()) bot->settingTable = settings;
    fighter->InitFighter(std::move(info));
    const engine::Ref<engine::GameObject>& spawn =
        isPlayer ? currentMap->p1SpawmPoint : currentMap->p2SpawmPoint;
    go->transform().SetPosition(spawn->transform().position());
    return fighter;
}

engine::Routine InGameManager::StartFight() {
    // Each wait is measured from the start of the opening rather than from the previous step,
    // so the fixed step's rounding does not add up: the fighters take over 4.5 s in.
    startFightTime = runtime().clock().time;
    const auto until = [this](double sinceStart) {
        return engine::WaitForSeconds{
            static_cast<float>(startFightTime + sinceStart - runtime().clock().time)};
    };
    playerP1->PlayAnimation(AnimationIndex::PREPARE);
    npcP2->PlayAnimation(AnimationIndex::PREPARE);
    co_await until(0.5);

    // The battle cover fades out (a battle started from the command line has none).
    if (GlobalGUI* covers = GlobalGUI::Existing()) {
        if (LoadBattle* cover = covers->loadBattle.get()) cover->HideLoadBattle();
    }
    co_await until(1.5);

    playerP1->PlayAnimation(AnimationIndex::INTRO);
    npcP2->PlayAnimation(AnimationIndex::INTRO);
    co_await until(2.7);

    if (gui) gui->StartCoroutine(gui->ReadyFX(), "ReadyFX");
    co_await until(3.7);

    if (gui) gui->StartCoroutine(gui->FightFX(), "FightFX");
    co_await until(kOpeningSeconds);

    if (gui && gui->pauseBtn) gui->pauseBtn->SetActive(true);
    playerP1->OnStartFight();
    npcP2->OnStartFight();
    isFightStarted = true;
    if (GameManager* match = GameManager::Existing()) match->OnMatchStarted();
}

void InGameManager::BattleEnd(bool isWin) {
    if (isBattleEnd) return;
    isBattleEnd = true;
    isPlayerWin = isWin;
    // The result is known now, whatever happens to the program before the result screen.
    if (GameManager* match = GameManager::Existing()) match->OnMatchDecided(isWin);
    if (gui && gui->gameObject().activeInHierarchy()) {
        gui->StartCoroutine(isWin ? gui->WinFX() : gui->LoseFX(), "EndBanner");
    }
}

void InGameManager::ChangeScene() {
    if (GlobalGUI* covers = GlobalGUI::Existing()) {
        if (LoadMainMenu* cover = covers->loadMainMenu.get()) {
            cover->ShowBackground(SceneIndex::EmptyScene);
            return;
        }
    }
    // Without the boot scene's covers the transit scene is loaded directly when this program
    // has one.
    engine::SceneManager& scenes = runtime().scenes();
    if (scenes.HasScene(SceneIndex::EmptyScene)) {
        scenes.LoadSceneAsync(SceneIndex::EmptyScene);
    } else {
        engine::Log::Warning("[InGameManager] No transit scene to leave the battle through");
    }
}

void InGameManager::SetEnemyDead() {
    if (npcP2) npcP2->SetHP(0);
}

// --- BattleHost ----------------------------------------------------------------------------------

void InGameManager::ShakeNormal() {
    if (camControl) camControl->ShakeNormal();
}

void InGameManager::ShakeShort() {
    if (camControl) camControl->ShakeShort();
}

void InGameManager::ShowTarget(engine::Transform* target, float rotation) {
    if (camControl) camControl->ShowTarget(target, rotation);
}

void InGameManager::ShowAll() {
    if (camControl) camControl->ShowAll();
}

FighterHud* InGameManager::PanelOf(TEAM team) {
    if (!gui) return nullptr;
    return team == TEAM::BLUE ? gui->p1Hub : gui->p2Hub;
}

void InGameManager::EnableTransform(bool isEnable) {
    transformEnabled_ = isEnable;
    if (controls) controls->EnableTransform(isEnable);
}

bool InGameManager::IsTransformEnabled() const {
    return transformEnabled_;
}

PowerBar* InGameManager::StrugglePowerBar() {
    return gui ? gui->powerBar : nullptr;
}

void InGameManager::ActEndFight(bool isPlayerWin) {
    if (gui) gui->ActEndFight(isPlayerWin);
}

void InGameManager::OnLoserAtRest() {
    if (gui) gui->startShowDeadOne = true;
}

const BattleFeel& InGameManager::Feel() const {
    return settings ? settings->battleFeel : BattleHost::Feel();
}

PushData InGameManager::GetMoveData(PushType type) const {
    return settings ? settings->GetMoveData(type) : PushData{};
}

}  // namespace auraduel
