// The fighter model: HP and KI properties and what they show, death, the global pause, facing,
// hit-record lookup and body-frame offsets.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "fighter/animation_index.h"
#include "fighter/battle_context.h"
#include "fighter/character_info.h"
#include "fighter/fighter_harness.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fx/audio_handle.h"

namespace auraduel::testing {
namespace {

TEST(CoreFighterModel, BuiltFromTemplatesWithPowerNumbersAndParts) {
    FighterHarness h;
    ASSERT_NE(h.player, nullptr);
    ASSERT_NE(h.npc, nullptr);
    EXPECT_EQ(h.player->gameObject().name(), "Player_CoreHero");
    EXPECT_EQ(h.npc->gameObject().name(), "NPC_CoreHero");
    EXPECT_EQ(h.player->team, TEAM::BLUE);
    EXPECT_EQ(h.npc->team, TEAM::RED);
    EXPECT_EQ(h.player->hub, h.p1Hub);
    EXPECT_EQ(h.npc->hub, h.p2Hub);
    ASSERT_NE(h.player->bodyTrans, nullptr);
    EXPECT_EQ(h.player->bodyTrans->gameObject().name(), "BODY");
    ASSERT_NE(h.player->tmpTrans, nullptr);
    // As a child of the body, this transform follows the body's mirroring and lean.
    EXPECT_EQ(h.player->tmpTrans->parent(), h.player->bodyTrans);
    EXPECT_NE(h.player->moveHandler, nullptr);
    EXPECT_NE(h.player->animator, nullptr);
    EXPECT_NE(h.player->effectSpam, nullptr);
    EXPECT_NE(h.player->ghostEffect, nullptr);
    EXPECT_NE(h.player->outlineEffect, nullptr);
    EXPECT_NE(h.player->inputCtr, nullptr);
    EXPECT_NE(h.npc->botControl, nullptr);
    // Each mask is a single bit, and the two fighters have different ones: bit 11 for the player
    // and bit 9 for the computer.
    EXPECT_EQ(h.player->opMask, 1 << 11);
    EXPECT_EQ(h.npc->opMask, 1 << 9);
    // powerLv 3 of the fixture asset: 3000 HP, half of 100 KI.
    EXPECT_EQ(static_cast<int>(h.player->HP()), 3000);
    EXPECT_EQ(static_cast<int>(h.player->maxHP), 3000);
    EXPECT_FLOAT_EQ(static_cast<float>(h.player->KI()), 50.0f);
    EXPECT_EQ(h.p1Hub->shownHp(), 3000);
    EXPECT_FLOAT_EQ(h.p1Hub->shownKi(), 50.0f);
    // The animator controller named by the asset was loaded, and the intro animations play.
    ASSERT_TRUE(h.player->animator->runtimeAnimatorController());
    h.player->PlayAnimation(AnimationIndex::INTRO);
    EXPECT_TRUE(h.player->animator->IsInState(AnimationIndex::INTRO));
    // Playing an animation directly does not change the state machine, so the fighter is still
    // idle.
    EXPECT_EQ(h.player->currentStateID(), StateID::IDLE_STATE);
}

TEST(CoreFighterModel, HpAtZeroCallsOnDeadInsteadOfTheHpUpdate) {
    FighterHarness h;
    // No frame is stepped in this test: death, both state changes, the panel and the host's calls
    // all happen inside SetHP. Code that sets HP must expect the fighter's state to be different
    // when the call returns.
    h.player->SetHP(0);
    EXPECT_TRUE(h.player->IsDead());
    // The panel shows 0 of the maximum (OnDead's update).
    EXPECT_EQ(h.p1Hub->hpText(), "0/3000");
    EXPECT_EQ(h.p1Hub->shownHp(), 0);
    EXPECT_EQ(h.p1Hub->shownMaxHp(), 3000);
    EXPECT_EQ(h.player->currentStateID(), StateID::DEAD_STATE);
    EXPECT_EQ(h.npc->currentStateID(), StateID::WIN_STATE);
    EXPECT_EQ(h.host.battleEnd, 1);
    EXPECT_FALSE(h.host.lastBattleEndIsWin);
    EXPECT_EQ(h.host.actEndFight, 1);
    EXPECT_FALSE(h.host.lastActEndFightPlayerWin);
    // Dead for good: a second death changes nothing.
    h.player->SetHP(-10);
    EXPECT_EQ(h.host.battleEnd, 1);
}

TEST(CoreFighterModel, ComputerDeathIsAPlayerWin) {
    FighterHarness h;
    // 3000 - 5000 leaves -2000, so this covers a blow larger than the remaining HP. The panel must
    // still show 0 and not the negative number.
    h.npc->SetHP(h.npc->HP() - 5000);
    EXPECT_TRUE(h.npc->IsDead());
    EXPECT_EQ(h.npc->currentStateID(), StateID::DEAD_STATE);
    EXPECT_EQ(h.player->currentStateID(), StateID::WIN_STATE);
    EXPECT_TRUE(h.host.lastBattleEndIsWin);
    EXPECT_TRUE(h.host.lastActEndFightPlayerWin);
    EXPECT_EQ(h.p2Hub->shownHp(), 0);
}

TEST(CoreFighterModel, HpAboveZeroUpdatesTheHub) {
    FighterHarness h;
    // 1 is the smallest whole HP value that still counts as alive, the edge next to the death
    // case.
    h.player->SetHP(1);
    EXPECT_FALSE(h.player->IsDead());
    EXPECT_EQ(h.p1Hub->shownHp(), 1);
    EXPECT_EQ(h.p1Hub->shownMaxHp(), 3000);
}

TEST(CoreFighterModel, KiIsClampedFromAboveOnly) {
    FighterHarness h;
    // 150 is cut to the maximum of 100, and the panel receives the cut value, not the one passed
    // in.
    h.player->SetKI(150.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(h.player->KI()), 100.0f);
    EXPECT_TRUE(h.player->IsMaxKi());
    EXPECT_FLOAT_EQ(h.p1Hub->shownKi(), 100.0f);
    // There is no lower limit, so code that spends KI has to check the amount first if it must not
    // go negative.
    h.player->SetKI(-5.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(h.player->KI()), -5.0f);
    EXPECT_FLOAT_EQ(h.p1Hub->shownKi(), -5.0f);
    EXPECT_FALSE(h.player->IsMaxKi());
    h.player->SetKI(100.0f);
    EXPECT_TRUE(h.player->IsMaxKi());
}

TEST(CoreFighterModel, RecoveryKiAddsTheAssetAmount) {
    FighterHarness h;
    h.player->RecoveryKI();
    // The fighter starts with 50 KI and the asset's amount is 4, which gives 54.
    EXPECT_FLOAT_EQ(static_cast<float>(h.player->KI()), 54.0f);
}

TEST(CoreFighterModel, PauseByAFighterFreezesEverythingElse) {
    FighterHarness h;
    // Returns the sound's source as a plain pointer that the audio handle still owns. The lookup
    // result is used without a check, so the loop sound must be in the fixture's asset.
    auto chargeLoop = [](BaseCharacter* f) {
        return f->audioHandle->FindSound(SoundIndex::KI_CHARGE_LOOP)->source.get();
    };
    h.player->audioHandle->PlaySound(SoundIndex::KI_CHARGE_LOOP);
    h.npc->audioHandle->PlaySound(SoundIndex::KI_CHARGE_LOOP);
    h.player->PauseGame(true);
    // The fighter that asks for the pause is exempt from it. This lets a move freeze the opponent
    // and still play itself out.
    EXPECT_FALSE(h.player->_isPause);
    EXPECT_TRUE(h.npc->_isPause);
    EXPECT_FLOAT_EQ(h.npc->animator->speed, 0.0f);
    EXPECT_TRUE(chargeLoop(h.npc)->isPaused());
    // The exemption covers sound too: the same loop is paused on the computer and keeps playing on
    // the player.
    EXPECT_TRUE(chargeLoop(h.player)->isPlaying());

    // The pausing fighter keeps running; the other does not move whatever its state says.
    const float npcX = h.npc->transform().position().x;
    const float playerX = h.player->transform().position().x;
    h.pad->SetAxis("Horizontal", 1.0f);
    h.Step(10);
    EXPECT_GT(h.player->transform().position().x, playerX);
    EXPECT_FLOAT_EQ(h.npc->transform().position().x, npcX);

    h.player->PauseGame(false);
    EXPECT_FALSE(h.npc->_isPause);
    EXPECT_TRUE(h.player->canBePause);
    EXPECT_FLOAT_EQ(h.npc->animator->speed, 1.0f);
    // The loop resumes on its source after the freeze, without PlaySound being called again.
    EXPECT_TRUE(chargeLoop(h.npc)->isPlaying());
}

TEST(CoreFighterModel, ThePauseScreenFreezesBothFightersAndSkipsTheirFrames) {
    FighterHarness h;
    // The screen pause belongs to no fighter, so nobody is exempt, unlike with PauseGame.
    h.context.pause.SetScreenPause(true);
    EXPECT_TRUE(h.player->_isPause);
    EXPECT_TRUE(h.npc->_isPause);
    const float x = h.player->transform().position().x;
    // The stick is held during the pause and not released. No frame may act on it now, but after
    // the resume it is still held and brings the player into MOVE_STATE.
    h.pad->SetAxis("Horizontal", 1.0f);
    h.Step(5);
    EXPECT_FLOAT_EQ(h.player->transform().position().x, x);
    EXPECT_EQ(h.player->currentStateID(), StateID::IDLE_STATE);
    h.context.pause.SetScreenPause(false);
    h.Step(2);
    EXPECT_EQ(h.player->currentStateID(), StateID::MOVE_STATE);
}

// The levels combine: a fighter's freeze and the pause screen each hold the battle, and letting
// go of one leaves the other in force.
TEST(CoreFighterModel, PauseLevelsCombine) {
    FighterHarness h;
    BattlePause& pause = h.context.pause;

    // The screen over a freeze stops the freezing fighter too; the freeze's end under the screen
    // resumes nothing.
    h.player->PauseGame(true);
    // The freeze exempts its holder, the screen does not, so adding the screen stops the player as
    // well.
    pause.SetScreenPause(true);
    EXPECT_TRUE(h.player->_isPause);
    EXPECT_TRUE(h.npc->_isPause);
    h.player->PauseGame(false);
    EXPECT_TRUE(h.player->_isPause);
    EXPECT_TRUE(h.npc->_isPause);
    // The animator has to stay stopped too. Restoring its speed when the freeze ends would animate
    // a fighter that is still held by the screen.
    EXPECT_FLOAT_EQ(h.npc->animator->speed, 0.0f);
    pause.SetScreenPause(false);
    EXPECT_FALSE(h.player->_isPause);
    EXPECT_FALSE(h.npc->_isPause);

    // The screen's resume leaves a running freeze in force: only its holder goes on.
    h.player->PauseGame(true);
    pause.SetScreenPause(true);
    pause.SetScreenPause(false);
    EXPECT_FALSE(h.player->_isPause);
    EXPECT_TRUE(h.npc->_isPause);

    // Two freezes: the battle goes on when both have let go; each holder runs meanwhile.
    h.npc->PauseGame(true);
    // Each freeze exempts its own holder and here there are two, so both fighters run. Once the
    // player lets go it loses the exemption and is stopped by the computer's freeze.
    EXPECT_FALSE(h.player->_isPause);
    EXPECT_FALSE(h.npc->_isPause);
    h.player->PauseGame(false);
    EXPECT_TRUE(h.player->_isPause) << "the computer still holds its freeze";
    EXPECT_FALSE(h.npc->_isPause);
    h.npc->PauseGame(false);
    EXPECT_FALSE(h.player->_isPause);
    EXPECT_FALSE(h.npc->_isPause);
    EXPECT_FALSE(pause.AnyFreeze());
}

TEST(CoreFighterModel, DisabledObjectsStopListeningToThePauseAndRejoinOnce) {
    FighterHarness h;
    BattlePause& pause = h.context.pause;
    // The count is compared with this starting value and not with a fixed number, so the test does
    // not depend on how many other objects listen.
    const size_t before = pause.listenerCount();
    h.npc->SetEnabled(false);
    EXPECT_EQ(pause.listenerCount(), before - 1);
    pause.SetScreenPause(true);
    // A disabled fighter gets no pause calls, so its flag keeps the value it had before.
    EXPECT_FALSE(h.npc->_isPause);
    pause.SetScreenPause(false);
    h.npc->SetEnabled(true);
    // The repeated call is intended: enabling twice must not register twice, or the fighter would
    // be told of each pause two times.
    h.npc->SetEnabled(true);
    EXPECT_EQ(pause.listenerCount(), before);
    pause.SetScreenPause(true);
    EXPECT_TRUE(h.npc->_isPause);
}

TEST(CoreFighterModel, AFighterThatOutlivesItsBattleReadsNoBattle) {
    FighterHarness h;
    auto battle = std::make_unique<BattleContext>();
    // Joining a new battle also leaves the old one, so a fighter listens to one pause at a time.
    h.npc->JoinBattle(battle.get());
    EXPECT_TRUE(battle->pause.IsListening(h.npc));
    EXPECT_FALSE(h.context.pause.IsListening(h.npc));
    // The battle is destroyed while the fighter is still joined to it. The fighter must be
    // detached at that point, otherwise battle() would return a dangling pointer.
    battle.reset();
    EXPECT_EQ(h.npc->battle(), nullptr);
    EXPECT_EQ(h.npc->battleHost(), nullptr);
    // Without a battle the fighter still fights, and goes down without one.
    h.npc->PauseGame(true);
    // Nothing is compared from here on. The point is that pausing, stepping and disabling run
    // through with no battle to call.
    h.Step(3);
    h.npc->SetEnabled(false);
}

struct FacingCase {
    float opponentDx;
    bool facingRight;
};

class CoreFacing : public ::testing::TestWithParam<FacingCase> {};

// The rule is a strict comparison: a distance of 0 counts as left, while 0.001 already means
// right. The side is shown by mirroring the body, with an x scale of 1 or -1.
TEST_P(CoreFacing, OpponentOnTheLeftOrLevelMeansFacingLeft) {
    FighterHarness h;
    const engine::Vector3 p = h.player->transform().position();
    FighterHarness::Place(h.npc, {p.x + GetParam().opponentDx, p.y, 0});
    h.player->UpdateFacingEnemy();
    EXPECT_EQ(h.player->isFacingRight, GetParam().facingRight);
    EXPECT_FLOAT_EQ(h.player->bodyTrans->localScale().x, GetParam().facingRight ? 1.0f : -1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoreFacing,
                         ::testing::Values(FacingCase{50, true}, FacingCase{0, false},
                                           FacingCase{-50, false}, FacingCase{0.001f, true}));

TEST(CoreFighterModel, AirborneFacingLeansTowardsTheOpponentGroundedStaysUpright) {
    FighterHarness h;
    FighterHarness::Place(h.player, {0, 100, 0});
    FighterHarness::Place(h.npc, {100, 200, 0});
    h.Step(1);  // the movement controller sees the player in the air
    ASSERT_FALSE(h.player->moveHandler->IsGrounded());
    h.player->UpdateFacingEnemy();
    EXPECT_TRUE(h.player->isFacingRight);
    // The opponent is 100 to the right and 100 higher, and equal legs give an angle of 45 degrees.
    EXPECT_NEAR(h.player->bodyTrans->rotation(), 45.0f, 1e-3f);

    // Facing left towards an opponent below-left: the front still points at it.
    FighterHarness::Place(h.npc, {-100, 0, 0});
    h.player->UpdateFacingEnemy();
    EXPECT_FALSE(h.player->isFacingRight);
    // The body is now mirrored, so its rotation alone does not tell where it points. The test
    // turns the local forward axis into world space instead. The opponent is 100 left and 100
    // below, which gives -0.7071 on both axes.
    const engine::Vector3 front = h.player->bodyTrans->TransformDirection({1, 0, 0});
    EXPECT_NEAR(front.x, -std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(front.y, -std::sqrt(0.5f), 1e-3f);

    // Takes away the lean but keeps the side: the body is level again and still faces left.
    h.player->StopFacingEnemy();
    EXPECT_FLOAT_EQ(h.player->bodyTrans->rotation(), 0.0f);
    EXPECT_FALSE(h.player->isFacingRight);

    // Grounded: upright even with the opponent high above.
    FighterHarness::Place(h.player, {0, FighterHarness::kGroundY, 0});
    FighterHarness::Place(h.npc, {100, 200, 0});
    h.Step(1);
    ASSERT_TRUE(h.player->moveHandler->IsGrounded());
    h.player->UpdateFacingEnemy();
    EXPECT_FLOAT_EQ(h.player->bodyTrans->rotation(), 0.0f);
    h.player->ForceFacingEnemy();
    // The forced version leans on the ground too. The bound is loose because the exact angle
    // depends on the ground height, and it need only be clearly different from upright.
    EXPECT_GT(h.player->bodyTrans->rotation(), 10.0f);
}

TEST(CoreFighterModel, GetHitDataFindsTheFirstRecordOrNone) {
    FighterHarness h;
    const HitData* first = h.player->GetHitData(HitDataIndexName::ATK_COMBO_1);
    ASSERT_NE(first, nullptr);
    // The fixture holds a second ATK_COMBO_1 (HARD); the first (NORMAL) wins.
    EXPECT_EQ(first->hitType, HitType::NORMAL);
    // The pointer leads into the asset's own list, so the fighter hands out the shared record and
    // not a copy.
    EXPECT_EQ(first, &h.player->levelPowerInfo->hitDataList[0]);
    EXPECT_EQ(h.player->GetHitData(HitDataIndexName::DASH_ATK), nullptr);
}

TEST(CoreFighterModel, AnimationEventsSelectTheHitRecord) {
    FighterHarness h;
    // The event carries a text, a whole number and a fraction. A text that is not empty is taken
    // as the record's name.
    h.player->OnAnimationEvent("SetHitDataIndex", {"ATK_COMBO_3", 0, 0.0f});
    EXPECT_EQ(h.player->currentHitDataIndex, HitDataIndexName::ATK_COMBO_3);
    // With an empty text the whole number selects the record instead, and 9 stands for
    // STRONG_ATK_MOVE.
    h.player->OnAnimationEvent("SetHitDataIndex", {"", 9, 0.0f});
    EXPECT_EQ(h.player->currentHitDataIndex, HitDataIndexName::STRONG_ATK_MOVE);
    engine::LogCapture log;
    h.player->OnAnimationEvent("SetHitDataIndex", {"NOT_A_RECORD", 0, 0.0f});
    // An unknown name leaves the earlier selection in place and is logged. It does not fall back
    // to the number 0 in the same event.
    EXPECT_EQ(h.player->currentHitDataIndex, HitDataIndexName::STRONG_ATK_MOVE);
    EXPECT_TRUE(log.Contains("NOT_A_RECORD"));
}

TEST(CoreFighterModel, SpawnOffsetsFollowTheMirroredBody) {
    FighterHarness h;
    // The facing must be updated before the offset is converted, because the conversion uses the
    // body's current mirroring and not the opponent's position.
    h.player->UpdateFacingEnemy();  // opponent on the right
    const engine::Vector3 p = h.player->transform().position();
    engine::Vector3 w = h.player->CalculatorSpawnPosition({40, 10, 0});
    EXPECT_NEAR(w.x, p.x + 40, 1e-3f);
    EXPECT_NEAR(w.y, p.y + 10, 1e-3f);
    FighterHarness::Place(h.npc, {p.x - 200, p.y, 0});
    h.player->UpdateFacingEnemy();
    w = h.player->CalculatorSpawnPosition({40, 10, 0});
    // The same offset of 40 forward and 10 up now lands 40 to the left: mirroring flips x and
    // leaves the height alone.
    EXPECT_NEAR(w.x, p.x - 40, 1e-3f);
    EXPECT_NEAR(w.y, p.y + 10, 1e-3f);
}

TEST(CoreFighterModel, DirectionsToTheOpponent) {
    FighterHarness h;
    FighterHarness::Place(h.player, {0, 0, 0});
    FighterHarness::Place(h.npc, {30, 40, 0});
    const engine::Vector3 d = h.player->GetOpDirection();
    // The opponent is 30 to the right and 40 up, a distance of 50, so the unit direction is 30/50
    // = 0.6 and 40/50 = 0.8.
    EXPECT_NEAR(d.x, 0.6f, 1e-5f);
    EXPECT_NEAR(d.y, 0.8f, 1e-5f);
    // The height is the plain difference of 40 and is not scaled to unit length like the
    // direction.
    EXPECT_FLOAT_EQ(h.player->GetOpHight(), 40.0f);
    EXPECT_FLOAT_EQ(h.npc->GetSkillDirection().x, -0.6f);
    h.Step(1);
    ASSERT_FALSE(h.player->moveHandler->IsGrounded());
    EXPECT_NEAR(h.player->GetAtkDirection().y, 0.8f, 1e-5f);  // airborne: at the opponent
    FighterHarness::Place(h.player, {0, FighterHarness::kGroundY, 0});
    h.Step(1);
    // The flag is set by hand against the opponent, who stands to the right. The result of -1
    // shows that a grounded attack follows the facing flag and ignores where the opponent is.
    h.player->isFacingRight = false;
    const engine::Vector3 a = h.player->GetAtkDirection();  // grounded: straight ahead
    EXPECT_FLOAT_EQ(a.x, -1.0f);
    EXPECT_FLOAT_EQ(a.y, 0.0f);
}

}  // namespace
}  // namespace auraduel::testing
