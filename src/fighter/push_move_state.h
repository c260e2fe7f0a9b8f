#pragma once
// PUSH_MOVE_STATE: the short forced rush that carries a fighter into its queued attack. It ends in
// the queued state as soon as a STRONG_ATK_MOVE hit of this fighter lands (RefreshState), or in
// IDLE_STATE once the push time has run out. The twins behave alike: both are this one class.
#include "fighter/basic_state.h"
#include "fighter/push_data.h"

namespace auraduel {

class BaseCharacter;

class PushMoveState : public BasicState {
  public:
    PushMoveState(BaseCharacter* parent, StateID id = StateID::PUSH_MOVE_STATE)
        : BasicState(id), _parent(parent) {}

    float _runStateTime = 0.0f;
    float _pushSpeed = 0.0f;
    bool _isHitOP = false;
    PushData pushData{};

    void CheckNextState() override;
    void RefreshState(const StateParam* reloadData) override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    void ExitState() override;

  protected:
    BaseCharacter* _parent;
};

using PlayerPushMoveState = PushMoveState;
using NPCPushMoveState = PushMoveState;

}  // namespace auraduel
