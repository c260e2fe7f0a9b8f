#pragma once
// The player's control record, refreshed once per frame at the start of the player fighter's
// step from the touch-control service, and read by the player's states in that frame.
#include "engine/input/input_service.h"

namespace auraduel {

class BattleHost;

class InputManager {
  public:
    // The battle the record is read in (for the transform button); none outside a battle.
    const BattleHost* host = nullptr;

    // The stick, normalised: any deflection means full speed in its direction.
    float moveX = 0.0f;
    float moveY = 0.0f;
    bool attack = false;          // "ATK" pressed this frame
    bool charge = false;          // "CHARGE" held
    bool blockHold = false;       // "BLOCK" held
    bool ki = false;              // "KI" pressed this frame
    bool counter = false;         // "TELEPORT" pressed this frame
    bool transformPress = false;  // "TRANSFORM_POWER" pressed this frame
    bool specialPress = false;    // "SPECIAL" pressed this frame

    // Refreshes every field from the service. With no service every field reads as released.
    // `keepPresses`: a button pressed in an earlier frame that no state has read yet (the
    // fighter was held in a hit stop) still counts as pressed.
    void UpdateInput(bool keepPresses = false);

    // The touch-control service the battle reads (the program's, or a test's). Not owned.
    static void SetInputService(engine::InputService* service) { inputService_ = service; }
    static engine::InputService* GetInputService() { return inputService_; }

  private:
    void KeepPresses(const InputManager& before);

    static inline engine::InputService* inputService_ = nullptr;
};

}  // namespace auraduel
