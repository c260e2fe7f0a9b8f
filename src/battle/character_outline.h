#pragma once
// The coloured outline a fighter shows while powered up.
//
// Stand-in: records the calls; the battle build replaces the bodies with the material swap.
#include "engine/core/color.h"
#include "engine/core/component.h"

namespace auraduel {

class CharacterOutline : public engine::Component {
  public:
    void SetOutlineColor(engine::Color c);
    void DisableOutline();

    // What was asked, for tests.
    bool outlineShown = false;
    engine::Color lastColor{};
    int setColorCalls = 0;
    int disableCalls = 0;
};

}  // namespace auraduel
