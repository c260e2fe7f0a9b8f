#pragma once
// The state a fighter is in from construction until OnStartFight: it does nothing.
#include "fighter/basic_state.h"

namespace auraduel {

class BaseCharacter;

class NullState : public BasicState {
  public:
    explicit NullState(BaseCharacter* parent) : BasicState(StateID::NULL_STATE), _parent(parent) {}

  protected:
    BaseCharacter* _parent;
};

}  // namespace auraduel
