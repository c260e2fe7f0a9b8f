#pragma once
// DASH_ATTACK_STATE: the strike at the end of a dash on an opponent reeling from a hard hit. It
// is admitted only while the opponent's dash-attack window is open (canBeDashAtk) and the
// fighter has kiCost KI, which it spends on entry. It does not move: the dash before it carried
// the fighter to the opponent. In its window (after changeTime) the player may chain another
// dash attack with the counter button, paying again.
#include "fighter/basic_state.h"
#include "fighter/character_info.h"

namespace auraduel {

class BaseCharacter;
class PlayerControl;
class NpcControl;

class DashAtkCore {
  public:
    DashAtkStateData stateData{};
    float _runStateTime = 0.0f;

    void Load(const BaseCharacter& f);
    bool Admits(const BaseCharacter& f) const;
    void Enter(BaseCharacter& f);
    void Excuse(const BaseCharacter& f);
};

class PlayerDashAtkState : public FighterState<PlayerControl>, public DashAtkCore {
  public:
    explicit PlayerDashAtkState(PlayerControl* parent)
        : FighterState(parent, StateID::DASH_ATTACK_STATE) {}
    void LoadConfigData() override;
    void CheckNextState() override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    bool CanEnterState() override;
};

class NPCDashAtkState : public FighterState<NpcControl>, public DashAtkCore {
  public:
    explicit NPCDashAtkState(NpcControl* parent)
        : FighterState(parent, StateID::DASH_ATTACK_STATE) {}
    void LoadConfigData() override;
    void CheckNextState() override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    bool CanEnterState() override;
};

}  // namespace auraduel
