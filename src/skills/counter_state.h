#pragma once
// COUNTER_STATE and COUNTER_ACTIVE_STATE. The counter is a guard stance with a short lunge: for
// canCounterTime seconds after entry (canCounterAtk) a hit whose record allows countering does
// not land; hit handling strikes the attacker with this fighter's COUNTER record instead and
// calls RefreshState here, which starts the counter-attack, through a dash when the record asks
// for one. The counter-active state plays the counter-attack and spawns its effects at their
// times; its own hits come from the animation's events.
#include <vector>

#include "battle/push_data.h"
#include "engine/core/math.h"
#include "fighter/basic_state.h"
#include "fighter/character_info.h"

namespace auraduel {

class BaseCharacter;
class PlayerControl;
class NpcControl;

class CounterCore {
  public:
    float _runStateTime = 0.0f;
    float _counterSpeed = 0.0f;
    engine::Vector2 _counterDirection{};
    CounterStateData stateData{};
    PushData movePushData{};

    void Load(BaseCharacter& f);
    void Enter(BaseCharacter& f);
    void Excuse(BaseCharacter& f);
    // The counter caught a hit: into the counter-attack.
    void Triggered(BaseCharacter& f);
    void Exit(BaseCharacter& f);
    bool Ended() const { return _runStateTime > stateData.counterEndTime; }
};

class CounterActiveCore {
  public:
    float _runStateTime = 0.0f;
    CounterStateData stateData{};
    // The next effect of stateData.particleFx to spawn.
    int spawnFXIndex = 0;

    void Load(BaseCharacter& f);
    void Enter(BaseCharacter& f);
    void Excuse(BaseCharacter& f);
    bool Ended() const { return _runStateTime > stateData.counterActiveEndTime; }

    // Registers every effect template with the fighter's effect pool.
    void AddTemplates(BaseCharacter& f);
    void SpawnFX(BaseCharacter& f, int index);
};

class PlayerCounterState : public FighterState<PlayerControl>, public CounterCore {
  public:
    explicit PlayerCounterState(PlayerControl* parent)
        : FighterState(parent, StateID::COUNTER_STATE) {}
    void LoadConfigData() override;
    void CheckNextState() override;
    void RefreshState(const StateParam* reloadData) override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    void ExitState() override;
};

class NPCCounterState : public FighterState<NpcControl>, public CounterCore {
  public:
    explicit NPCCounterState(NpcControl* parent) : FighterState(parent, StateID::COUNTER_STATE) {}
    void LoadConfigData() override;
    void CheckNextState() override;
    void RefreshState(const StateParam* reloadData) override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    void ExitState() override;
};

class PlayerCounterActiveState : public FighterState<PlayerControl>, public CounterActiveCore {
  public:
    explicit PlayerCounterActiveState(PlayerControl* parent)
        : FighterState(parent, StateID::COUNTER_ACTIVE_STATE) {}
    void LoadConfigData() override;
    void CheckNextState() override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    void AddTemplates();
    void SpawnFX(int index);
};

class NPCCounterActiveState : public FighterState<NpcControl>, public CounterActiveCore {
  public:
    explicit NPCCounterActiveState(NpcControl* parent)
        : FighterState(parent, StateID::COUNTER_ACTIVE_STATE) {}
    void LoadConfigData() override;
    void CheckNextState() override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    void ExitState() override {}
    void AddTemplates();
    void SpawnFX(int index);
};

}  // namespace auraduel
