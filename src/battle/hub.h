#pragma once
// One fighter's HUD panel: avatar, HP bar and text, KI text.
//
// Stand-in: records the calls; the battle build replaces the bodies with the real panel (text
// labels, fill amount, avatar sprite). The interface is the panel's real one.
#include <string>

#include "engine/core/component.h"

namespace auraduel {

class Hub : public engine::Component {
  public:
    // HP as "{current}/{max}" and the bar's fill amount current / max.
    void SetHp(int currentHp, int maxHp);
    // KI as a whole number and a percent sign (the plain value, not a share of the maximum).
    void SetKi(float ki);
    // Shows the avatar sprite of that name.
    void SetAvatar(const std::string& image);

    // What was asked, for tests. Counters and last values only, so recording allocates nothing.
    int setHpCalls = 0;
    int lastCurrentHp = 0;
    int lastMaxHp = 0;
    int setKiCalls = 0;
    float lastKi = 0.0f;
    int setAvatarCalls = 0;
    std::string lastAvatar;
};

}  // namespace auraduel
