#pragma once
// The battle manager: owner of the global pause event, the battle's fighters, stage and camera,
// and the end-of-battle calls.
//
// Partly a stand-in: the pause event, PauseGame, LoadCharacterInfo and SetEnemyDead are the real
// behaviour; BattleEnd and ChangeScene record the calls, and the battle setup (DoInitalize,
// CreatePlayer, CreateNPC, StartFight) is not here yet. The battle build replaces those bodies.
#include <memory>
#include <string>

#include "common/singleton_mono.h"
#include "engine/core/event.h"

namespace auraduel {

class BaseCharacter;
class CameraControl;
struct CharacterInfo;
class MapInfo;

class InGameManager : public SingletonMono<InGameManager> {
  public:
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

    // The win (true) or lose banner.
    void BattleEnd(bool isWin);
    // Leaves the battle scene.
    void ChangeScene();
    // Kills the computer fighter through its HP (a debug control).
    void SetEnemyDead();

    // What was asked, for tests.
    int battleEndCalls = 0;
    bool lastBattleEndIsWin = false;
    int changeSceneCalls = 0;
};

}  // namespace auraduel
