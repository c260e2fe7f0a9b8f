#include "skills/skill_states.h"

#include <memory>
#include <type_traits>

#include "fighter/states_factory.h"
#include "skills/atk_combo_state.h"
#include "skills/atk_strong_state.h"
#include "skills/counter_state.h"
#include "skills/dash_atk_state.h"

namespace auraduel {

namespace {

// The one-fighter constructors take the slot from the class; the combo steps take it as given.
template <class State, class Owner>
std::unique_ptr<BasicState> Make(Owner* parent, StateID id) {
    if constexpr (std::is_constructible_v<State, Owner*, StateID>) {
        return std::make_unique<State>(parent, id);
    } else {
        (void)id;
        return std::make_unique<State>(parent);
    }
}

template <class PlayerState, class NpcState>
void Register(StateID id) {
    RegisterStateMakers(id, &Make<PlayerState, PlayerControl>, &Make<NpcState, NpcControl>);
}

}  // namespace

void RegisterSkillStates() {
    Register<PlayerCounterState, NPCCounterState>(StateID::COUNTER_STATE);
    Register<PlayerCounterActiveState, NPCCounterActiveState>(StateID::COUNTER_ACTIVE_STATE);
    Register<PlayerDashAtkState, NPCDashAtkState>(StateID::DASH_ATTACK_STATE);
    for (StateID step : {StateID::ATTACK_COMBO_0_STATE, StateID::ATTACK_COMBO_1_STATE,
                         StateID::ATTACK_COMBO_2_STATE, StateID::ATTACK_COMBO_3_STATE}) {
        Register<PlayerAtkComboState, NPCAtkComboState>(step);
    }
    Register<PlayerAtkStrongState, NPCAtkStrongState>(StateID::ATTACK_STRONG_STATE);
}

}  // namespace auraduel
