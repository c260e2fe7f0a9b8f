#pragma once
// ATTACK_STRONG_STATE: the strong attack at the end of a charged rush. It lunges with the
// WEAK_ATTACK push record (hits do not stop this lunge) and ends endAtkTime after its start, or
// after the last refresh: every STRONG_ATK_MOVE hit (or SetHitDataAndRefresh event) re-arms the
// lunge and restarts the clock.
#include "engine/core/math.h"
#include "fighter/basic_state.h"
#include "fighter/character_info.h"
#include "fighter/push_data.h"

namespace auraduel {

template <class Owner>
class AtkStrongState : public FighterState<Owner> {
  public:
    explicit AtkStrongState(Owner* parent)
        : FighterState<Owner>(parent, StateID::ATTACK_STRONG_STATE) {}

    float _runStateTime = 0.0f;
    SuperMoveData stateData{};
    PushData movePushData{};
    float _moveSpeed = 0.0f;
    engine::Vector2 _moveDirection{};

    void LoadConfigData() override;
    void CheckNextState() override;
    void RefreshState(const StateParam* reloadData) override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    bool Ended() const { return _runStateTime > stateData.endAtkTime; }
};

using PlayerAtkStrongState = AtkStrongState<PlayerControl>;
using NPCAtkStrongState = AtkStrongState<NpcControl>;
extern template class AtkStrongState<PlayerControl>;
extern template class AtkStrongState<NpcControl>;

}  // namespace auraduel
