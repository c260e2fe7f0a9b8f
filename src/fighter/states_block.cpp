#include "fighter/states_block.h"

#include <algorithm>

#include "ai/bot_control.h"
#include "fighter/animation_index.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"

namespace auraduel {

void PlayerBlockState::EnterState(const StateParam* runData) {
    (void)runData;
    _parent->PlaySound(SoundIndex::JUMP);
    _parent->PlayAnimation(AnimationIndex::BLOCK);
}

void PlayerBlockState::RefreshState(const StateParam* reloadData) {
    (void)reloadData;
    _parent->ForceFacingEnemy();
}

void PlayerBlockState::CheckNextState() {
    if (!_parent->inputCtr || !_parent->inputCtr->blockHold) {
        _parent->ChangeState(StateID::IDLE_STATE);
    }
}

void NPCBlockState::EnterState(const StateParam* runData) {
    (void)runData;
    _parent->PlaySound(SoundIndex::JUMP);
    _parent->PlayAnimation(AnimationIndex::BLOCK);
    if (_parent->botControl) blockTime = std::max(blockTime, _parent->botControl->blockTime);
}

void NPCBlockState::RefreshState(const StateParam* reloadData) {
    (void)reloadData;
    _parent->ForceFacingEnemy();
    if (!_parent->botControl) return;
    // The rule may end the block at once to strike back; the time is taken either way.
    _parent->botControl->BlockStateThinking();
    blockTime = std::max(blockTime, _parent->botControl->blockTime);
}

void NPCBlockState::ExcuseState() {
    blockTime -= _parent->DeltaTime();
}

void NPCBlockState::CheckNextState() {
    if (blockTime < 0.0f && _parent->botControl) _parent->botControl->EndCurrentTask();
}

}  // namespace auraduel
