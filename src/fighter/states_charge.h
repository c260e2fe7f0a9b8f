#pragma once
// CHARGE_KI_STATE: charging KI, and the gateway to the ultimate skill (KI button) and to the
// charged strong attack (attack button, through a push move). After a wind-up of
// chargeEnergyData.waitTime the aura comes on and KI flows in at recoverySpd per second until
// the maximum, where the aura goes and the idle pose shows while the state goes on.
#include "fighter/basic_state.h"

namespace auraduel {

class BaseCharacter;
class PlayerControl;
class NpcControl;

// What the twins share: the wind-up, the KI flow and the aura.
class ChargeEnergyCore {
  public:
    // The wind-up is over and KI is flowing in.
    bool isActiveCharge = false;
    // Seconds of wind-up left. Not reset when the state is entered at maximum KI, so an earlier
    // run's value decides whether releasing the button ends the state.
    float waitTime = 0.0f;
    // KI reached its maximum during this run (or was there on entry).
    bool isMaxKi = false;

    // The shared per-frame work; `replayChargeAnim` is the computer twin's extra request of the
    // charge animation when the aura starts.
    void Charge(BaseCharacter& f, bool replayChargeAnim);
    void StopAura(BaseCharacter& f);
};

class PlayerChargeEnergyState : public FighterState<PlayerControl>, public ChargeEnergyCore {
  public:
    explicit PlayerChargeEnergyState(PlayerControl* parent)
        : FighterState(parent, StateID::CHARGE_KI_STATE) {}
    void CheckNextState() override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    void ExitState() override;
};

class NPCChargeEnergyState : public FighterState<NpcControl>, public ChargeEnergyCore {
  public:
    explicit NPCChargeEnergyState(NpcControl* parent)
        : FighterState(parent, StateID::CHARGE_KI_STATE) {}
    void CheckNextState() override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    void ExitState() override;
};

}  // namespace auraduel
