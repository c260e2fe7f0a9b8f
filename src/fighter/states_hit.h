#pragma once
// HIT_NORMAL_STATE and HIT_HARD_STATE: reeling from a hit. Hit handling enters them with a
// HitSatetParam and refreshes them with every further hit, which restarts the stun. A normal
// hit knocks the fighter along the attack (tilted by the record's pushDirection); a hard hit
// flings it straight away from the opponent, bouncing off the sides and the top of the stage
// box, opens the opponent's dash-attack window until it lands, and ends lying on the ground.
#include "battle/push_data.h"
#include "engine/core/math.h"
#include "fighter/basic_state.h"
#include "fighter/hit_data.h"

namespace auraduel {

class BaseCharacter;
class PlayerControl;
class NpcControl;

class HitNormalCore {
  public:
    PushData movePushData{};
    HitData hitData{};
    // From the attacker towards this fighter, tilted by the record's pushDirection.
    engine::Vector3 hitDirection{};
    float _runStateTime = 0.0f;
    float _hitSpeed = 0.0f;

    // Entry and refresh share everything but the sorting order (entry only).
    void Take(BaseCharacter& f, const StateParam* param);
    void Excuse(BaseCharacter& f);
    bool Stunned() const { return !(_runStateTime > hitData.stunTime); }
};

class HitHardCore {
  public:
    PushData movePushData{};
    HitData hitData{};
    engine::Vector2 hitDirection{};
    float _runStateTime = 0.0f;
    float _hitSpeed = 0.0f;

    void Enter(BaseCharacter& f, const StateParam* param);
    void Refresh(BaseCharacter& f, const StateParam* param);
    void Excuse(BaseCharacter& f);
    void Exit(BaseCharacter& f, int sortingOrder);
    bool Stunned() const { return !(_runStateTime > hitData.stunTime); }

  private:
    void TakeRecord(const StateParam* param);
};

class PlayerHitNormalState : public FighterState<PlayerControl>, public HitNormalCore {
  public:
    explicit PlayerHitNormalState(PlayerControl* parent)
        : FighterState(parent, StateID::HIT_NORMAL_STATE) {}
    void CheckNextState() override;
    void RefreshState(const StateParam* reloadData) override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    void ExitState() override;
};

class NPCHitNormalState : public FighterState<NpcControl>, public HitNormalCore {
  public:
    explicit NPCHitNormalState(NpcControl* parent)
        : FighterState(parent, StateID::HIT_NORMAL_STATE) {}
    void CheckNextState() override;
    void RefreshState(const StateParam* reloadData) override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    void ExitState() override;
};

class PlayerHitHardState : public FighterState<PlayerControl>, public HitHardCore {
  public:
    explicit PlayerHitHardState(PlayerControl* parent)
        : FighterState(parent, StateID::HIT_HARD_STATE) {}
    void CheckNextState() override;
    void RefreshState(const StateParam* reloadData) override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    void ExitState() override;
};

class NPCHitHardState : public FighterState<NpcControl>, public HitHardCore {
  public:
    explicit NPCHitHardState(NpcControl* parent) : FighterState(parent, StateID::HIT_HARD_STATE) {}
    void CheckNextState() override;
    void RefreshState(const StateParam* reloadData) override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    void ExitState() override;
};

// Sorting orders of the after-image: a reeling fighter is drawn behind both, and otherwise the
// player in front of the computer.
inline constexpr int kReelingSortingOrder = 0;
inline constexpr int kPlayerSortingOrder = 2;
inline constexpr int kNpcSortingOrder = 1;

}  // namespace auraduel
