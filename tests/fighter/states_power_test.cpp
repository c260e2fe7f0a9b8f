// Power-up and transformation: the numbers, the outline, the asset swap, the frozen opponent and
// how each ends.
#include <gtest/gtest.h>

#include "battle/camera_control.h"
#include "battle/hub.h"
#include "battle/input_gui_handle.h"
#include "fighter/move_state.h"
#include "fighter/states_battle.h"
#include "fighter/states_hit.h"
#include "fighter/states_power.h"

namespace auraduel::testing {
namespace {

TEST(StatesPower, PowerUpAtFullKiMovesOneLevelUpKeepingTheDamageTaken) {
    StatesBattle b;
    // HP is lowered first to show that the loss is carried over as an amount, not as a share: 3000
    // - 300 = 2700, where keeping the ratio would give 2550.
    b.h.player->SetHP(1700);  // 300 of 2000 lost
    b.h.player->SetKI(100.0f);
    b.h.pad->Hold("CHARGE");
    b.Step();
    ASSERT_EQ(b.h.player->currentStateID(), StateID::POWER_UP_STATE);
    // Level 3 of the fixture table: 3000 HP, 120 KI, damage 37.5, faster.
    EXPECT_EQ(static_cast<int>(b.h.player->maxHP), 3000);
    EXPECT_EQ(StatesBattle::Hp(b.h.player), 2700);
    EXPECT_FLOAT_EQ(static_cast<float>(b.h.player->maxKI), 120.0f);
    EXPECT_FLOAT_EQ(StatesBattle::Ki(b.h.player), 60.0f) << "half the new maximum";
    EXPECT_FLOAT_EQ(static_cast<float>(b.h.player->damage_base), 37.5f);
    // The flag and the entry check both refuse a second power-up, so the fighter rises one level
    // only.
    EXPECT_FALSE(b.h.player->canPowerUp);
    EXPECT_FALSE(b.h.player->CanEnterState(StateID::POWER_UP_STATE));
    const auto outline = StatesBattle::ShownOutlineCopies(b.h.player);
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0]->sharedMaterial()->color(), b.h.player->levelPowerInfo->outlineColor);
    EXPECT_EQ(b.h.p1Hub->shownHp(), 2700);
    EXPECT_EQ(b.h.p1Hub->shownMaxHp(), 3000);
    EXPECT_TRUE(StatesBattle::SoundPlaying(b.h.player, SoundIndex::TRANSFORM));
    // The power-up does not pause the battle.
    EXPECT_FALSE(b.h.npc->_isPause);
    // The move state flies at the speed it read at its last load.
    auto* move = dynamic_cast<PlayerMoveState*>(b.h.player->GetState(StateID::MOVE_STATE));
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->moveSpeed.x, 300.0f);
    // 0.81 s; the charge button still held leads back into charging.
    b.Step(36);
    EXPECT_EQ(b.h.player->currentStateID(), StateID::POWER_UP_STATE);
    b.Step();
    EXPECT_EQ(b.h.player->currentStateID(), StateID::CHARGE_KI_STATE);
}

TEST(StatesPower, PowerUpEndsInIdleWhenTheButtonIsReleased) {
    StatesBattle b;
    b.h.player->SetKI(100.0f);
    // With full KI a tap starts the power-up as well, and it runs its whole length. The button's
    // state at the end only decides what follows: idle here, charging when it is held.
    b.h.pad->Tap("CHARGE");
    b.Step();
    ASSERT_EQ(b.h.player->currentStateID(), StateID::POWER_UP_STATE);
    b.Step(37);
    EXPECT_EQ(b.h.player->currentStateID(), StateID::IDLE_STATE);
}

TEST(StatesPower, TransformSwapsTheFormAndFreezesTheOpponent) {
    auto o = StatesBattle::Defaults();
    // The form is unlocked in the save data before the fighters exist, because canTransform is
    // already settled once the battle has been built.
    o.beforeFighters = [](FighterHarness&) {
        DataManager::I()->saveData.unlockCharacter = {kSuperFormId};
    };
    StatesBattle b(o);
    ASSERT_TRUE(b.h.player->canTransform) << "form 7 is unlocked";
    // The old form asks for 60 KI, so 80 leaves 20.
    b.h.player->SetKI(80.0f);
    StatesBattle::Strike(b.h.player, HitDataIndexName::ATK_COMBO_1);  // the opponent reels
    auto* npcHit = dynamic_cast<NPCHitNormalState*>(b.h.npc->currentState);
    ASSERT_NE(npcHit, nullptr);
    // One frame lets the opponent's stun clock run before its value is noted, giving a reference
    // for the freeze and for the later restart.
    b.Step();
    const float npcClock = npcHit->_runStateTime;

    b.h.pad->Tap("TRANSFORM_POWER");
    b.Step();
    ASSERT_EQ(b.h.player->currentStateID(), StateID::TRANSFORM_STATE);
    // The old form's cost; KI keeps its value otherwise.
    EXPECT_FLOAT_EQ(StatesBattle::Ki(b.h.player), 20.0f);
    // The new form: asset, animator, avatar, sounds and the numbers of its power level 4.
    EXPECT_EQ(b.h.player->levelPowerInfo->fighterName, "StatesHeroSuper");
    ASSERT_TRUE(b.h.player->animator->runtimeAnimatorController());
    EXPECT_EQ(b.h.player->animator->runtimeAnimatorController()->name(), "states_anim_super");
    EXPECT_EQ(b.h.p1Hub->avatar(), "states_super_7");
    ASSERT_NE(b.h.player->audioHandle->FindSound(SoundIndex::TRANSFORM), nullptr);
    EXPECT_EQ(b.h.player->audioHandle->FindSound(SoundIndex::TRANSFORM)->soundData.clip,
              "Sounds/states_transform")
        << "the new form's sounds";
    EXPECT_EQ(static_cast<int>(b.h.player->maxHP), 4000);
    // The player had lost nothing before the change, so it starts the new form with full HP.
    EXPECT_EQ(StatesBattle::Hp(b.h.player), 4000);
    EXPECT_FLOAT_EQ(static_cast<float>(b.h.player->damage_base), 50.0f);
    EXPECT_TRUE(b.h.player->canPowerUp);
    EXPECT_FALSE(b.h.player->canTransform) << "the new form transforms no further";
    EXPECT_FALSE(b.h.host.transformEnabled);
    EXPECT_TRUE(StatesBattle::Playing(b.h.player, AnimationIndex::TRANSFORM_PREPARE));
    EXPECT_EQ(b.h.host.showTarget, 1);
    EXPECT_TRUE(b.h.npc->_isPause);

    // The new form's timings: the animation after 0.5 s, the end after 1.5 s.
    b.Step(23);
    EXPECT_TRUE(StatesBattle::Playing(b.h.player, AnimationIndex::TRANSFORM_PREPARE));
    b.Step();
    EXPECT_TRUE(StatesBattle::Playing(b.h.player, AnimationIndex::TRANSFORM));
    EXPECT_FLOAT_EQ(npcHit->_runStateTime, npcClock) << "the opponent's clock stands still";
    // The 0.5 s stun would have run out by now if the pause did not hold it.
    EXPECT_EQ(b.h.npc->currentStateID(), StateID::HIT_NORMAL_STATE);
    // This makes 67 frames, 1.489 s; the next one passes 1.5 s, ends the state and releases the
    // opponent.
    b.Step(43);
    EXPECT_EQ(b.h.player->currentStateID(), StateID::TRANSFORM_STATE);
    b.Step();
    EXPECT_EQ(b.h.player->currentStateID(), StateID::IDLE_STATE);
    EXPECT_FALSE(b.h.npc->_isPause);
    EXPECT_GE(b.h.host.showAll, 1);
    b.Step();
    // The clock moves on from where it stopped, so the opponent still serves the rest of its stun.
    EXPECT_GT(npcHit->_runStateTime, npcClock);
}

TEST(StatesPower, ComputerTransformNeedsItsFlagAndTheKi) {
    // The two modes differ in the computer's canTransform flag: set in a versus battle, clear in
    // challenges. With the flag clear even enough KI does not help, and with it set 59 KI is one
    // too few.
    for (GameMode mode : {GameMode::VERSUS, GameMode::CHALLENGES}) {
        auto o = StatesBattle::Defaults();
        o.gameMode = mode;
        StatesBattle b(o);
        const bool mayTransform = mode == GameMode::VERSUS;
        EXPECT_EQ(b.h.npc->canTransform, mayTransform);
        b.h.npc->SetKI(59.0f);
        EXPECT_FALSE(b.h.npc->CanEnterState(StateID::TRANSFORM_STATE));
        b.h.npc->SetKI(60.0f);
        EXPECT_EQ(b.h.npc->CanEnterState(StateID::TRANSFORM_STATE), mayTransform);
        // The player's twin asks only for the KI.
        b.h.player->SetKI(60.0f);
        // The answer is the same in both modes, unlike the computer's.
        EXPECT_TRUE(b.h.player->CanEnterState(StateID::TRANSFORM_STATE));
    }
}

TEST(StatesPower, TransformIntoAMissingFormChangesNothing) {
    StatesBattle b;
    // The warrior table is emptied after the fighters are built, so the player has its form but
    // the lookup of the next one finds nothing.
    ConfigDataManager::configWarrior = std::make_shared<ConfigWarrior>();
    // Called directly, without the state or its KI check. It reports the failure by returning
    // false, and the asset and the maximum HP have to stay those of the old form.
    EXPECT_FALSE(TransformPower(*b.h.player));
    EXPECT_EQ(b.h.player->levelPowerInfo->fighterName, "StatesHero");
    EXPECT_EQ(static_cast<int>(b.h.player->maxHP), 2000);
}

}  // namespace
}  // namespace auraduel::testing
