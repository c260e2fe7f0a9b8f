// The end of a battle: death in the air and on the ground, the winner's sink and pose, the win
// flag, and the boss's damage kept in the save data.
#include <gtest/gtest.h>

#include "battle/in_game_gui.h"
#include "fighter/states_battle.h"
#include "fighter/states_end.h"
#include "services/game_manager.h"
#include "support/boss_table.h"

namespace auraduel::testing {
namespace {

// SetHP(0) by itself moves the fighter to its death state, so the state and the fall animation are
// checked before any frame has run.
TEST(StatesEnd, DeathInTheAirFallsBackwardsAndLandsOnce) {
    StatesBattle b;
    FighterHarness::Place(b.h.player, {0, 100, 0});  // facing the opponent on its right
    b.Settle();
    ASSERT_TRUE(b.h.player->isFacingRight);
    b.h.player->SetHP(0);
    ASSERT_EQ(b.h.player->currentStateID(), StateID::DEAD_STATE);
    EXPECT_TRUE(StatesBattle::Playing(b.h.player, AnimationIndex::FALL));
    EXPECT_FALSE(b.h.host.loserAtRest);
    auto* dead = dynamic_cast<PlayerDeadState*>(b.h.player->currentState);
    ASSERT_NE(dead, nullptr);
    testsupport::EffectLog effects = StatesBattle::Effects(b.h.player);
    // Nine frames of 1/45 s make 0.2 s, so the sideways speed should be -500 + 60 = -440 and the
    // falling speed -180.
    b.Step(9, effects);
    // Flung backwards at 500, the drift decaying by 300/s^2; gravity 900/s^2.
    EXPECT_NEAR(dead->_velocity.x, -500.0f + 300.0f * 9 * kDt, 0.5f);
    EXPECT_NEAR(dead->_velocity.y, -900.0f * 9 * kDt, 0.5f);
    // The player started at x 0, and about 0.2 s at 440 to 500 units per second carries it well
    // past 50 units to the left.
    EXPECT_LT(b.h.player->Position().x, -50.0f);
    EXPECT_EQ(effects.Count(StatesBattle::SmashFx(b.h.player)), 0);
    // The log keeps counting through these frames, so a total of 1 shows that the smash came with
    // the landing and was not repeated on the ground.
    b.Step(40, effects);
    EXPECT_TRUE(StatesBattle::Grounded(b.h.player));
    EXPECT_TRUE(StatesBattle::Playing(b.h.player, AnimationIndex::DEAD));
    EXPECT_EQ(effects.Count(StatesBattle::SmashFx(b.h.player)), 1);
    EXPECT_TRUE(StatesBattle::SoundPlaying(b.h.player, SoundIndex::GROUND_SMASH));
    EXPECT_TRUE(b.h.host.loserAtRest);
    EXPECT_TRUE(dead->startShowDeadOne);
    // Dead for good: nothing moves it on, and no state change is accepted.
    b.h.player->ChangeState(StateID::IDLE_STATE);
    EXPECT_EQ(b.h.player->currentStateID(), StateID::DEAD_STATE);
}

TEST(StatesEnd, DeathOnTheGroundLiesDownAtOnce) {
    StatesBattle b;
    b.Settle();
    // The outline is switched on first, so the empty list after death shows that dying removed it.
    b.h.npc->outlineEffect->SetOutlineColor(engine::Color::FromBytes(255, 176, 0));
    ASSERT_EQ(StatesBattle::ShownOutlineCopies(b.h.npc).size(), 1u);
    // The log is opened before the HP drop because the smash effect comes out inside SetHP: its
    // count is read below before any step.
    testsupport::EffectLog effects = StatesBattle::Effects(b.h.npc);
    b.h.npc->SetHP(0);
    ASSERT_EQ(b.h.npc->currentStateID(), StateID::DEAD_STATE);
    EXPECT_TRUE(StatesBattle::Playing(b.h.npc, AnimationIndex::DEAD));
    EXPECT_EQ(effects.Count(StatesBattle::SmashFx(b.h.npc)), 1);
    EXPECT_TRUE(StatesBattle::SoundStarted(b.h.npc, SoundIndex::GROUND_SMASH, 0));
    EXPECT_TRUE(b.h.host.loserAtRest);
    EXPECT_TRUE(StatesBattle::ShownOutlineCopies(b.h.npc).empty());
    b.Step(10, effects);
    EXPECT_EQ(effects.Count(StatesBattle::SmashFx(b.h.npc)), 1);
}

TEST(StatesEnd, KillingHitEndsTheBattleForTheWinnerWhoSinksAndPoses) {
    StatesBattle b;
    // The winner hangs in the air so that it has to sink first: the win state opens with MOVE_DOWN
    // and turns to the WIN pose once on the ground.
    FighterHarness::Place(b.h.player, {-100, 150, 0});
    b.Settle();
    // 40 HP is less than the hit's 75, so one strike kills. Both the loser's death and the
    // winner's state change happen within Strike, with no step between.
    b.h.npc->SetHP(40);
    StatesBattle::Strike(b.h.player, HitDataIndexName::ATK_COMBO_3);  // 75 damage
    EXPECT_EQ(b.h.npc->currentStateID(), StateID::DEAD_STATE);
    ASSERT_EQ(b.h.player->currentStateID(), StateID::WIN_STATE);
    EXPECT_TRUE(b.h.game->isWin);
    EXPECT_TRUE(StatesBattle::Playing(b.h.player, AnimationIndex::MOVE_DOWN));
    EXPECT_FLOAT_EQ(b.h.player->bodyTrans->rotation(), 0.0f) << "upright";
    b.Step(60);
    EXPECT_TRUE(StatesBattle::Grounded(b.h.player));
    EXPECT_TRUE(StatesBattle::Playing(b.h.player, AnimationIndex::WIN));
    EXPECT_EQ(b.h.player->currentStateID(), StateID::WIN_STATE);
}

TEST(StatesEnd, BossThatWinsKeepsTheDamageDealtSoFar) {
    auto o = StatesBattle::Defaults();
    o.gameMode = GameMode::BOSS;
    // The boss table and the save data are filled through this hook, handed over before the battle
    // is constructed. The saved damage starts at 0, so the value checked at the end was written by
    // this battle.
    o.beforeFighters = [](FighterHarness&) {
        testutil::UseOneBoss(3, 5000);
        DataManager::I()->saveData.bossData.bossID = 3;
        DataManager::I()->saveData.bossData.bossDamaged = 0;
    };
    StatesBattle b(o);
    // Preset to true so that the last check proves the computer's victory clears the flag, not
    // that it merely kept a default.
    b.h.game->isWin = true;
    b.h.npc->SetHP(1800);
    b.h.player->SetHP(0);
    ASSERT_EQ(b.h.npc->currentStateID(), StateID::WIN_STATE);
    // The boss has 1800 of its 5000 HP left, so 5000 - 1800 = 3200 is stored.
    EXPECT_EQ(DataManager::I()->saveData.bossData.bossDamaged, 3200);
    EXPECT_FALSE(b.h.game->isWin);
}

}  // namespace
}  // namespace auraduel::testing
