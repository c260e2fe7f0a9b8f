/*
 * Counts outline requests and keeps the latest state; disabling leaves lastColor as it was.
 */
#include "battle/character_outline.h"

namespace auraduel {

void CharacterOutline::SetOutlineColor(engine::Color c) {
    ++setColorCalls;
    outlineShown = true;
    lastColor = c;
}

void CharacterOutline::DisableOutline() {
    ++disableCalls;
    outlineShown = false;
}

}  // namespace auraduel
