#pragma once
// HIT_NORMAL_STATE and HIT_HARD_STATE: reeling from a hit. Hit handling enters them with a
// HitSatetParam and refreshes them with every further hit, which restarts the stun. A normal
// hit knocks the fighter along the attack (tilted by the record's pushDirection); a hard hit
// flings it straight away from the opponent, bouncing off the sides and the top of the stage
// box, opens the opponent's dash-attack window until it lands, and ends lying on the ground.
#include "engine/core/math.h"
#include "fighter/basic_state.h"
#include "fighter/hit_data.h"
#include "fighter/push_data.h"

namespace auraduel {

class BaseCharacter;

template <class Owner>
class HitNormalState : public FighterState<Owner> {
  public:
    explicit HitNormalState(Owner* parent)
        : FighterState<Owner>(parent, StateID::HIT_NORMAL_STATE) {}

    PushData movePushData{};
    HitData hitData{};
    // From the attacker towards this fighter, tilted by the record's pushDirection.
    engine::Vector3 hitDirection{};
    float _runStateTime = 0.0f;
    float _hitSpeed = 0.0f;

    void CheckNextState() override;
    void RefreshState(const StateParam* reloadData) override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    void ExitState() override;
    bool Stunned() const { return !(_runStateTime > hitData.stunTime); }

  private:
    // Entry and refresh share everything but the sorting order (entry only).
    void Take(BaseCharacter& f, const StateParam* param);
};

template <class Owner>
class HitHardState : public FighterState<Owner> {
  public:
    explicit HitHardState(Owner* parent) : FighterState<Owner>(parent, StateID::HIT_HARD_STATE) {}

    PushData movePushData{};
    HitData hitData{};
    engine::Vector2 hitDirection{};
    float _runStateTime = 0.0f;
    float _hitSpeed = 0.0f;

    void CheckNextState() override;
    void RefreshState(const StateParam* reloadData) override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    void ExitState() override;
    bool Stunned() const { return !(_runStateTime > hitData.stunTime); }

  private:
    void TakeRecord(BaseCharacter& f, const StateParam* param);
};

using PlayerHitNormalState = HitNormalState<PlayerControl>;
using NPCHitNormalState = HitNormalState<NpcControl>;
using PlayerHitHardState = HitHardState<PlayerControl>;
using NPCHitHardState = HitHardState<NpcControl>;
extern template class HitNormalState<PlayerControl>;
extern template class HitNormalState<NpcControl>;
extern template class HitHardState<PlayerControl>;
extern template class HitHardState<NpcControl>;

// Sorting orders of the after-image: a reeling fighter is drawn behind both, and otherwise the
// player in front of the computer.
inline constexpr int kReelingSortingOrder = 0;
inline constexpr int kPlayerSortingOrder = 2;
inline constexpr int kNpcSortingOrder = 1;

}  // namespace auraduel
