/*
 * Warns about an unwritten state once per state object, since logged_ is never reset, and sends
 * the fighter to IDLE_STATE whenever it is asked to decide.
 */
#include "fighter/not_written_state.h"

#include <string>

#include "engine/core/log.h"
#include "fighter/base_character.h"

namespace auraduel {

void NotWrittenState::EnterState(const StateParam* runData) {
    (void)runData;
    if (logged_) return;
    logged_ = true;
    engine::Log::Warning("[Fighter] " + std::string(EnumToString(_stateID)) +
                         " is not written yet; back to idle");
}

void NotWrittenState::CheckNextState() {
    _parent->ChangeState(StateID::IDLE_STATE);
}

}  // namespace auraduel
