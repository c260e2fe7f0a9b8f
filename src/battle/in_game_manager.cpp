#include "battle/in_game_manager.h"

#include "engine/resources/resources.h"
#include "fighter/base_character.h"
#include "fighter/character_info.h"

namespace auraduel {

void InGameManager::PauseGame(bool isPause) {
    OnPauseGame.Invoke(isPause);
}

std::shared_ptr<const CharacterInfo> InGameManager::LoadCharacterInfo(
    const std::string& configName) {
    return engine::Resources::Instance().Load<CharacterInfo>("CharacterInfo/" + configName);
}

void InGameManager::BattleEnd(bool isWin) {
    ++battleEndCalls;
    lastBattleEndIsWin = isWin;
}

void InGameManager::ChangeScene() {
    ++changeSceneCalls;
}

void InGameManager::SetEnemyDead() {
    if (npcP2) npcP2->SetHP(0);
}

}  // namespace auraduel
