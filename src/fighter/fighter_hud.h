#pragma once
// What a fighter shows on its HUD panel. The battle's panel (battle/hub.h) implements it; the
// fighter reaches its own through BattleHost::PanelOf at InitFighter.
#include <string>

namespace auraduel {

class FighterHud {
  public:
    virtual ~FighterHud() = default;
    virtual void SetHp(int currentHp, int maxHp) = 0;
    virtual void SetKi(float ki) = 0;
    // The sprite name "{avatar}_{id}" of the fighter's current form.
    virtual void SetAvatar(const std::string& image) = 0;
};

}  // namespace auraduel
