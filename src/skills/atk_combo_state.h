#pragma once
// ATTACK_COMBO_0_STATE .. ATTACK_COMBO_3_STATE: the four steps of the melee combo. One class
// serves all four, built with the step's StateID. A step plays its swing, lunges along the
// attack direction until the first landed or blocked hit, and after changeTime opens a chaining
// window up to endTime in which the next step (or block, charge, ki move, dash attack) may
// follow. A step whose record asks for a landed hit (needHitEnemy) chains only after one, and
// then possibly through a dash (needDash) or a push move (needPush) that queues the next step.
//
// Hits are not decided here: the swing's animation events pick the hit record and hit handling
// reports a landed or blocked hit back through RefreshState with an AtkStateParam.
#include "battle/push_data.h"
#include "engine/core/math.h"
#include "fighter/basic_state.h"
#include "fighter/character_info.h"

namespace auraduel {

class BaseCharacter;
class PlayerControl;
class NpcControl;

// The per-step constants: record index in atkData, animation, next step (NULL_STATE after the
// last). Outside the combo steps they give -1, 0 and NULL_STATE.
int ComboDataIndex(StateID step);
int ComboAnimationIndex(StateID step);
StateID ComboNextState(StateID step);

class AtkComboCore {
  public:
    explicit AtkComboCore(StateID step) : step_(step) {}

    float _runStateTime = 0.0f;
    AtkStateData stateData{};
    PushData movePushData{};
    float _atkSpeed = 0.0f;
    bool _isHitOP = false;
    bool _isHitBlock = false;
    engine::Vector2 _atkDirection{};

    int GetDataIndex() const { return ComboDataIndex(step_); }
    int GetAnimationIndex() const { return ComboAnimationIndex(step_); }
    StateID GetNextAttackState() const { return ComboNextState(step_); }

    void Load(BaseCharacter& f);
    void Enter(BaseCharacter& f);
    void Refresh(const StateParam* param);
    void Excuse(BaseCharacter& f);
    void Exit(BaseCharacter& f);

    bool Ended() const { return _runStateTime > stateData.endTime; }
    bool InWindow() const { return _runStateTime > stateData.changeTime && !Ended(); }

  private:
    StateID step_;
    bool loggedMissingRecord_ = false;
};

class PlayerAtkComboState : public FighterState<PlayerControl>, public AtkComboCore {
  public:
    PlayerAtkComboState(PlayerControl* parent, StateID step)
        : FighterState(parent, step), AtkComboCore(step) {}

    void LoadConfigData() override;
    void CheckNextState() override;
    void RefreshState(const StateParam* reloadData) override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    void ExitState() override;

  private:
    void ChainAttack();
};

class NPCAtkComboState : public FighterState<NpcControl>, public AtkComboCore {
  public:
    NPCAtkComboState(NpcControl* parent, StateID step)
        : FighterState(parent, step), AtkComboCore(step) {}

    // The AI has been consulted during this entry.
    bool isAiThinking = false;

    void LoadConfigData() override;
    void CheckNextState() override;
    void RefreshState(const StateParam* reloadData) override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    void ExitState() override;
};

// The player's counter button in an attack window: a dash into a dash attack when one is
// admitted; otherwise nothing. True when it changed state.
bool TryDashIntoDashAttack(PlayerControl& f);

}  // namespace auraduel
