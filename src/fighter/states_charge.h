#pragma once
// CHARGE_KI_STATE: charging KI, and the gateway to the ultimate skill (KI button) and to the
// charged strong attack (attack button, through a push move). After a wind-up of
// chargeEnergyData.waitTime the aura comes on and KI flows in at recoverySpd per second until
// the maximum, where the aura goes and the idle pose shows while the state goes on.
#include "fighter/basic_state.h"

namespace auraduel {

class BaseCharacter;
struct ChargeEnergyData;

// The fighter's charging numbers (its tuning asset's), or the empty record without one. The
// charge, power-up and transform states all read them.
ChargeEnergyData ChargeData(const BaseCharacter& fighter);

template <class Owner>
class ChargeEnergyState : public FighterState<Owner> {
  public:
    explicit ChargeEnergyState(Owner* parent)
        : FighterState<Owner>(parent, StateID::CHARGE_KI_STATE) {}

    // The wind-up is over and KI is flowing in.
    bool isActiveCharge = false;
    // Seconds of wind-up left. Not reset when the state is entered at maximum KI, so an earlier
    // run's value decides whether releasing the button ends the state.
    float waitTime = 0.0f;
    // KI reached its maximum during this run (or was there on entry).
    bool isMaxKi = false;

    void CheckNextState() override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    void ExitState() override;

  private:
    void StopAura(BaseCharacter& f);
};

using PlayerChargeEnergyState = ChargeEnergyState<PlayerControl>;
using NPCChargeEnergyState = ChargeEnergyState<NpcControl>;
extern template class ChargeEnergyState<PlayerControl>;
extern template class ChargeEnergyState<NpcControl>;

}  // namespace auraduel
