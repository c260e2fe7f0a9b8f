#pragma once
// The computer's fighter: the fighter model driven by its AI (BOTControl, on the same object,
// through the BotBrain decisions).
#include "fighter/base_character.h"

namespace auraduel {

class BotBrain;

class NpcControl : public BaseCharacter {
  public:
    // The AI on the same object (ai/bot_control.h), reached through the decisions the states
    // ask for (bot_brain.h).
    BotBrain* botControl = nullptr;

    void _Update() override;
    void InitFighter(std::shared_ptr<const CharacterInfo> info) override;
    void OnStartFight() override;
    void OnGetHit(const HitData* hitData, engine::Vector3 hitPosition,
                  engine::Vector3 atkDirection) override;
    void HitOpponent(engine::Vector3 position) override;
    void OnDead() override;
    void OnWin() override;
    // Every state change of the player reaches the AI here.
    void AlertBOT(StateID stateID) override;

    void MakeFighter();
    void MakeFSM() override;
    void LoadLevelPower() override;
    // Same as GetOpDirection (the computer's normal ki move aims with it).
    engine::Vector3 GetSkillDirection() const { return GetOpDirection(); }
};

}  // namespace auraduel
