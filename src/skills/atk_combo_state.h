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
#include "engine/core/math.h"
#include "fighter/basic_state.h"
#include "fighter/character_info.h"
#include "fighter/push_data.h"

namespace auraduel {

class BaseCharacter;

// The per-step constants: record index in atkData, animation, next step (NULL_STATE after the
// last). Outside the combo steps they give -1, 0 and NULL_STATE.
int ComboDataIndex(StateID step);
int ComboAnimationIndex(StateID step);
StateID ComboNextState(StateID step);

template <class Owner>
class AtkComboState : public FighterState<Owner> {
  public:
    AtkComboState(Owner* parent, StateID step) : FighterState<Owner>(parent, step) {}

    float _runStateTime = 0.0f;
    AtkStateData stateData{};
    PushData movePushData{};
    float _atkSpeed = 0.0f;
    bool _isHitOP = false;
    bool _isHitBlock = false;
    engine::Vector2 _atkDirection{};
    // The computer twin: the AI has been consulted during this entry.
    bool isAiThinking = false;

    int GetDataIndex() const { return ComboDataIndex(this->_stateID); }
    int GetAnimationIndex() const { return ComboAnimationIndex(this->_stateID); }
    StateID GetNextAttackState() const { return ComboNextState(this->_stateID); }

    void LoadConfigData() override;
    void CheckNextState() override;
    void RefreshState(const StateParam* reloadData) override;
    void ExcuseState() override;
    void EnterState(const StateParam* runData) override;
    void ExitState() override;

    bool Ended() const { return _runStateTime > stateData.endTime; }
    bool InWindow() const { return _runStateTime > stateData.changeTime && !Ended(); }

  private:
    // The player's attack press in the window: the next step, directly or through a dash or a
    // rush when the record asks for a landed hit first.
    void ChainAttack();

    bool loggedMissingRecord_ = false;
};

using PlayerAtkComboState = AtkComboState<PlayerControl>;
using NPCAtkComboState = AtkComboState<NpcControl>;
extern template class AtkComboState<PlayerControl>;
extern template class AtkComboState<NpcControl>;

// The player's counter button in an attack window: a dash into a dash attack when one is
// admitted; otherwise nothing. True when it changed state.
bool TryDashIntoDashAttack(PlayerControl& f);

}  // namespace auraduel
