#include "skills/counter_state.h"

#include <cmath>

#include "ai/bot_control.h"
#include "battle/fighter_effect_spam.h"
#include "battle/ghost_effect.h"
#include "battle/ingame_global_setting.h"
#include "engine/core/color.h"
#include "fighter/animation_index.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"
#include "fighter/state_param.h"

namespace auraduel {

namespace {

CounterStateData CounterData(const BaseCharacter& f) {
    return f.levelPowerInfo ? f.levelPowerInfo->counterStateData : CounterStateData{};
}

}  // namespace

// --- Counter ---------------------------------------------------------------------------------

void CounterCore::Load(BaseCharacter& f) {
    stateData = CounterData(f);
    movePushData = IngameGlobalSetting::I()->GetMoveData(PushType::COUNTER_MOVE);
}

void CounterCore::Enter(BaseCharacter& f) {
    f.canCounterAtk = true;
    f.PlayAnimation(AnimationIndex::COUNTER_PREPARE);
    if (f.ghostEffect) {
        f.ghostEffect->RunGhostFx(f.levelPowerInfo ? f.levelPowerInfo->ghostColor
                                                   : engine::Color::white());
    }
    f.PlaySound(SoundIndex::COUNTER);
    _runStateTime = 0.0f;
    _counterSpeed = movePushData.speed;
    _counterDirection = f.GetAtkDirection().xy();
}

void CounterCore::Excuse(BaseCharacter& f) {
    const float dt = f.DeltaTime();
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

void CounterCore::Triggered(BaseCharacter& f) {
    _runStateTime = 0.0f;
    if (f.ghostEffect) f.ghostEffect->StopGhostFx();
    if (stateData.needDash) {
        f.queueState = StateID::COUNTER_ACTIVE_STATE;
        const DashSatetParam dash(stateData.dasDirection, stateData.dashTime);
        f.ChangeState(StateID::DASH_STATE, &dash);
    } else {
        f.ChangeState(StateID::COUNTER_ACTIVE_STATE);
    }
}

void CounterCore::Exit(BaseCharacter& f) {
    f.canCounterAtk = false;
    if (f.ghostEffect) f.ghostEffect->StopGhostFx();
}

void PlayerCounterState::LoadConfigData() {
    Load(*_parent);
}

void PlayerCounterState::EnterState(const StateParam* runData) {
    (void)runData;
    Enter(*_parent);
}

void PlayerCounterState::RefreshState(const StateParam* reloadData) {
    (void)reloadData;
    Triggered(*_parent);
}

void PlayerCounterState::ExcuseState() {
    Excuse(*_parent);
}

void PlayerCounterState::CheckNextState() {
    if (!Ended()) return;
    const bool holdingBlock = _parent->inputCtr && _parent->inputCtr->blockHold;
    _parent->ChangeState(holdingBlock ? StateID::BLOCK_STATE : StateID::IDLE_STATE);
}

void PlayerCounterState::ExitState() {
    Exit(*_parent);
}

void NPCCounterState::LoadConfigData() {
    Load(*_parent);
}

void NPCCounterState::EnterState(const StateParam* runData) {
    (void)runData;
    Enter(*_parent);
}

void NPCCounterState::RefreshState(const StateParam* reloadData) {
    (void)reloadData;
    Triggered(*_parent);
}

void NPCCounterState::ExcuseState() {
    Excuse(*_parent);
}

void NPCCounterState::CheckNextState() {
    if (Ended() && _parent->botControl) _parent->botControl->EndCurrentTask();
}

void NPCCounterState::ExitState() {
    Exit(*_parent);
}

// --- Counter-active --------------------------------------------------------------------------

void CounterActiveCore::AddTemplates(BaseCharacter& f) {
    if (!f.effectSpam) return;
    for (const ParticleEffect& fx : stateData.particleFx) {
        if (!fx.template_.empty()) f.effectSpam->AddNewTemplate(fx.template_, 1, 5);
    }
}

void CounterActiveCore::SpawnFX(BaseCharacter& f, int index) {
    if (index < 0 || static_cast<size_t>(index) >= stateData.particleFx.size()) return;
    const ParticleEffect& fx = stateData.particleFx[static_cast<size_t>(index)];
    if (!f.effectSpam || fx.template_.empty()) return;
    engine::Transform* node = f.effectSpam->SpawnTemplate(fx.template_);
    if (!node) return;
    node->SetLocalScale(f.isFacingRight ? engine::Vector3{1, 1, 1} : engine::Vector3{-1, 1, 1});
    node->SetPosition(f.CalculatorSpawnPosition(fx.offset));
    // The effect's x axis along the attack.
    const engine::Vector3 d = f.GetAtkDirection();
    node->SetRotation(std::atan2(d.y, d.x) * engine::kRad2Deg);
}

void CounterActiveCore::Load(BaseCharacter& f) {
    stateData = CounterData(f);
    AddTemplates(f);
}

void CounterActiveCore::Enter(BaseCharacter& f) {
    f.PlayAnimation(AnimationIndex::COUNTER);
    _runStateTime = 0.0f;
    spawnFXIndex = 0;
}

void CounterActiveCore::Excuse(BaseCharacter& f) {
    // Records are in ascending timeCreate, so each frame spawns every effect that has come due.
    for (int i = 0; i < static_cast<int>(stateData.particleFx.size()); ++i) {
        if (_runStateTime > stateData.particleFx[static_cast<size_t>(i)].timeCreate &&
            i >= spawnFXIndex) {
            SpawnFX(f, i);
            ++spawnFXIndex;
        }
    }
    _runStateTime += f.DeltaTime();
}

void PlayerCounterActiveState::AddTemplates() {
    CounterActiveCore::AddTemplates(*_parent);
}

void PlayerCounterActiveState::SpawnFX(int index) {
    CounterActiveCore::SpawnFX(*_parent, index);
}

void PlayerCounterActiveState::LoadConfigData() {
    Load(*_parent);
}

void PlayerCounterActiveState::EnterState(const StateParam* runData) {
    (void)runData;
    Enter(*_parent);
}

void PlayerCounterActiveState::ExcuseState() {
    Excuse(*_parent);
}

void PlayerCounterActiveState::CheckNextState() {
    if (Ended()) _parent->ChangeState(StateID::IDLE_STATE);
}

void NPCCounterActiveState::AddTemplates() {
    CounterActiveCore::AddTemplates(*_parent);
}

void NPCCounterActiveState::SpawnFX(int index) {
    CounterActiveCore::SpawnFX(*_parent, index);
}

void NPCCounterActiveState::LoadConfigData() {
    Load(*_parent);
}

void NPCCounterActiveState::EnterState(const StateParam* runData) {
    (void)runData;
    Enter(*_parent);
}

void NPCCounterActiveState::ExcuseState() {
    Excuse(*_parent);
}

void NPCCounterActiveState::CheckNextState() {
    if (Ended() && _parent->botControl) _parent->botControl->EndCurrentTask();
}

}  // namespace auraduel
