#pragma once
// POWER_UP_STATE and TRANSFORM_STATE, and the two fighter operations behind them.
//
// A power-up moves the fighter one level up in the power table (once per form) and shows the
// outline; it does not pause the battle. A transformation swaps the tuning asset for the next
// form's (animator, moves, sounds, power level) while the rest of the battle is frozen.
//
// PowerUpLevel and TransformPower are fighter operations; they live here, next to the only
// states that call them, as free functions on the fighter.
#include "fighter/basic_state.h"

namespace auraduel {

class BaseCharacter;

// One level up from the form's base level: canPowerUp off, outline on, the numbers of record
// powerLv + 1; KI becomes half the new maximum and HP keeps the damage taken, not its share.
// The move speed is stored but the move state only reads it at the next LoadStateData.
void PowerUpLevel(BaseCharacter& fighter);
// Into the form levelPowerInfo->transformLevel names. False (and one log line, nothing changed)
// when the table has no such form or the form has no tuning asset.
bool TransformPower(PlayerControl& fighter);
bool TransformPower(NpcControl& fighter);

template <class Owner>
class PowerUpState : public FighterState<Owner> {
  public:
    explicit PowerUpState(Owner* parent) : FighterState<Owner>(parent, StateID::POWER_UP_STATE) {}
    float _runStateTime = 0.0f;

    void CheckNextState() override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    void ExitState() override;
    bool CanEnterState() override;
};

template <class Owner>
class TransformState : public FighterState<Owner> {
  public:
    explicit TransformState(Owner* parent)
        : FighterState<Owner>(parent, StateID::TRANSFORM_STATE) {}
    // The transform animation has started (after the new form's tranformWaitTime).
    bool isActiveCharge = false;
    float _runStateTime = 0.0f;

    void CheckNextState() override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    void ExitState() override;
    // Enough KI; the computer also needs canTransform (for the player, whether the form can
    // transform at all is the transform button's business).
    bool CanEnterState() override;
};

using PlayerPowerUpState = PowerUpState<PlayerControl>;
using NPCPowerUpState = PowerUpState<NpcControl>;
using PlayerTransformState = TransformState<PlayerControl>;
using NPCTransformState = TransformState<NpcControl>;
extern template class PowerUpState<PlayerControl>;
extern template class PowerUpState<NpcControl>;
extern template class TransformState<PlayerControl>;
extern template class TransformState<NpcControl>;

}  // namespace auraduel
