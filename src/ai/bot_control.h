#pragma once
// The computer fighter's AI driver, a component on the fighter's own object. It has no per-frame
// work of its own: the computer fighter's states call its decision rules at fixed moments (idle,
// moving, charging, the end of an attack ...) and each rule answers by changing the fighter's
// state, by starting a delayed state change, by remembering a task for later, or by doing nothing.
//
// Two layers: the task (currentTask) says what the AI intends; the state machine does it. The
// idle rule turns a task into a state change once the fighter is in reach or able.
//
// What the human fighter does reaches the AI through Alert (every state change of the player)
// as bits of alertFlag, which the computer fighter clears at the end of each of its frames.
//
// Random decisions draw an integer 0..9999 from engine::Random::Global(), take it modulo 100 and
// compare it with a percentage: 0 never fires, 100 always does. Every test is a fresh draw.
#include <memory>
#include <optional>

#include "ai/bot_setting.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "fighter/bot_brain.h"
#include "fighter/state_id.h"
#include "fighter/state_param.h"

namespace engine {
class Transform;
}

namespace auraduel {

class NpcControl;
struct AtkStateData;
struct StateParam;

class BOTControl : public engine::Component, public BotBrain {
  public:
    using ALERT = auraduel::ALERT;

    // Seconds a block lasts when the AI blocks a ki blast, a special or ultimate skill, or a
    // combo step while charging; and how long a block goes on after each blocked combo hit.
    static constexpr float kBlockNormalSkillTime = 1.5f;
    static constexpr float kBlockBigSkillTime = 3.5f;
    static constexpr float kBlockComboTime = 1.0f;
    static constexpr float kBlockRefreshTime = 0.4f;
    // Delays of the AI's own follow-ups: a missed combo step chains after kComboRetryDelay, a
    // dash attack after the last combo step or a strong attack after kDashAttackDelay.
    static constexpr float kComboRetryDelay = 0.1f;
    static constexpr float kDashAttackDelay = 0.2f;
    // KI amounts (absolute) below which the AI charges at range: always, or by charge_rate.
    static constexpr float kMustChargeKi = 20.0f;
    static constexpr float kMayChargeKi = 70.0f;

    // The battle's AI levels, handed over by the battle before the fighter is built; without
    // them the AI keeps an all-zero setting and never acts.
    const BotSettingTable* settingTable = nullptr;

    // --- Fields, in declaration order --------------------------------------------------------
    NpcControl* _parent = nullptr;
    engine::Transform* _mTrans = nullptr;
    // A training battle: the idle rule never starts anything.
    bool _isTranningMode = false;
    BOTSetting botParam{};
    TaskIndex currentTask = TaskIndex::None;
    // A delayed state change is pending; the rules do not act meanwhile.
    bool isChangingState = false;
    engine::RoutineHandle delayedChange;
    // The parameter of a pending delayed dash.
    std::optional<DashSatetParam> delayedDashParam;
    // While above 0 the idle rule only counts it down: the reaction delay before an attack.
    float restTime = 0.0f;
    // Where the move state flies this frame; the move state copies it after MoveStateThinking.
    engine::Vector2 moveDirection{};
    // How long the next block lasts; the block state reads it on entry and on each blocked hit.
    float blockTime = 0.0f;
    // What the human fighter has started since the computer fighter's last frame.
    ALERT alertFlag = ALERT::NONE;

    // --- Task model ----------------------------------------------------------------------------
    // Called once by NpcControl::MakeFighter: links the fighter and reads the AI level's
    // BOTSetting (from settingTable) and the game mode.
    void InitData(NpcControl* parent) override;
    // Every state change of the human fighter, at once (through NpcControl::AlertBOT).
    void Alert(StateID stateID) override;
    // At the end of the computer fighter's frame.
    void ResetAlertData() override;
    // The delayed change: marks it pending, waits `delay` seconds, clears the mark and changes
    // the fighter to `nextState` with `param` (none allowed; it points into this component).
    // Start it with StartDelayedChange.
    engine::Routine ExecuteState(StateID nextState, const StateParam* param, float delay);
    // Starts ExecuteState on this component and keeps it in delayedChange. A pending change is
    // replaced. The dash parameter is copied into `delayedDashParam`, so starting a change
    // allocates nothing.
    void StartDelayedChange(StateID nextState, float delay);
    void StartDelayedChange(StateID nextState, const DashSatetParam& param, float delay);
    // Clears the task and cancels a pending delayed change (the hit states call it on entry).
    void ForceStopTask() override;
    // Clears the task and returns the fighter to idle.
    void EndCurrentTask() override;
    // Clears the task without a state change (leaving the ultimate skill state).
    void CompleteTask() override;
    // Sets the task and returns the fighter to idle, which carries it out on a later frame.
    void ForceChangeTask(TaskIndex task);
    engine::Vector2 MoveDirection() const override { return moveDirection; }
    float BlockTime() const override { return blockTime; }
    // Distance from this fighter's node to the opponent's root; infinite without an opponent.
    float GetOpDistance() const;

    // --- Decision rules, called by the computer fighter's states --------------------------------
    void IdleStateThinking() override;
    void MoveStateThinking() override;
    void ChargeEnergyStateThinking(bool isMaxKi) override;
    void BlockStateThinking() override;
    void AtkComboThinking(StateID nextComboState, const AtkStateData& stateData, bool isHitOp,
                          bool isHitBlock) override;
    void EndAtkComboThinking(bool isHitOp) override;
    void DashAtkThinging() override;
    void EndAtkStrongThinging() override;
    void NormalMoveThinging() override;
    void EndSpecialSkillThinking() override;
    void EndUltimateSkillThinking() override;
    void EndPowerUpThinging() override;
    void EndTransformThinging() override;

    // Parts of the rules, called only from them (they do not test isChangingState).
    void GetNewTask();
    TaskIndex ChooseMeleeTask();

    // One rate test: a fresh draw r in 0..9999, success when r mod 100 < rate.
    static bool Roll(int rate);
    // Whether the fighter may enter the state: its own admission test (false for an empty slot).
    bool CanEnter(StateID id) const;

  protected:
    void OnDisable() override;

  private:
    void Enter(StateID id);
    void Enter(StateID id, const StateParam& param);
    // Shared by the move and charge rules; true when it acted (the caller stops).
    bool SkillAlertReaction();
    void RushIntoStrongAttack();
    // The dash that a dash attack starts with; `delay` < 0 means at once.
    void DashIntoDashAttack(float delay);
    bool HasBit(ALERT bit) const { return HasAlert(alertFlag, bit); }
};

// Makes "BOTControl" usable in the computer fighter's template.
void RegisterAiComponents();

}  // namespace auraduel
