/*
 * Stopping only drops the active flag, so the last colour and sorting order stay readable after
 * the trail ends.
 */
#include "battle/ghost_effect.h"

namespace auraduel {

void GhostEffect::RunGhostFx(engine::Color c) {
    ++runCalls;
    isActive = true;
    color = c;
}

void GhostEffect::StopGhostFx() {
    ++stopCalls;
    isActive = false;
}

void GhostEffect::SetSprSortingOrder(int order) {
    ++sortingOrderCalls;
    sortingOrder = order;
}

}  // namespace auraduel
