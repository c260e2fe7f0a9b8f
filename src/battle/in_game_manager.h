#pragma once
// The battle manager: one per battle scene. When it starts it builds the battle one step per
// frame (effect pool, battle settings, stage, camera controller, player, computer fighter, the
// links between them), runs the 4.5 s opening and hands control to the fighters.
//
// It owns the battle's context (fighter/battle_context.h: the pause levels, the effect pool,
// the random source) and answers the fighters' requests through it (it is their BattleHost:
// camera, HUD panels, transform button, end of the match, push tuning). It takes the
// end-of-battle calls of the dying fighter.
//
// The build runs only on the manager the battle scene carries (setupOnStart); a manager made
// elsewhere, as fighter tests do, is an empty holder of the fields below. See docs/battle.md.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/singleton_mono.h"
#include "engine/core/routine.h"
#include "fighter/battle_context.h"
#include "fighter/battle_host.h"
#include "skills/skill_host.h"

namespace auraduel {

class BaseCharacter;
class BattleScreens;
class CameraControl;
struct CharacterInfo;
class InGameGUI;
class IngameGlobalSetting;
class InputGUIHandle;
class MapInfo;

class InGameManager : public SingletonMono<InGameManager>, public BattleHost, public SkillHost {
  public:
    // `setupOnStart`: build the battle when the manager starts (the battle scene's manager).
    explicit InGameManager(bool setupOnStart = false);

    MapInfo* currentMap = nullptr;
    BaseCharacter* npcP2 = nullptr;
    BaseCharacter* playerP1 = nullptr;
    CameraControl* camControl = nullptr;
    bool isMute = false;

    // The scene's HUD, on-screen controls and battle settings. The battle scene links the HUD
    // and controls when it builds them; the settings come from setup step 1.
    InGameGUI* gui = nullptr;
    InputGUIHandle* controls = nullptr;
    IngameGlobalSetting* settings = nullptr;
    // The pause and reward screens; none without screens (battle_screens.h).
    BattleScreens* screens = nullptr;

    // What is battle-wide, handed to each fighter as it is built.
    BattleContext& context() { return context_; }

    // The pause screen's level of the battle's pause (the pause button without screens):
    // everything pausable stops, the fighter holding a freeze too.
    void PauseGame(bool isPause);

    // The tuning asset "CharacterInfo/{configName}" (LoadCharacterInfo of the fighter module).
    static std::shared_ptr<const CharacterInfo> LoadCharacterInfo(const std::string& configName);

    // The build, started by Start when setupOnStart holds. Each step ends with a wait of one
    // frame; step 7 awaits the opening.
    engine::Routine DoInitalize();
    // Build one fighter from GameManager's player_id / npc_id and place it on its spawn point.
    // On a fault the fighter field stays none and setupError says why.
    void CreatePlayer();
    void CreateNPC();
    // The opening: PREPARE, the battle cover's exit, INTRO, the ready and fight banners, then
    // OnStartFight on both fighters, 4.5 s after it began.
    engine::Routine StartFight();

    // The win (true) or lose banner; the battle is over from here on.
    void BattleEnd(bool isWin) override;
    // SkillHost: the HUD's beam-struggle bar.
    PowerBar* StrugglePowerBar() override;
    // Leaves the battle through the transit scene, behind the menu cover (the caller has set
    // the way back with GameManager::ClearToMenu).
    void ChangeScene();
    // Kills the computer fighter through its HP (a debug control).
    void SetEnemyDead();

    // --- BattleHost: what the fighters ask of the battle ----------------------------------------
    void ShakeNormal() override;
    void ShakeShort() override;
    void ShowTarget(engine::Transform* target, float rotation) override;
    void ShowAll() override;
    FighterHud* PanelOf(TEAM team) override;
    void EnableTransform(bool isEnable) override;
    bool IsTransformEnabled() const override;
    const BattleFeel& Feel() const override;
    void ActEndFight(bool isPlayerWin) override;
    void OnLoserAtRest() override;
    PushData GetMoveData(PushType type) const override;

    // --- Progress of this battle, for the program and tests ----------------------------------
    static constexpr int kSetupSteps = 8;
    static constexpr double kOpeningSeconds = 4.5;  // steps 0..7 of DoInitalize
    // Runs DoInitalize when the manager starts. The battle scene's manager carries true.
    bool setupOnStart = false;
    // Steps of DoInitalize done so far, and the frame (clock frameCount) each one ran in.
    int setupStepsDone = 0;
    std::array<uint64_t, kSetupSteps> setupStepFrame{};
    // Why the build stopped; empty while it goes well. A stopped build leaves the battle idle.
    std::string setupError;
    // Clock time at which the opening began, and whether it has handed over to the fighters.
    double startFightTime = -1.0;
    bool isFightStarted = false;
    // Set by BattleEnd.
    bool isBattleEnd = false;
    bool isPlayerWin = false;

  protected:
    void Awake() override;
    void Start() override;
    // Before the fighters' frames: bodies the last frame left overlapping are eased apart.
    void Update() override;

  private:
    // A build step failed: one error line, and the reason kept in setupError.
    void Fail(std::string reason);
    BaseCharacter* CreateFighter(bool isPlayer);

    BattleContext context_;
    bool transformEnabled_ = false;
};

}  // namespace auraduel
