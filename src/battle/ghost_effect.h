#pragma once
// The after-image trail of a fighter.
//
// Stand-in: records the calls; the battle build replaces the bodies with the pooled trail.
#include "engine/core/color.h"
#include "engine/core/component.h"

namespace auraduel {

class GhostEffect : public engine::Component {
  public:
    engine::Color color = engine::Color::FromBytes(255, 255, 255, 100);
    bool isActive = false;

    void RunGhostFx(engine::Color c);
    void StopGhostFx();
    void SetSprSortingOrder(int order);

    // What was asked, for tests.
    int runCalls = 0;
    int stopCalls = 0;
    int sortingOrder = 0;
    int sortingOrderCalls = 0;
};

}  // namespace auraduel
