#pragma once
// The computer fighter's AI driver. OWNED BY THE AI AUTHOR: this first version only declares what
// the fighter core calls, so that the fighter builds before the AI exists. Every body here is an
// empty placeholder that decides nothing; the AI author replaces this file (and adds the .cpp).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "fighter/state_id.h"

namespace auraduel {

class NpcControl;
struct AtkStateData;

class BOTControl : public engine::Component {
  public:
    // Direction the move state flies in, read after MoveStateThinking.
    engine::Vector2 moveDirection{};
    // How long a block lasts, read by the block state.
    float blockTime = 0.0f;

    // Called once by NpcControl::MakeFighter.
    void InitData(NpcControl* npc) { npcControl_ = npc; }
    // Every state change of the human fighter, at once.
    void Alert(StateID stateID) { (void)stateID; }
    // After the computer fighter's states have run, each frame.
    void ResetAlertData() {}

    // Decision points of the computer fighter's states.
    void IdleStateThinking() {}
    void MoveStateThinking() {}
    void BlockStateThinking() {}
    void ChargeEnergyStateThinking(bool isMaxKi) { (void)isMaxKi; }
    void EndPowerUpThinging() {}
    void EndTransformThinging() {}
    void AtkComboThinking(StateID nextComboState, const AtkStateData& stateData, bool isHitOp,
                          bool isHitBlock) {
        (void)nextComboState;
        (void)stateData;
        (void)isHitOp;
        (void)isHitBlock;
    }
    void EndAtkComboThinking(bool isHitOp) { (void)isHitOp; }
    void EndAtkStrongThinging() {}
    void DashAtkThinging() {}
    void NormalMoveThinging() {}
    void EndSpecialSkillThinking() {}
    void EndUltimateSkillThinking() {}
    void CompleteTask() {}
    void EndCurrentTask() {}
    void ForceStopTask() {}

  private:
    NpcControl* npcControl_ = nullptr;
};

}  // namespace auraduel
