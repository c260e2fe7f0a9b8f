#pragma once
// The human player's fighter: the fighter model driven by the input record.
#include "fighter/base_character.h"
#include "fighter/input_manager.h"

namespace auraduel {

class PlayerControl : public BaseCharacter {
  public:
    // Created by MakeFighter; refreshed at the start of every unpaused frame.
    std::unique_ptr<InputManager> inputCtr;

    void _Update() override;
    void InitFighter(std::shared_ptr<const CharacterInfo> info) override;
    void OnStartFight() override;
    void OnGetHit(const HitData* hitData, engine::Vector3 hitPosition,
                  engine::Vector3 atkDirection) override;
    void HitOpponent(engine::Vector3 position) override;
    void OnDead() override;
    void OnWin() override;

    void MakeFighter();
    void MakeFSM() override;
    void LoadLevelPower() override;

  private:
    // The last frame was spent in a hit stop: its presses wait for this one.
    bool pressesPending_ = false;
};

}  // namespace auraduel
