#pragma once
// Holds a slot of the state table whose state class is not written yet. It pretends nothing: on
// its first decision it goes back to IDLE_STATE, and the first time each slot is entered it logs
// "[Fighter] <slot name> is not written yet; back to idle". Each such slot has one line in
// MakeFSM; writing the state means replacing that line.
#include "fighter/basic_state.h"

namespace auraduel {

class BaseCharacter;

class NotWrittenState : public BasicState {
  public:
    NotWrittenState(BaseCharacter* parent, StateID id) : BasicState(id), _parent(parent) {}

    void EnterState(const StateParam* runData) override;
    void CheckNextState() override;

  protected:
    BaseCharacter* _parent;
    bool logged_ = false;
};

}  // namespace auraduel
