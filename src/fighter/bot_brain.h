#pragma once
// The computer fighter's decisions, as its states ask for them. The AI (ai/bot_control.h,
// BOTControl, a component on the computer fighter's object) implements it; NpcControl finds it
// there when it is built and keeps it as `botControl`. The fighter module calls the AI only
// through this, so the AI may depend on the fighter and not the reverse. The rules themselves are
// in docs/ai.md.
//
// The computer's twin of each state calls one of these at its fixed moment; the rule answers by
// changing the fighter's state (at once or after a delay), by keeping a task for later, or by
// doing nothing.
#include "engine/core/math.h"
#include "fighter/state_id.h"

namespace auraduel {

class NpcControl;
struct AtkStateData;

class BotBrain {
  public:
    virtual ~BotBrain() = default;

    // --- Task model ---------------------------------------------------------------------------
    // Once, while the fighter is built.
    virtual void InitData(NpcControl* parent) = 0;
    // Every state change of the human fighter, at once.
    virtual void Alert(StateID stateID) = 0;
    // At the end of the computer fighter's frame.
    virtual void ResetAlertData() = 0;
    virtual void ForceStopTask() = 0;
    virtual void EndCurrentTask() = 0;
    virtual void CompleteTask() = 0;

    // --- What the states read ---------------------------------------------------------------
    // Where the move state flies this frame (after MoveStateThinking).
    virtual engine::Vector2 MoveDirection() const = 0;
    // How long the next block lasts (read on entry and on each blocked hit).
    virtual float BlockTime() const = 0;

    // --- Decision rules, by state -------------------------------------------------------------
    virtual void IdleStateThinking() = 0;
    virtual void MoveStateThinking() = 0;
    virtual void ChargeEnergyStateThinking(bool isMaxKi) = 0;
    virtual void BlockStateThinking() = 0;
    virtual void AtkComboThinking(StateID nextComboState, const AtkStateData& stateData,
                                  bool isHitOp, bool isHitBlock) = 0;
    virtual void EndAtkComboThinking(bool isHitOp) = 0;
    virtual void DashAtkThinging() = 0;
    virtual void EndAtkStrongThinging() = 0;
    virtual void NormalMoveThinging() = 0;
    virtual void EndSpecialSkillThinking() = 0;
    virtual void EndUltimateSkillThinking() = 0;
    virtual void EndPowerUpThinging() = 0;
    virtual void EndTransformThinging() = 0;
};

}  // namespace auraduel
