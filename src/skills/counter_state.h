#pragma once
// COUNTER_STATE and COUNTER_ACTIVE_STATE. The counter is a guard stance with a short lunge: for
// canCounterTime seconds after entry (canCounterAtk) a hit whose record allows countering does
// not land; hit handling strikes the attacker with this fighter's COUNTER record instead and
// calls RefreshState here, which starts the counter-attack, through a dash when the record asks
// for one. The counter-active state plays the counter-attack and spawns its effects at their
// times; its own hits come from the animation's events.
#include "engine/core/math.h"
#include "fighter/basic_state.h"
#include "fighter/character_info.h"
#include "fighter/push_data.h"

namespace auraduel {

class BaseCharacter;

template <class Owner>
class CounterState : public FighterState<Owner> {
  public:
    explicit CounterState(Owner* parent) : FighterState<Owner>(parent, StateID::COUNTER_STATE) {}

    float _runStateTime = 0.0f;
    float _counterSpeed = 0.0f;
    engine::Vector2 _counterDirection{};
    CounterStateData stateData{};
    PushData movePushData{};

    void LoadConfigData() override;
    void CheckNextState() override;
    // The counter caught a hit: into the counter-attack.
    void RefreshState(const StateParam* reloadData) override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    void ExitState() override;
    bool Ended() const { return _runStateTime > stateData.counterEndTime; }
};

template <class Owner>
class CounterActiveState : public FighterState<Owner> {
  public:
    explicit CounterActiveState(Owner* parent)
        : FighterState<Owner>(parent, StateID::COUNTER_ACTIVE_STATE) {}

    float _runStateTime = 0.0f;
    CounterStateData stateData{};
    // The next effect of stateData.particleFx to spawn.
    int spawnFXIndex = 0;

    void LoadConfigData() override;
    void CheckNextState() override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    bool Ended() const { return _runStateTime > stateData.counterActiveEndTime; }

    // Registers every effect template with the fighter's effect pool.
    void AddTemplates();
    void SpawnFX(int index);
};

using PlayerCounterState = CounterState<PlayerControl>;
using NPCCounterState = CounterState<NpcControl>;
using PlayerCounterActiveState = CounterActiveState<PlayerControl>;
using NPCCounterActiveState = CounterActiveState<NpcControl>;
extern template class CounterState<PlayerControl>;
extern template class CounterState<NpcControl>;
extern template class CounterActiveState<PlayerControl>;
extern template class CounterActiveState<NpcControl>;

}  // namespace auraduel
