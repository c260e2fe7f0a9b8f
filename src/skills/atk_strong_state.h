#pragma once
// ATTACK_STRONG_STATE: the strong attack at the end of a charged rush. It lunges with the
// WEAK_ATTACK push record (hits do not stop this lunge) and ends endAtkTime after its start, or
// after the last refresh: every STRONG_ATK_MOVE hit (or SetHitDataAndRefresh event) re-arms the
// lunge and restarts the clock.
#include "battle/push_data.h"
#include "engine/core/math.h"
#include "fighter/basic_state.h"
#include "fighter/character_info.h"

namespace auraduel {

class BaseCharacter;
class PlayerControl;
class NpcControl;

class AtkStrongCore {
  public:
    float _runStateTime = 0.0f;
    SuperMoveData stateData{};
    PushData movePushData{};
    float _moveSpeed = 0.0f;
    engine::Vector2 _moveDirection{};

    void Load(BaseCharacter& f);
    void Enter(BaseCharacter& f);
    void Refresh(BaseCharacter& f);
    void Excuse(BaseCharacter& f);
    bool Ended() const { return _runStateTime > stateData.endAtkTime; }
};

class PlayerAtkStrongState : public FighterState<PlayerControl>, public AtkStrongCore {
  public:
    explicit PlayerAtkStrongState(PlayerControl* parent)
        : FighterState(parent, StateID::ATTACK_STRONG_STATE) {}
    void LoadConfigData() override;
    void CheckNextState() override;
    void RefreshState(const StateParam* reloadData) override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
};

class NPCAtkStrongState : public FighterState<NpcControl>, public AtkStrongCore {
  public:
    explicit NPCAtkStrongState(NpcControl* parent)
        : FighterState(parent, StateID::ATTACK_STRONG_STATE) {}
    void LoadConfigData() override;
    void CheckNextState() override;
    void RefreshState(const StateParam* reloadData) override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
};

}  // namespace auraduel
