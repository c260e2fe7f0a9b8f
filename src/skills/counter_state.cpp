/*
 * Runs a fighter's counter in two states: a stance with a short lunge, then the counter-attack it
 * turns into when a hit is caught. While the stance holds canCounterAtk open, a call to
 * RefreshState from outside leads to the second state, directly or by way of a dash. If nothing
 * calls it, the stance runs out and the fighter goes on to block or idle. Both states copy their
 * tuning in LoadConfigData and measure progress with their own _runStateTime. When a state times
 * out, the player's version changes state itself, while the computer's version only closes its AI
 * task.
 */
#include "skills/counter_state.h"

#include <cmath>

#include "engine/core/color.h"
#include "fighter/animation_index.h"
#include "fighter/bot_brain.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"
#include "fighter/state_param.h"
#include "fx/fighter_effect_spam.h"
#include "fx/ghost_effect.h"

namespace auraduel {

namespace {

// Returned by value, so a state works on its own copy and sees new tuning only after its next
// LoadConfigData. A fighter without level data gets a default record instead of a null access.
CounterStateData CounterData(const BaseCharacter& f) {
    return f.levelPowerInfo ? f.levelPowerInfo->counterStateData : CounterStateData{};
}

// The end of a counter or its strike: the computer's AI closes its task.
template <class Owner>
void CounterOver(Owner& f) {
    // Nothing else happens here: without a botControl the timed-out state simply stays current as
    // far as this code goes.
    if (f.botControl) f.botControl->EndCurrentTask();
}

}  // namespace

// --- Counter ---------------------------------------------------------------------------------

template <class Owner>
void CounterState<Owner>::LoadConfigData() {
    const Owner& f = *this->_parent;
    stateData = CounterData(f);
    // The lunge is tuned apart from the counter's times, so its length (pushTime) and the catching
    // window (canCounterTime) can differ.
    movePushData = f.GetMoveData(PushType::COUNTER_MOVE);
}

template <class Owner>
void CounterState<Owner>::EnterState(const StateParam* runData) {
    (void)runData;
    Owner& f = *this->_parent;
    f.canCounterAtk = true;
    f.PlayAnimation(AnimationIndex::COUNTER_PREPARE);
    if (f.ghostEffect) {
        f.ghostEffect->RunGhostFx(f.levelPowerInfo ? f.levelPowerInfo->ghostColor
                                                   : engine::Color::white());
    }
    f.PlaySound(SoundIndex::COUNTER);
    _runStateTime = 0.0f;
    _counterSpeed = movePushData.speed;
    // The direction is taken once, on entry: the lunge keeps a straight line even if the opponent
    // crosses over meanwhile.
    _counterDirection = f.GetAtkDirection().xy();
}

template <class Owner>
void CounterState<Owner>::ExcuseState() {
    Owner& f = *this->_parent;
    const float dt = f.DeltaTime();
    // The lunge and its ghost trail end together at pushTime, while the stance itself lasts until
    // counterEndTime. The speed falls by friction times dt each frame: from 10 with friction 20
    // and dt 0.1, the steps use 10, 8, 6 and so on.
    if (_runStateTime >= movePushData.pushTime) {
        if (f.ghostEffect) f.ghostEffect->StopGhostFx();
    } else {
        if (f.moveHandler) f.moveHandler->MoveATK(_counterDirection * _counterSpeed * dt);
        _counterSpeed = _counterSpeed > 0.0f ? _counterSpeed - movePushData.friction * dt : 0.0f;
    }
    // Tested before this frame's time is added: with canCounterTime 0 the window still covers
    // the first frame after entry.
    if (f.canCounterAtk && _runStateTime > stateData.canCounterTime) f.canCounterAtk = false;
    _runStateTime += dt;
}

template <class Owner>
void CounterState<Owner>::RefreshState(const StateParam* reloadData) {
    (void)reloadData;
    Owner& f = *this->_parent;
    _runStateTime = 0.0f;
    if (f.ghostEffect) f.ghostEffect->StopGhostFx();
    if (stateData.needDash) {
        // The queue is filled before the change because the dash is only a stopover: the queued
        // state tells where to go after it.
        f.queueState = StateID::COUNTER_ACTIVE_STATE;
        const DashSatetParam dash(stateData.dasDirection, stateData.dashTime);
        f.ChangeState(StateID::DASH_STATE, &dash);
    } else {
        f.ChangeState(StateID::COUNTER_ACTIVE_STATE);
    }
}

template <class Owner>
void CounterState<Owner>::CheckNextState() {
    if (!Ended()) return;
    Owner& f = *this->_parent;
    if constexpr (kPlayerTwin<Owner>) {
        // A player still holding block drops straight into the guard, with no idle state between.
        const bool holdingBlock = f.inputCtr && f.inputCtr->blockHold;
        f.ChangeState(holdingBlock ? StateID::BLOCK_STATE : StateID::IDLE_STATE);
    } else {
        CounterOver(f);
    }
}

template <class Owner>
void CounterState<Owner>::ExitState() {
    Owner& f = *this->_parent;
    // Closed here as well as in ExcuseState, because a caught hit can leave the state while the
    // window is still open.
    f.canCounterAtk = false;
    if (f.ghostEffect) f.ghostEffect->StopGhostFx();
}

// --- Counter-active --------------------------------------------------------------------------

template <class Owner>
void CounterActiveState<Owner>::AddTemplates() {
    Owner& f = *this->_parent;
    if (!f.effectSpam) return;
    // An effect without a template name is skipped here and again in SpawnFX, but keeps its place
    // in the list, so indexes stay aligned with the records.
    for (const ParticleEffect& fx : stateData.particleFx) {
        if (!fx.template_.empty()) f.effectSpam->AddNewTemplate(fx.template_, 1, 5);
    }
}

template <class Owner>
void CounterActiveState<Owner>::SpawnFX(int index) {
    Owner& f = *this->_parent;
    if (index < 0 || static_cast<size_t>(index) >= stateData.particleFx.size()) return;
    const ParticleEffect& fx = stateData.particleFx[static_cast<size_t>(index)];
    if (!f.effectSpam || fx.template_.empty()) return;
    engine::Transform* node = f.effectSpam->SpawnTemplate(fx.template_);
    if (!node) return;
    // Scale, position and rotation are all set on every spawn, so nothing depends on how the node
    // was left before.
    node->SetLocalScale(f.isFacingRight ? engine::Vector3{1, 1, 1} : engine::Vector3{-1, 1, 1});
    node->SetPosition(f.CalculatorSpawnPosition(fx.offset));
    // The effect's x axis along the attack.
    const engine::Vector3 d = f.GetAtkDirection();
    node->SetRotation(std::atan2(d.y, d.x) * engine::kRad2Deg);
}

template <class Owner>
void CounterActiveState<Owner>::LoadConfigData() {
    stateData = CounterData(*this->_parent);
    AddTemplates();
}

template <class Owner>
void CounterActiveState<Owner>::EnterState(const StateParam* runData) {
    (void)runData;
    this->_parent->PlayAnimation(AnimationIndex::COUNTER);
    _runStateTime = 0.0f;
    spawnFXIndex = 0;
}

template <class Owner>
void CounterActiveState<Owner>::ExcuseState() {
    // Records are in ascending timeCreate, so each frame spawns every effect that has come due.
    for (int i = 0; i < static_cast<int>(stateData.particleFx.size()); ++i) {
        // spawnFXIndex keeps a due effect from spawning again on later frames. With times 0.1 and
        // 0.3, the frame at 0.12 spawns record 0 and moves the index to 1; record 1 then waits
        // until the time passes 0.3. The ascending order matters: listed as 0.3, 0.1, the second
        // record would spawn twice and the first not at all.
        if (_runStateTime > stateData.particleFx[static_cast<size_t>(i)].timeCreate &&
            i >= spawnFXIndex) {
            SpawnFX(i);
            // Counted even when SpawnFX found nothing to show, so a missing effect is not retried
            // every frame.
            ++spawnFXIndex;
        }
    }
    _runStateTime += this->_parent->DeltaTime();
}

template <class Owner>
void CounterActiveState<Owner>::CheckNextState() {
    if (!Ended()) return;
    Owner& f = *this->_parent;
    if constexpr (kPlayerTwin<Owner>) {
        f.ChangeState(StateID::IDLE_STATE);
    } else {
        CounterOver(f);
    }
}

template class CounterState<PlayerControl>;
template class CounterState<NpcControl>;
template class CounterActiveState<PlayerControl>;
template class CounterActiveState<NpcControl>;

}  // namespace auraduel
