/*
 * Fills the fighter's state table with a pair of factory functions per slot, one for the player's
 * fighter and one for the computer's. Register takes the state template once and instantiates Make
 * for both owners, so a twin cannot be left out.
 */
#include "skills/skill_states.h"

#include <memory>
#include <type_traits>

#include "fighter/states_factory.h"
#include "skills/atk_combo_state.h"
#include "skills/atk_strong_state.h"
#include "skills/counter_state.h"
#include "skills/dash_atk_state.h"
#include "skills/ki_move_states.h"

namespace auraduel {

namespace {

// The one-fighter constructors take the slot from the class; the combo steps take it as given.
template <class State, class Owner>
std::unique_ptr<BasicState> Make(Owner* parent, StateID id) {
    // Chosen at compile time: a state that takes (parent, id) gets the slot, while
    // NormalSkillState, which takes only the parent, sets its own, so the id registered for it
    // must match.
    if constexpr (std::is_constructible_v<State, Owner*, StateID>) {
        return std::make_unique<State>(parent, id);
    } else {
        (void)id;
        return std::make_unique<State>(parent);
    }
}

// Both twins of a state template.
template <template <class> class State>
void Register(StateID id) {
    RegisterStateMakers(id, &Make<State<PlayerControl>, PlayerControl>,
                        &Make<State<NpcControl>, NpcControl>);
}

}  // namespace

void RegisterSkillStates() {
    Register<CounterState>(StateID::COUNTER_STATE);
    Register<CounterActiveState>(StateID::COUNTER_ACTIVE_STATE);
    Register<DashAtkState>(StateID::DASH_ATTACK_STATE);
    Register<NormalSkillState>(StateID::NORMAL_KI_SKILL_STATE);
    Register<UltimateSkillState>(StateID::ULTIMATE_KI_SKILL_STATE);
    Register<SpecialSkillState>(StateID::SPECIAL_KI_SKILL_STATE);
    // One class serves four steps, told apart by the id Make passes on.
    for (StateID step : {StateID::ATTACK_COMBO_0_STATE, StateID::ATTACK_COMBO_1_STATE,
                         StateID::ATTACK_COMBO_2_STATE, StateID::ATTACK_COMBO_3_STATE}) {
        Register<AtkComboState>(step);
    }
    Register<AtkStrongState>(StateID::ATTACK_STRONG_STATE);
}

}  // namespace auraduel
