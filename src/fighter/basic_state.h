#pragma once
// The fighter state contract. A fighter holds a table of 30 states indexed by StateID and runs
// the current one every unpaused frame: ExcuseState (the state's per-frame work), then
// CheckNextState (the decision to change). States change it through the fighter's ChangeState,
// which may also be called from outside at any time (hits, skills, the AI).
//
// Writing a state: every state has a player twin (it decides from the input record) and a
// computer twin (it asks the AI), written once as a class template over the fighter it belongs
// to, with the twins' names as aliases. Where the twins differ, the body says so in place:
//
//   template <class Owner>
//   class BlockState : public FighterState<Owner> {
//     public:
//       explicit BlockState(Owner* parent) : FighterState<Owner>(parent, StateID::BLOCK_STATE) {}
//       void CheckNextState() override;
//   };
//   using PlayerBlockState = BlockState<PlayerControl>;
//   using NPCBlockState = BlockState<NpcControl>;
//
//   template <class Owner>
//   void BlockState<Owner>::CheckNextState() {
//       Owner& f = *this->_parent;
//       if constexpr (kPlayerTwin<Owner>) {
//           if (!f.inputCtr || !f.inputCtr->blockHold) f.ChangeState(StateID::IDLE_STATE);
//       } else if (f.botControl) {
//           ...  // the AI's rule
//       }
//   }
//   template class BlockState<PlayerControl>;  // in the .cpp, both twins
//   template class BlockState<NpcControl>;
//
// The slot is one line in FillStateTable (state_table.h), or a registered maker for a state
// from a module above the fighter (states_factory.h). docs/architecture.md has the pattern.
// A constructor taking only the fighter works too (the slot's id is then the state's own).
// Times: a state keeps its own clock, advanced in ExcuseState by _parent->DeltaTime().
#include <type_traits>

#include "fighter/state_id.h"

namespace auraduel {

struct StateParam;
class PlayerControl;
class NpcControl;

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

// True in the player twin's instance of a state template, false in the computer twin's.
template <class Owner>
inline constexpr bool kPlayerTwin = std::is_same_v<Owner, PlayerControl>;

}  // namespace auraduel
