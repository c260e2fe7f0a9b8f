#pragma once
// The fighter state contract. A fighter holds a table of 30 states indexed by StateID and runs
// the current one every unpaused frame: ExcuseState (the state's per-frame work), then
// CheckNextState (the decision to change). States change it through the fighter's ChangeState,
// which may also be called from outside at any time (hits, skills, the AI).
//
// Writing a state:
//
//   class PlayerBlockState : public FighterState<PlayerControl> {
//     public:
//       PlayerBlockState(PlayerControl* parent, StateID id) : FighterState(parent, id) {}
//       void EnterState(const StateParam* runData) override;
//       ...
//   };
//
// then replace the slot's line in PlayerControl::MakeFSM (player_control.cpp):
//
//   PutState<PlayerBlockState>(this, StateID::BLOCK_STATE);
//
// A constructor taking only the fighter works too (the slot's id is then the state's own).
// Times: a state keeps its own clock, advanced in ExcuseState by _parent->DeltaTime().
#include "fighter/state_id.h"

namespace auraduel {

struct StateParam;

class BasicState {
  public:
    explicit BasicState(StateID id) : _stateID(id) {}
    virtual ~BasicState() = default;
    BasicState(const BasicState&) = delete;
    BasicState& operator=(const BasicState&) = delete;

    StateID ID() const { return _stateID; }

    // Virtual operations in slot order, with the base behaviour (nothing; admitted).
    // Reads the state's tuning records from the fighter's CharacterInfo; called for every state
    // when the power numbers are loaded and again after a transformation.
    virtual void LoadConfigData() {}
    // Decides whether to change state; every frame after ExcuseState.
    virtual void CheckNextState() {}
    // An event for the running state that does not change it; `reloadData` may be none.
    virtual void RefreshState(const StateParam* reloadData) { (void)reloadData; }
    // The per-frame work.
    virtual void ExcuseState() {}
    // The state becomes current; `runData` may be none. Copy what you need: the parameter
    // belongs to the caller and is gone after ChangeState returns.
    virtual void EnterState(const StateParam* runData) { (void)runData; }
    virtual void ExitState() {}
    // Admission test used by callers before certain changes.
    virtual bool CanEnterState() { return true; }

  protected:
    StateID _stateID;
};

// A state of one kind of fighter: `_parent` is typed as that fighter (PlayerControl for the
// player's states, NpcControl for the computer's).
template <class Owner>
class FighterState : public BasicState {
  public:
    FighterState(Owner* parent, StateID id) : BasicState(id), _parent(parent) {}

  protected:
    Owner* _parent;
};

}  // namespace auraduel
