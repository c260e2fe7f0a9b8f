#pragma once
// The battle manager: one per battle scene. When it starts it builds the battle one step per
// frame (effect pool, battle settings, stage, camera controller, player, computer fighter, the
// links between them), runs the 4.5 s opening and hands control to the fighters. It owns the
// global pause event and takes the end-of-battle calls of the dying fighter.
//
// The build runs only on the manager the battle scene carries (setupOnStart); a manager made by
// the accessor, as fighter tests do, is an empty holder of the fields below. See docs/battle.md.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/singleton_mono.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"

namespace auraduel {

class BaseCharacter;
class CameraControl;
struct CharacterInfo;
class MapInfo;

class InGameManager : public SingletonMono<InGameManager> {
  public:
    // `setupOnStart`: build the battle when the manager starts (the battle scene's manager).
    explicit InGameManager(bool setupOnStart = false) : setupOnStart(setupOnStart) {}

    // The global pause event: handlers take `isPause`. Static, so it exists before any battle
    // and outlives it; every BaseObject adds its handler while enabled.
    static inline engine::Event<bool> OnPauseGame;

    MapInfo* currentMap = nullptr;
    BaseCharacter* npcP2 = nullptr;
    BaseCharacter* playerP1 = nullptr;
    CameraControl* camControl = nullptr;
    bool isMute = false;

    // Raises OnPauseGame(isPause) to every handler, in the order they were added.
    static void PauseGame(bool isPause);

    // The tuning asset "CharacterInfo/{configName}"; none when there is no such resource.
    static std::shared_ptr<const CharacterInfo> LoadCharacterInfo(const std::string& configName);

    // The build, started by Start when setupOnStart holds. Each step ends with a wait of one
    // frame; step 7 awaits the opening.
    engine::Routine DoInitalize();
    // Build one fighter from GameManager's player_id / npc_id and place it on its spawn point.
    // On a fault the fighter field stays none and setupError says why.
    void CreatePlayer();
    void CreateNPC();
    // The opening: PREPARE, the loading overlay's exit, INTRO, the ready and fight banners, then
    // OnStartFight on both fighters, 4.5 s after it began.
    engine::Routine StartFight();

    // The win (true) or lose banner; the battle is over from here on.
    void BattleEnd(bool isWin);
    // Leaves the battle through the transit scene.
    void ChangeScene();
    // Kills the computer fighter through its HP (a debug control).
    void SetEnemyDead();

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

    // What was asked, for tests.
    int battleEndCalls = 0;
    bool lastBattleEndIsWin = false;
    int changeSceneCalls = 0;

  protected:
    void Awake() override;
    void Start() override;

  private:
    // A build step failed: one error line, and the reason kept in setupError.
    void Fail(std::string reason);
    BaseCharacter* CreateFighter(bool isPlayer);
};

}  // namespace auraduel
