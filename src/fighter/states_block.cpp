/*
 * Runs the guard state for both kinds of fighter, with compile-time branches separating them. The
 * player's guard depends on the held button alone, while the computer's runs on two clocks:
 * blockTime counts down to the end and heldFor counts up towards the limit on extensions.
 */
#include "fighter/states_block.h"

#include <algorithm>

#include "fighter/animation_index.h"
#include "fighter/bot_brain.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"

namespace auraduel {

template <class Owner>
void BlockState<Owner>::EnterState(const StateParam* runData) {
    (void)runData;
    Owner& f = *this->_parent;
    f.PlaySound(SoundIndex::JUMP);
    f.PlayAnimation(AnimationIndex::BLOCK);
    if constexpr (!kPlayerTwin<Owner>) {
        heldFor = 0.0f;
        // With 0.8 s left over and 0.5 s requested, the block lasts 0.8 s.
        if (f.botControl) blockTime = std::max(blockTime, f.botControl->BlockTime());
    }
}

template <class Owner>
void BlockState<Owner>::RefreshState(const StateParam* reloadData) {
    (void)reloadData;
    Owner& f = *this->_parent;
    f.ForceFacingEnemy();
    if constexpr (!kPlayerTwin<Owner>) {
        if (!f.botControl) return;
        // The rule may end the block at once to strike back; the time is taken either way.
        f.botControl->BlockStateThinking();
        // With heldFor at 2.5, a request for 1.2 s is cut to 0.5 s. The outer max means that a
        // blocked hit never shortens the time already left.
        if (heldFor < kLongestBlockSeconds)
            blockTime = std::max(
                blockTime, std::min(f.botControl->BlockTime(), kLongestBlockSeconds - heldFor));
    }
}

template <class Owner>
void BlockState<Owner>::ExcuseState() {
    if constexpr (!kPlayerTwin<Owner>) {
        blockTime -= this->_parent->DeltaTime();
        heldFor += this->_parent->DeltaTime();
    }
}

template <class Owner>
void BlockState<Owner>::CheckNextState() {
    Owner& f = *this->_parent;
    if constexpr (kPlayerTwin<Owner>) {
        if (!f.inputCtr || !f.inputCtr->blockHold) f.ChangeState(StateID::IDLE_STATE);
    } else {
        // Ending the AI's task takes the place of a direct state change here.
        if (blockTime < 0.0f && f.botControl) f.botControl->EndCurrentTask();
    }
}

template class BlockState<PlayerControl>;
template class BlockState<NpcControl>;

}  // namespace auraduel
