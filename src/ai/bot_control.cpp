/*
 * Chooses what a computer-controlled fighter does next, keeping the task it wants apart from the
 * state it is in. The idle rule first picks a task by percentage rolls, then on a later call turns
 * it into a state change that suits the distance and what may be entered. The other rules carry
 * the task on, swap it or end it, mostly by going back through idle. They share the task, the rest
 * time, the alert bits and the block time. InitData must run first, as the rules do nothing
 * without a parent, and they also stay passive while a delayed change is pending.
 */
#include "ai/bot_control.h"

#include <limits>
#include <utility>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/resources/component_registry.h"
#include "fighter/basic_state.h"
#include "fighter/character_info.h"
#include "fighter/npc_control.h"
#include "fighter/state_param.h"
#include "services/game_manager.h"

namespace auraduel {

// --- Task model ----------------------------------------------------------------------------------

void BOTControl::InitData(NpcControl* parent) {
    // Without a game manager the fighter counts as outside training and takes the settings of
    // level 0. Without a setting table botParam keeps the values it already had.
    _parent = parent;
    _mTrans = &transform();
    const GameManager* game = GameManager::Existing();
    _isTranningMode = game && game->gameMode == GameMode::TRANING;
    currentTask = TaskIndex::None;
    if (settingTable) botParam = settingTable->GetBotSettingData(game ? game->enemyAILv : 0);
}

// Alerts add up: each call sets one bit and leaves the others, so several can stand at once. The
// four combo steps share one bit, and states not listed raise nothing.
void BOTControl::Alert(StateID stateID) {
    switch (stateID) {
        case StateID::COUNTER_STATE:
            alertFlag |= ALERT::COUNTER;
            break;
        case StateID::ATTACK_COMBO_0_STATE:
        case StateID::ATTACK_COMBO_1_STATE:
        case StateID::ATTACK_COMBO_2_STATE:
        case StateID::ATTACK_COMBO_3_STATE:
            alertFlag |= ALERT::ATTACK_NORMAL;
            break;
        case StateID::ATTACK_STRONG_STATE:
            alertFlag |= ALERT::ATTACK_STRONG;
            break;
        case StateID::NORMAL_KI_SKILL_STATE:
            alertFlag |= ALERT::NORMAL_SKILL;
            break;
        case StateID::ULTIMATE_KI_SKILL_STATE:
            alertFlag |= ALERT::ULTIMATE_SKILL;
            break;
        case StateID::SPECIAL_KI_SKILL_STATE:
            alertFlag |= ALERT::SPECIAL_SKILL;
            break;
        default:
            break;
    }
}

// The rules here read the bits without clearing them, so until this runs, each further call of a
// rule may roll against the same alert again.
void BOTControl::ResetAlertData() {
    alertFlag = ALERT::NONE;
}

// param is read only after the wait, so it must outlive the delay.
engine::Routine BOTControl::ExecuteState(StateID nextState, const StateParam* param, float delay) {
    isChangingState = true;
    co_await engine::WaitForSeconds{delay};
    // Cleared before the change of state, because any rule called from within ChangeState would
    // otherwise return at once.
    isChangingState = false;
    if (_parent) _parent->ChangeState(nextState, param);
}

// Stops the earlier routine first, so at most one change is pending and the latest request wins.
void BOTControl::StartDelayedChange(StateID nextState, float delay) {
    StopCoroutine(delayedChange);
    delayedChange = StartCoroutine(ExecuteState(nextState, nullptr, delay));
}

void BOTControl::StartDelayedChange(StateID nextState, const DashSatetParam& param, float delay) {
    StopCoroutine(delayedChange);
    // The caller's param is usually a temporary, gone before the delay ends, so a copy is kept in
    // the member and the routine gets its address. The old routine is stopped first, since it may
    // point at the same storage.
    delayedDashParam = param;
    delayedChange = StartCoroutine(ExecuteState(nextState, &*delayedDashParam, delay));
}

// Drops the task and any pending change but leaves the fighter in its present state. The mark is
// cleared by hand because a stopped routine never reaches the line that does it.
void BOTControl::ForceStopTask() {
    currentTask = TaskIndex::None;
    if (isChangingState) {
        StopCoroutine(delayedChange);
        delayedChange = {};
        isChangingState = false;
    }
}

// The task is cleared before the change, so the idle rule finds none and picks a new one.
void BOTControl::EndCurrentTask() {
    currentTask = TaskIndex::None;
    if (_parent) _parent->ChangeState(StateID::IDLE_STATE);
}

// Unlike EndCurrentTask, this leaves the state alone.
void BOTControl::CompleteTask() {
    currentTask = TaskIndex::None;
}

// Does not enter the state the task needs: it goes to idle, and the idle rule reads the stored
// task and chooses the state. Any rest time left is therefore still waited out first.
void BOTControl::ForceChangeTask(TaskIndex task) {
    currentTask = task;
    if (_parent) _parent->ChangeState(StateID::IDLE_STATE);
}

// With no opponent the distance is infinite, so every "closer than" test fails and GetNewTask
// treats the fighter as out of melee range.
float BOTControl::GetOpDistance() const {
    const BaseCharacter* op = _parent ? _parent->opponent.get() : nullptr;
    if (!op || !_mTrans) return std::numeric_limits<float>::infinity();
    return engine::Vector3::Distance(_mTrans->position(), op->Position());
}

void BOTControl::OnDisable() {
    // A deactivated object loses its routines; the pending mark must go with the routine, or the
    // rules would stay passive for good. A disabled AI keeps no pending change either.
    if (delayedChange.IsRunning()) StopCoroutine(delayedChange);
    delayedChange = {};
    isChangingState = false;
}

// --- Helpers -------------------------------------------------------------------------------------

bool BOTControl::Roll(int rate) {
    // The remainder lies between 0 and 99, so a rate of 30 succeeds on 0 to 29; a rate of 0 never
    // succeeds and 100 always does.
    return engine::Random::Global().Range(0, 10000) % 100 < rate;
}

// Asks without entering. A missing parent or a state the fighter does not have counts as no.
bool BOTControl::CanEnter(StateID id) const {
    if (!_parent) return false;
    BasicState* state = _parent->GetState(id);
    return state && state->CanEnterState();
}

// Does not test _parent; the rules that lead here have done so.
void BOTControl::Enter(StateID id) {
    _parent->ChangeState(id);
}

void BOTControl::Enter(StateID id, const StateParam& param) {
    // The address is that of the caller's object, often a temporary that lives only until this
    // call is over.
    _parent->ChangeState(id, &param);
}

void BOTControl::RushIntoStrongAttack() {
    // queueState names what should follow the push, so it is set before the push state is entered.
    _parent->queueState = StateID::ATTACK_STRONG_STATE;
    Enter(StateID::PUSH_MOVE_STATE, PushMoveSatetParam(PushType::STRONG_MOVE));
}

// A negative delay dashes at once; zero or more goes through the delayed routine. queueState is
// set immediately in both cases, even when the dash itself comes later.
void BOTControl::DashIntoDashAttack(float delay) {
    const float dashTime =
        _parent->levelPowerInfo ? _parent->levelPowerInfo->dashAtkStateData.dashTime : 0.0f;
    _parent->queueState = StateID::DASH_ATTACK_STATE;
    if (delay < 0.0f) {
        Enter(StateID::DASH_STATE, DashSatetParam(Direction::NONE, dashTime));
    } else {
        StartDelayedChange(StateID::DASH_STATE, DashSatetParam(Direction::NONE, dashTime), delay);
    }
}

// Returns true when it has changed the state or task, and the caller must then stop. A failed roll
// falls through to the next alert, so chances add up: with a defend rate of 50 and both the normal
// and the ultimate bit set, the fighter blocks 75 times in 100.
bool BOTControl::SkillAlertReaction() {
    if (HasBit(ALERT::NORMAL_SKILL)) {
        if (Roll(botParam.defend_rate)) {
            // Set before Enter, so that whatever reads it on entry sees the new length.
            blockTime = kBlockNormalSkillTime;
            Enter(StateID::BLOCK_STATE);
            return true;
        }
    }
    if (HasBit(ALERT::ULTIMATE_SKILL)) {
        if (Roll(botParam.defend_rate)) {
            blockTime = kBlockBigSkillTime;
            Enter(StateID::BLOCK_STATE);
            return true;
        }
        // A failed block can still become an answer in kind, if the fighter may enter its own
        // ultimate now.
        if (CanEnter(StateID::ULTIMATE_KI_SKILL_STATE) &&
            Roll(botParam.counter_ultimate_skill_rate)) {
            ForceChangeTask(TaskIndex::WantToUltimateMove);
            return true;
        }
    }
    if (HasBit(ALERT::SPECIAL_SKILL)) {
        if (Roll(botParam.defend_rate)) {
            blockTime = kBlockBigSkillTime;
            Enter(StateID::BLOCK_STATE);
            return true;
        }
        if (CanEnter(StateID::SPECIAL_KI_SKILL_STATE) &&
            Roll(botParam.counter_special_skill_rate)) {
            ForceChangeTask(TaskIndex::WantToSpecialMove);
            return true;
        }
    }
    return false;
}

// --- Decision rules ------------------------------------------------------------------------------

void BOTControl::IdleStateThinking() {
    if (!_parent || _isTranningMode) return;
    // Rest runs down only here, so it is spent in idle. The call that uses it up still returns: at
    // 1/45 s a frame, a rest of 0.05 goes to 0.028, 0.006 and -0.017, and the fourth call acts.
    if (restTime > 0.0f) {
        restTime -= _parent->DeltaTime();
        return;
    }
    if (isChangingState) return;
    if (const BaseCharacter* op = _parent->opponent.get(); op && op->IsDead()) {
        Enter(StateID::WIN_STATE);
        return;
    }
    // Choosing and acting take separate calls. GetNewTask may also leave the task at None, and
    // then the next call rolls again.
    if (currentTask == TaskIndex::None) {
        GetNewTask();
        return;
    }
    const float d = GetOpDistance();
    switch (currentTask) {
        case TaskIndex::WantToAtk:
            // Out of reach, the task is kept while the fighter walks; MoveStateThinking takes it
            // up on arrival.
            Enter(d < botParam.melee_range ? StateID::ATTACK_COMBO_0_STATE : StateID::MOVE_STATE);
            break;
        case TaskIndex::WantToStrongAtk:
            if (d < botParam.strong_atk_range) {
                RushIntoStrongAttack();
            } else {
                Enter(StateID::MOVE_STATE);
            }
            break;
        case TaskIndex::WantToCounter:
            Enter(d < botParam.melee_range ? StateID::COUNTER_STATE : StateID::MOVE_STATE);
            break;
        case TaskIndex::WantToUltimateMove:
            // When the skill cannot be entered the fighter charges with the task still set.
            // ChargeEnergyStateThinking drops it at full ki, so the next choice starts afresh
            // instead of resuming the skill.
            Enter(CanEnter(StateID::ULTIMATE_KI_SKILL_STATE) ? StateID::ULTIMATE_KI_SKILL_STATE
                                                             : StateID::CHARGE_KI_STATE);
            break;
        case TaskIndex::WantToSpecialMove:
            Enter(CanEnter(StateID::SPECIAL_KI_SKILL_STATE) ? StateID::SPECIAL_KI_SKILL_STATE
                                                            : StateID::CHARGE_KI_STATE);
            break;
        case TaskIndex::WantToTransform:
            // Entered without a test here; GetNewTask checks CanEnter before it picks this task.
            Enter(StateID::TRANSFORM_STATE);
            break;
        case TaskIndex::WantToPowerUp:
            Enter(CanEnter(StateID::POWER_UP_STATE) ? StateID::POWER_UP_STATE
                                                    : StateID::CHARGE_KI_STATE);
            break;
        case TaskIndex::WantToChargeEnergy:
            Enter(StateID::CHARGE_KI_STATE);
            break;
        case TaskIndex::WantToNormalMove:
            Enter(CanEnter(StateID::NORMAL_KI_SKILL_STATE) ? StateID::NORMAL_KI_SKILL_STATE
                                                           : StateID::CHARGE_KI_STATE);
            break;
        case TaskIndex::None:
            break;
    }
}

// The order is the priority. A later roll happens only if the earlier ones failed, so its rate is
// a share of what is left: at range, a normal rate of 50 and an ultimate rate of 40 give 50 and 20
// in 100.
void BOTControl::GetNewTask() {
    if (!_parent) return;
    const float d = GetOpDistance();
    const BaseCharacter* op = _parent->opponent.get();
    const int ownLv = _parent->levelPowerInfo ? _parent->levelPowerInfo->powerLv : 0;
    const int opLv = (op && op->levelPowerInfo) ? op->levelPowerInfo->powerLv : 0;

    // Only a fighter that is not ahead considers transforming: level 2 against 2 may, 3 against 2
    // may not. Missing level data counts as level 0.
    if (ownLv - opLv <= 0 && CanEnter(StateID::TRANSFORM_STATE) && Roll(botParam.transorm_rate)) {
        currentTask = TaskIndex::WantToTransform;
        return;
    }
    if (CanEnter(StateID::POWER_UP_STATE) && Roll(botParam.powerup_rate)) {
        currentTask = TaskIndex::WantToPowerUp;
        return;
    }
    const bool atRange = d > botParam.melee_range;
    if (atRange) {
        const float ki = static_cast<float>(_parent->KI());
        // Below the lower limit charging is certain; between the two limits it is a matter of
        // chance.
        if (ki < kMustChargeKi) {
            currentTask = TaskIndex::WantToChargeEnergy;
            return;
        }
        if (ki < kMayChargeKi && Roll(botParam.charge_rate)) {
            currentTask = TaskIndex::WantToChargeEnergy;
            return;
        }
        // Without the admission test: the idle rule charges instead when it cannot power up.
        if (Roll(botParam.powerup_rate)) {
            currentTask = TaskIndex::WantToPowerUp;
            return;
        }
    }
    if (Roll(botParam.melee_rate)) {
        // Makes the idle rule wait this long before it acts on the melee task.
        restTime = botParam.action_delay;
        currentTask = ChooseMeleeTask();
        return;
    }
    // Ki skills are picked only from a distance. Up close, a failed melee roll leaves no task
    // until the next idle call.
    if (atRange) {
        if (Roll(botParam.normal_skill_rate)) {
            currentTask = TaskIndex::WantToNormalMove;
        } else if (Roll(botParam.ultimate_skill_rate)) {
            currentTask = TaskIndex::WantToUltimateMove;
        } else if (Roll(botParam.special_skill_rate)) {
            currentTask = TaskIndex::WantToSpecialMove;
        }
    }
}

// One roll is split between three outcomes. With a strong rate of 30 and a combo rate of 50, 0 to
// 29 is a strong attack, 30 to 79 a combo and 80 to 99 a counter; if the two rates reach 100, the
// counter never comes.
TaskIndex BOTControl::ChooseMeleeTask() {
    const int r = engine::Random::Global().Range(0, 10000) % 100;
    if (r < botParam.atk_strong_rate) return TaskIndex::WantToStrongAtk;
    if (r < botParam.atk_strong_rate + botParam.atk_combo_rate) return TaskIndex::WantToAtk;
    return TaskIndex::WantToCounter;
}

void BOTControl::MoveStateThinking() {
    if (!_parent || isChangingState) return;
    if (SkillAlertReaction()) return;
    const float d = GetOpDistance();
    if (d < botParam.melee_range) {
        moveDirection = {0.0f, 0.0f};
        if (currentTask == TaskIndex::WantToCounter || currentTask == TaskIndex::WantToAtk) {
            // With a delay set, the fighter rests in idle with its task kept, and the idle rule
            // attacks afterwards. With none it attacks from here.
            if (botParam.action_delay > 0.0f) {
                restTime = botParam.action_delay;
                Enter(StateID::IDLE_STATE);
            } else {
                Enter(currentTask == TaskIndex::WantToCounter ? StateID::COUNTER_STATE
                                                              : StateID::ATTACK_COMBO_0_STATE);
            }
        } else {
            // Any other task, a strong attack included, ends once the fighter is this close.
            EndCurrentTask();
        }
        return;
    }
    if (d < botParam.strong_atk_range && currentTask == TaskIndex::WantToStrongAtk) {
        moveDirection = {0.0f, 0.0f};
        if (botParam.action_delay > 0.0f) {
            restTime = botParam.action_delay;
            Enter(StateID::IDLE_STATE);
        } else {
            RushIntoStrongAttack();
        }
        return;
    }
    // Taken anew on each call, so the path follows an opponent who moves.
    const engine::Vector3 toOpponent = _parent->GetOpDirection();
    moveDirection = {toOpponent.x, toOpponent.y};
}

void BOTControl::ChargeEnergyStateThinking(bool isMaxKi) {
    if (!_parent || isChangingState) return;
    // Tested before the alerts, so a full charge ends the task whatever the opponent is doing.
    if (isMaxKi) {
        EndCurrentTask();
        return;
    }
    if (SkillAlertReaction()) return;
    // Skills are answered at any distance, the melee alerts below only within this range.
    if (GetOpDistance() >= botParam.defend_move_range) return;
    // Each threat has its own answer: a combo is blocked, a strong attack is met with a combo, a
    // counter with a strong attack. A failed roll moves on to the next test.
    if (HasBit(ALERT::ATTACK_NORMAL) && Roll(botParam.counter_atk_rate)) {
        blockTime = kBlockComboTime;
        Enter(StateID::BLOCK_STATE);
        return;
    }
    if (HasBit(ALERT::ATTACK_STRONG) && Roll(botParam.counter_strong_atk_rate)) {
        ForceChangeTask(TaskIndex::WantToAtk);
        return;
    }
    if (HasBit(ALERT::COUNTER) && Roll(botParam.counter_counter_rate)) {
        ForceChangeTask(TaskIndex::WantToStrongAtk);
        return;
    }
    // Needs no alert and is rolled again on every call, so small rates add up: at 10, about 65 in
    // 100 charges are broken off within ten calls. No rest time is set here, unlike in GetNewTask.
    if (Roll(botParam.melee_rate)) ForceChangeTask(ChooseMeleeTask());
}

void BOTControl::BlockStateThinking() {
    if (!_parent || isChangingState) return;
    // Replaces the time left instead of adding to it, so the block holds while the alert stands
    // but never piles up.
    if (HasBit(ALERT::ATTACK_NORMAL)) blockTime = kBlockRefreshTime;
    if (GetOpDistance() < botParam.melee_range && Roll(botParam.block_counter_rate)) {
        ForceChangeTask(TaskIndex::WantToAtk);
    }
}

void BOTControl::AtkComboThinking(StateID nextComboState, const AtkStateData& stateData,
                                  bool isHitOp, bool isHitBlock) {
    if (!_parent || isChangingState) return;
    // A hit goes on to the next step, by way of a dash or push if the step asks for one; the dash
    // wins if both are set. queueState then carries the next step across the movement.
    if (isHitOp) {
        if (stateData.needDash) {
            _parent->queueState = nextComboState;
            Enter(StateID::DASH_STATE, DashSatetParam(stateData.dashDirection, stateData.dashTime));
        } else if (stateData.needPush) {
            _parent->queueState = nextComboState;
            Enter(StateID::PUSH_MOVE_STATE, PushMoveSatetParam(PushType::STRONG_MOVE));
        } else {
            Enter(nextComboState);
        }
        return;
    }
    if (isHitBlock) {
        // Against a block the combo does not advance. If the roll fails, nothing changes here.
        if (Roll(botParam.break_block_rate)) ForceChangeTask(TaskIndex::WantToStrongAtk);
        return;
    }
    if (Roll(botParam.stop_atk_rate)) {
        EndCurrentTask();
        return;
    }
    // After a miss, a step that requires a hit starts the combo over, while others go on to the
    // next step. The delay keeps the rules passive in the meantime.
    StartDelayedChange(stateData.needHitEnemy ? StateID::ATTACK_COMBO_0_STATE : nextComboState,
                       kComboRetryDelay);
}

// When a dash is scheduled the task stays set, and DashAtkThinging clears it later. Otherwise the
// task is cleared without leaving the current state.
void BOTControl::EndAtkComboThinking(bool isHitOp) {
    if (!_parent || isChangingState) return;
    if (isHitOp && CanEnter(StateID::DASH_ATTACK_STATE) && Roll(botParam.dash_atk_combo_rate)) {
        DashIntoDashAttack(kDashAttackDelay);
        return;
    }
    currentTask = TaskIndex::None;
}

// Tries the special first, then the ultimate, then another dash attack, which needs no roll and
// starts at once. If none applies, the state is left as it is.
void BOTControl::DashAtkThinging() {
    if (!_parent || isChangingState) return;
    currentTask = TaskIndex::None;
    if (CanEnter(StateID::SPECIAL_KI_SKILL_STATE) && Roll(botParam.end_combo_with_special_rate)) {
        ForceChangeTask(TaskIndex::WantToSpecialMove);
        return;
    }
    if (CanEnter(StateID::ULTIMATE_KI_SKILL_STATE) && Roll(botParam.end_combo_with_ultimate_rate)) {
        ForceChangeTask(TaskIndex::WantToUltimateMove);
        return;
    }
    if (CanEnter(StateID::DASH_ATTACK_STATE)) DashIntoDashAttack(-1.0f);
}

void BOTControl::EndAtkStrongThinging() {
    if (!_parent || isChangingState) return;
    if (CanEnter(StateID::DASH_ATTACK_STATE) && Roll(botParam.dash_atk_strong_rate)) {
        DashIntoDashAttack(kDashAttackDelay);
    }
    // Runs whether or not a dash was scheduled, unlike the combo's ending, which returns early.
    // EndCurrentTask does not itself stop the delayed routine.
    EndCurrentTask();
}

void BOTControl::NormalMoveThinging() {
    if (!_parent || isChangingState) return;
    // Returning here leaves both state and task as they are, so the skill may go on. With a stop
    // rate of 20, 80 in 100 calls continue as long as the skill can still be entered.
    if (CanEnter(StateID::NORMAL_KI_SKILL_STATE) && !Roll(botParam.normal_skill_stop_rate)) return;
    EndCurrentTask();
}

// As in the three endings below, a pending change takes precedence over the return to idle.
void BOTControl::EndSpecialSkillThinking() {
    if (!_parent || isChangingState) return;
    EndCurrentTask();
}

void BOTControl::EndUltimateSkillThinking() {
    if (!_parent || isChangingState) return;
    EndCurrentTask();
}

void BOTControl::EndPowerUpThinging() {
    if (!_parent || isChangingState) return;
    EndCurrentTask();
}

void BOTControl::EndTransformThinging() {
    if (!_parent || isChangingState) return;
    EndCurrentTask();
}

// Must run before anything looks the component up by its name.
void RegisterAiComponents() {
    engine::ComponentRegistry::Register<BOTControl>("BOTControl");
}

}  // namespace auraduel
