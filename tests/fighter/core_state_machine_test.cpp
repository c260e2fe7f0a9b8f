// The state machine: the table, changes and their reports to the opponent, the queue, the
// per-frame order, and the placeholders of unwritten states.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "fighter/core_test_states.h"
#include "fighter/fighter_harness.h"
#include "fighter/null_state.h"

namespace auraduel::testing {
namespace {

// The player fighter of a harness, with its opponent link pointed at a recorder of alerts.
struct Watched {
    // Declared first, so the runtime already exists when the constructor body creates the recorder
    // object.
    FighterHarness h;
    AlertRecorder* recorder = nullptr;
    explicit Watched(FighterHarness::Options o = {}) : h(std::move(o)) {
        recorder = engine::GameObject::Create("Recorder")->AddComponent<AlertRecorder>();
        // Linked after the harness has started the fight, so the change into IDLE_STATE is not
        // among the alerts. Only the player's link moves; the computer fighter still points at the
        // player.
        h.player->opponent = recorder;
    }
};

TEST(CoreStateMachine, TableHasEveryNamedSlotWithItsOwnIdAndSpareSlotsEmpty) {
    FighterHarness h;
    for (BaseCharacter* f :
         {static_cast<BaseCharacter*>(h.player), static_cast<BaseCharacter*>(h.npc)}) {
        for (int i = 0; i < kStateTableSize; ++i) {
            BasicState* s = f->GetState(static_cast<StateID>(i));
            // Named ids run up to DEAD_STATE and the rest of the table is spare. Callers must
            // therefore expect a null from GetState for a valid index.
            if (i <= static_cast<int>(StateID::DEAD_STATE)) {
                ASSERT_NE(s, nullptr) << i;
                EXPECT_EQ(static_cast<int>(s->ID()), i);
            } else {
                EXPECT_EQ(s, nullptr) << i;
            }
        }
    }
}

TEST(CoreStateMachine, BeforeTheFightTheNullStateChangesNothing) {
    FighterHarness::Options o;
    o.startFight = false;
    FighterHarness h(o);
    EXPECT_EQ(h.player->currentStateID(), StateID::NULL_STATE);
    EXPECT_NE(dynamic_cast<NullState*>(h.player->currentState), nullptr);
    // A held stick and an attack press are both input an idle fighter could act on, so standing
    // still shows that the null state ignores them.
    h.pad->SetAxis("Horizontal", 1.0f);
    h.pad->Tap("ATK");
    const engine::Vector3 p = h.player->transform().position();
    h.Step(10);
    EXPECT_EQ(h.player->currentStateID(), StateID::NULL_STATE);
    EXPECT_EQ(h.npc->currentStateID(), StateID::NULL_STATE);
    EXPECT_EQ(h.player->transform().position(), p);
    // Each fighter is started separately; this call alone takes the player out of NULL_STATE.
    h.player->OnStartFight();
    EXPECT_EQ(h.player->currentStateID(), StateID::IDLE_STATE);
}

TEST(CoreStateMachine, ChangeRunsExitThenEnterAndAlertsTheOpponentOnce) {
    Watched w;
    // MOVE_STATE is not current here, so Install only fills the slot and the counters start from
    // zero.
    RecordingState* move = Install(w.h.player, StateID::MOVE_STATE);
    w.h.player->ChangeState(StateID::MOVE_STATE);
    ASSERT_EQ(w.recorder->alerts.size(), 1u);
    EXPECT_EQ(w.recorder->alerts[0], StateID::MOVE_STATE);
    EXPECT_EQ(move->enters, 1);
    EXPECT_EQ(move->exits, 0);
    // The same state again: exit and enter once each, one more alert.
    w.h.player->ChangeState(StateID::MOVE_STATE);
    EXPECT_EQ(move->enters, 2);
    EXPECT_EQ(move->exits, 1);
    EXPECT_EQ(w.recorder->alerts.size(), 2u);
}

TEST(CoreStateMachine, ChangeToAnEmptySlotIsIgnored) {
    Watched w;
    // The casts make ids that have no state behind them. The request must be dropped before the
    // opponent is alerted, or it would react to a change that never happened.
    w.h.player->ChangeState(static_cast<StateID>(24));
    w.h.player->ChangeState(static_cast<StateID>(29));
    EXPECT_EQ(w.h.player->currentStateID(), StateID::IDLE_STATE);
    EXPECT_TRUE(w.recorder->alerts.empty());
}

TEST(CoreStateMachine, ADeadFighterRefusesEveryChange) {
    Watched w;
    w.h.player->SetHP(0);
    ASSERT_EQ(w.h.player->currentStateID(), StateID::DEAD_STATE);
    // Drops whatever the death itself reported, so the check below covers only the refused
    // changes.
    w.recorder->alerts.clear();
    w.h.player->ChangeState(StateID::IDLE_STATE);
    w.h.player->queueState = StateID::DASH_ATTACK_STATE;
    w.h.player->ChangeQueueState();
    EXPECT_EQ(w.h.player->currentStateID(), StateID::DEAD_STATE);
    EXPECT_TRUE(w.recorder->alerts.empty());
    // A refused change also leaves the queue alone; it is cleared only when the queued state is
    // really entered.
    EXPECT_EQ(w.h.player->queueState, StateID::DASH_ATTACK_STATE);
}

TEST(CoreStateMachine, QueuedStateIsEnteredWithNoParameterAndCleared) {
    Watched w;
    RecordingState* dashAtk = Install(w.h.player, StateID::DASH_ATTACK_STATE);
    w.h.player->queueState = StateID::DASH_ATTACK_STATE;
    w.h.player->ChangeQueueState();
    EXPECT_EQ(w.h.player->currentStateID(), StateID::DASH_ATTACK_STATE);
    EXPECT_EQ(dashAtk->enters, 1);
    // The queue holds just an id, so a state entered this way must cope with a null parameter.
    EXPECT_FALSE(dashAtk->lastEnterHadParam);
    ASSERT_EQ(w.recorder->alerts.size(), 1u);
    EXPECT_EQ(w.recorder->alerts[0], StateID::DASH_ATTACK_STATE);
    EXPECT_EQ(w.h.player->queueState, StateID::NULL_STATE);
}

TEST(CoreStateMachine, ChangeStateLeavesTheQueueAndAnEmptyQueueSlotKeepsItsValue) {
    Watched w;
    w.h.player->queueState = StateID::ATTACK_STRONG_STATE;
    w.h.player->ChangeState(StateID::MOVE_STATE);
    // The push move depends on this: the attack queued before the rush must survive the change
    // into PUSH_MOVE_STATE.
    EXPECT_EQ(w.h.player->queueState, StateID::ATTACK_STRONG_STATE);
    w.h.player->queueState = static_cast<StateID>(25);
    w.h.player->ChangeQueueState();
    EXPECT_EQ(w.h.player->currentStateID(), StateID::MOVE_STATE);
    // With no state in slot 25 nothing is entered, so the value stays until ClearQueueState or
    // another assignment replaces it.
    EXPECT_EQ(w.h.player->queueState, static_cast<StateID>(25));
    w.h.player->ClearQueueState();
    EXPECT_EQ(w.h.player->queueState, StateID::NULL_STATE);
}

TEST(CoreStateMachine, CanEnterStateAsksTheSlot) {
    FighterHarness h;
    RecordingState* s = Install(h.player, StateID::NORMAL_KI_SKILL_STATE);
    // The fighter is idle throughout, so the answer can only come from the state in the requested
    // slot, not from the current one.
    s->admit = false;
    EXPECT_FALSE(h.player->CanEnterState(StateID::NORMAL_KI_SKILL_STATE));
    s->admit = true;
    EXPECT_TRUE(h.player->CanEnterState(StateID::NORMAL_KI_SKILL_STATE));
}

TEST(CoreStateMachine, EachFrameRunsExcuseThenCheckOnTheCurrentState) {
    FighterHarness h;
    // IDLE_STATE is current, so Install also redirects currentState to the recorder, without
    // calling EnterState. The next frame already runs on it.
    RecordingState* idle = Install(h.player, StateID::IDLE_STATE);
    h.Step(3);
    EXPECT_EQ(idle->excuses, 3);
    EXPECT_EQ(idle->checks, 3);
}

TEST(CoreStateMachine, APressIsSeenByExactlyOneDecision) {
    FighterHarness h;
    RecordingState* idle = Install(h.player, StateID::IDLE_STATE);
    // From here each CheckNextState samples the player's attack flag and counts the frames in
    // which it is set.
    idle->watchInput = h.player;
    h.pad->Tap("ATK");
    // Five frames are run for one tap: a press that stayed visible would count more than once, and
    // a lost one would give zero.
    h.Step(5);
    EXPECT_EQ(idle->attackPressesSeen, 1);
}

TEST(CoreStateMachine, StatesReloadTheirTuningWhenThePowerNumbersLoad) {
    FighterHarness h;
    h.player->_moveSpeed = {10, 20};
    // Changing _moveSpeed alone is not enough, because the move state works from its own copy.
    // With the old speed of 300 one frame could cover 300 / 45 = 6.67 units, far above the limit
    // checked below.
    h.player->LoadStateData();
    // The move state copies the fighter's speed in LoadConfigData; one frame of full stick at
    // the 1/45 s step (smoothing factor 20 x 1/45 < 1) moves by less than the speed allows.
    h.pad->SetAxis("Horizontal", 1.0f);
    h.Step(1);  // idle decides to move
    // Measured after the deciding frame, so dx covers a single frame of the move state.
    const float x = h.player->transform().position().x;
    h.Step(1);
    const float dx = h.player->transform().position().x - x;
    EXPECT_GT(dx, 0.0f);
    // At speed 10 one frame allows 10 / 45 = 0.222 units.
    EXPECT_LE(dx, 10.0f / 45.0f + 1e-4f);
}

TEST(CoreStateMachine, TheComputerFighterSeesThePlayersChangesAtOnce) {
    FighterHarness h;
    // NpcControl forwards to its AI; a recorder in the player's place shows the NPC's reports.
    auto* recorder = engine::GameObject::Create("Recorder")->AddComponent<AlertRecorder>();
    h.npc->opponent = recorder;
    h.npc->ChangeState(StateID::MOVE_STATE);
    // No Step comes in between: the alert has to arrive inside ChangeState itself, not at the next
    // frame.
    ASSERT_EQ(recorder->alerts.size(), 1u);
    EXPECT_EQ(recorder->alerts[0], StateID::MOVE_STATE);
}

}  // namespace
}  // namespace auraduel::testing
