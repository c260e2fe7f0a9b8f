#pragma once
// A headless battle for fighter tests: a runtime at a fixed 1/45 s step, a stage box, the battle
// settings, the HUD panels, a battle context whose host records what the fighters ask of the
// camera and the flow (RecordingHost), and the two fighters built from the templates
// "Characters/PLAYER" and "Characters/AI" exactly as battle setup builds them (instantiate,
// join the battle, InitFighter, place on the spawn point, link as opponents). The player reads a
// virtual pad and any input scripts added with PlayScript. See docs/fighter.md ("Test harness").
//
//   FighterHarness h;                       // fighters in IDLE_STATE, on the ground, facing
//   h.pad->SetAxis("Horizontal", 1);
//   h.Step(10);
//   EXPECT_EQ(h.player->currentStateID(), StateID::MOVE_STATE);
//
// Resources come from tests/fixtures/fighter_core unless Options::resourceRoot says otherwise:
// the templates, the tuning asset "CharacterInfo/core_hero" and its animator "Animator/core_anim".
// The power table is built here (levels 1 to 6: max_hp 1000 x level, max_ki 100, speed 300 x 200,
// damage 12.5 x level) and put back as it was when the harness goes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ai/bot_control.h"
#include "battle/hub.h"
#include "battle/ingame_global_setting.h"
#include "battle/map_info.h"
#include "common/game_controls.h"
#include "common/game_enums.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/input/input_pump.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input_source.h"
#include "engine/input/virtual_pad.h"
#include "engine/resources/resources.h"
#include "fighter/battle_context.h"
#include "fighter/battle_host.h"
#include "fighter/character_info.h"
#include "fighter/input_manager.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"
#include "game/register_game.h"
#include "services/config_data_manager.h"
#include "services/game_manager.h"
#include "skills/skill_host.h"

namespace auraduel::testing {

// The battle around the harness's fighters: the panels and push records they ask for, and a
// record of what they asked of the camera and the match (counts and last values).
class RecordingHost : public BattleHost, public SkillHost {
  public:
    Hub* p1Hub = nullptr;
    // The struggle's bar, for tests that put one up (none: a struggle without a bar).
    PowerBar* powerBar = nullptr;
    Hub* p2Hub = nullptr;
    const IngameGlobalSetting* settings = nullptr;

    int shakeNormal = 0;
    int shakeShort = 0;
    int showTarget = 0;
    float lastShowTargetRotation = 0.0f;
    int showAll = 0;
    bool transformEnabled = false;
    int battleEnd = 0;
    bool lastBattleEndIsWin = false;
    int actEndFight = 0;
    bool lastActEndFightPlayerWin = false;
    bool loserAtRest = false;
    // The state tests count frames from a blow: the hit stop is off here unless a test turns
    // it on (the feel tests do).
    BattleFeel feel = [] {
        BattleFeel f;
        f.hitStop = false;
        return f;
    }();

    void ShakeNormal() override { ++shakeNormal; }
    void ShakeShort() override { ++shakeShort; }
    void ShowTarget(engine::Transform*, float rotation) override {
        ++showTarget;
        lastShowTargetRotation = rotation;
    }
    void ShowAll() override { ++showAll; }
    FighterHud* PanelOf(TEAM team) override { return team == TEAM::BLUE ? p1Hub : p2Hub; }
    void EnableTransform(bool isEnable) override { transformEnabled = isEnable; }
    bool IsTransformEnabled() const override { return transformEnabled; }
    void BattleEnd(bool isWin) override {
        ++battleEnd;
        lastBattleEndIsWin = isWin;
    }
    void ActEndFight(bool isPlayerWin) override {
        ++actEndFight;
        lastActEndFightPlayerWin = isPlayerWin;
    }
    void OnLoserAtRest() override { loserAtRest = true; }
    const BattleFeel& Feel() const override { return feel; }
    PushData GetMoveData(PushType type) const override {
        return settings ? settings->GetMoveData(type) : PushData{};
    }
    PowerBar* StrugglePowerBar() override { return powerBar; }
};

class FighterHarness {
  public:
    static constexpr double kStep = 1.0 / 45.0;
    // The stage box; with the template's 90-unit body the spawn y below stands on the ground.
    static constexpr float kLeft = -600, kRight = 600, kBottom = -200, kTop = 320;
    static constexpr float kGroundY = kBottom + 45.0f;

    struct Options {
        std::string resourceRoot = AURADUEL_TEST_FIXTURES "/fighter_core";
        std::string playerInfo = "core_hero";  // CharacterInfo/<name>
        std::string npcInfo = "core_hero";
        GameMode gameMode = GameMode::VERSUS;
        bool isUsedBoostItem = false;
        engine::Vector3 p1Spawn{-100.0f, kGroundY, 0.0f};
        engine::Vector3 p2Spawn{100.0f, kGroundY, 0.0f};
        // OnStartFight on both fighters (IDLE_STATE); false leaves them in NULL_STATE.
        bool startFight = true;
        uint64_t seed = 1;
        // AI levels 0..4 of the battle settings; empty gives five all-zero settings, with which
        // the computer fighter's AI never acts. `aiLevel` picks one (GameManager::enemyAILv).
        std::vector<BOTSetting> botSettings;
        int aiLevel = 0;
        // Called after the services exist and before the fighters are built (save data, boss
        // records, extra power levels...).
        std::function<void(FighterHarness&)> beforeFighters;
    };

    FighterHarness() : FighterHarness(Options{}) {}
    explicit FighterHarness(Options options) : options_(std::move(options)), pump_(input) {
        runtime.SetFixedStep(kStep);
        runtime.AddSystem(&pump_);
        engine::Random::Global().Seed(options_.seed);
        input.RegisterNames(auraduel::kDefaultTouchAxes, auraduel::kDefaultTouchButtons);
        pad = &input.AddSource<engine::VirtualPad>();
        InputManager::SetInputService(&input);

        engine::Resources::Instance().SetRoot(options_.resourceRoot);
        RegisterGame();

        savedPower_ = ConfigDataManager::configWarriorPower;
        savedBoss_ = ConfigDataManager::configBoss;
        auto power = std::make_shared<ConfigWarriorPower>();
        power->primaryKeyName = "id";
        for (int level = 1; level <= 6; ++level) {
            ConfigWarriorPowerRecord r;
            r.id = level;
            r.max_hp = 1000 * level;
            r.def = 10 * level;
            r.max_ki = 100.0f;
            r.speed_x = 300.0f;
            r.speed_y = 200.0f;
            r.damage = 12.5f * static_cast<float>(level);
            power->records.push_back(r);
        }
        ConfigDataManager::configWarriorPower = power;

        game = GameManager::I();
        game->gameMode = options_.gameMode;
        game->isUsedBoostItem = options_.isUsedBoostItem;

        engine::GameObject* stage = engine::GameObject::Create("Stage");
        stage->SetTag("MAP");
        map = stage->AddComponent<MapInfo>();
        map->limitMoveleft = kLeft;
        map->limitMoveRight = kRight;
        map->limitMoveBottom = kBottom;
        map->limitMoveTop = kTop;

        settings = IngameGlobalSetting::I();
        settings->pushData = {
            {PushType::NONE, 0.0f, 0.0f, 0.0f},
            {PushType::STRONG_MOVE, 1000.0f, 5.0f, 0.4f},
            {PushType::NORMAL_HIT, 300.0f, 5.0f, 0.2f},
            {PushType::HARD_HIT, 600.0f, 2.0f, 0.5f},
        };

        settings->botSettingData = options_.botSettings;
        if (settings->botSettingData.empty()) settings->botSettingData.assign(5, BOTSetting{});
        game->enemyAILv = options_.aiLevel;

        p1Hub = engine::GameObject::Create("P1Hub")->AddComponent<Hub>();
        p2Hub = engine::GameObject::Create("P2Hub")->AddComponent<Hub>();
        host.p1Hub = p1Hub;
        host.p2Hub = p2Hub;
        host.settings = settings;
        context.host = &host;

        if (options_.beforeFighters) options_.beforeFighters(*this);

        player = Build<PlayerControl>("Characters/PLAYER", options_.playerInfo, options_.p1Spawn);
        npc = Build<NpcControl>("Characters/AI", options_.npcInfo, options_.p2Spawn);
        if (npc) bot = npc->GetComponent<BOTControl>();
        if (player && npc) {
            player->opponent = npc;
            npc->opponent = player;
        }
        if (options_.startFight && player && npc) {
            player->OnStartFight();
            npc->OnStartFight();
        }
    }

    ~FighterHarness() {
        InputManager::SetInputService(nullptr);
        runtime.RemoveSystem(&pump_);
        ConfigDataManager::configWarriorPower = savedPower_;
        ConfigDataManager::configBoss = savedBoss_;
    }

    FighterHarness(const FighterHarness&) = delete;
    FighterHarness& operator=(const FighterHarness&) = delete;

    void Step(int frames = 1) { runtime.RunFrames(frames); }

    // Adds an input script (docs/input.md format) as a source; it starts at the next frame.
    engine::ScriptedInputSource& PlayScript(std::string_view text) {
        engine::InputScriptParseResult parsed = engine::ParseInputScript(text, &input.Layout());
        return input.AddSource<engine::ScriptedInputSource>(std::move(parsed.script));
    }

    // Puts a fighter somewhere (the move controller's flags follow at its next update).
    static void Place(BaseCharacter* f, engine::Vector3 p) { f->transform().SetPosition(p); }

    // Member order matters: the runtime must exist before anything is created in it.
    engine::Runtime runtime;
    engine::InputService input;
    engine::VirtualPad* pad = nullptr;
    GameManager* game = nullptr;
    MapInfo* map = nullptr;
    IngameGlobalSetting* settings = nullptr;
    Hub* p1Hub = nullptr;
    Hub* p2Hub = nullptr;
    RecordingHost host;
    BattleContext context;
    PlayerControl* player = nullptr;
    NpcControl* npc = nullptr;
    // The computer fighter's AI (its botControl, as the AI's own class).
    BOTControl* bot = nullptr;

  private:
    template <class Fighter>
    Fighter* Build(const char* templatePath, const std::string& infoName, engine::Vector3 spawn) {
        engine::GameObject* go = engine::Resources::Instance().Instantiate(templatePath);
        if (!go) return nullptr;
        Fighter* f = go->GetComponent<Fighter>();
        if (!f) return nullptr;
        f->JoinBattle(&context);
        if (auto* bot = go->GetComponent<BOTControl>()) bot->settingTable = settings;
        f->InitFighter(LoadCharacterInfo(infoName));
        go->transform().SetPosition(spawn);
        return f;
    }

    Options options_;
    engine::InputPump pump_;
    std::shared_ptr<ConfigWarriorPower> savedPower_;
    std::shared_ptr<ConfigBoss> savedBoss_;
};

}  // namespace auraduel::testing
