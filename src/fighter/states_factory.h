#pragma once
// Slots of the fighter's state table whose classes live in a module built on top of the fighter
// (the melee attack, counter and ki-move states, in skills/). That module registers one maker per
// slot before any fighter is built (skills: RegisterSkillStates(), from the composition root);
// MakeFSM asks here for those slots, and a slot nobody has registered stays empty (ChangeState
// refuses an empty slot and CanEnterState says no). This keeps the dependency one way: skills
// links the fighter, never the reverse.
#include <memory>

#include "fighter/basic_state.h"

namespace auraduel {

class PlayerControl;
class NpcControl;

using PlayerStateMaker = std::unique_ptr<BasicState> (*)(PlayerControl* parent, StateID id);
using NpcStateMaker = std::unique_ptr<BasicState> (*)(NpcControl* parent, StateID id);

// Registers (or replaces) the makers of one slot. Either maker may be none.
void RegisterStateMakers(StateID id, PlayerStateMaker player, NpcStateMaker npc);
// Forgets every registration (tests of a fighter without the skills module).
void ClearStateMakers();
bool HasStateMaker(StateID id);

// The registered state of that slot, or none when nobody registered one.
std::unique_ptr<BasicState> MakeRegisteredState(PlayerControl* parent, StateID id);
std::unique_ptr<BasicState> MakeRegisteredState(NpcControl* parent, StateID id);

}  // namespace auraduel
