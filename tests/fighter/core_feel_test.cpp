// How blows feel and how close bodies come: the hit stop of a landed melee blow (both fighters,
// longer for heavier blows, presses kept, none for a blocked blow), the flash of the struck
// fighter (training blows too), the shake of hard blows, and overlapping bodies eased apart.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/physics2d/box_collider_2d.h"
#include "fighter/body_spacing.h"
#include "fighter/core_test_states.h"
#include "fighter/fighter_harness.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fx/hit_flash.h"

namespace auraduel::testing {
namespace {

constexpr double kStep = FighterHarness::kStep;

// The player lands blows on the computer, whose reactions are recording states.
struct Blow {
    FighterHarness h;
    RecordingState* combo0;
    RecordingState* victimHit;
    RecordingState* victimHard;
    RecordingState* victimBlock;
    // The order matters: the recording states are installed before ChangeState, so the player
    // enters the recorder and its count of frames can show whether the attacker's state ran. A
    // test that wants other feel settings must change them after construction, because the
    // constructor sets the whole BattleFeel.
    explicit Blow(GameMode mode = GameMode::VERSUS) : h(Make(mode)) {
        h.host.feel = BattleFeel{};  // the game's feel: the hit stop on
        combo0 = Install(h.player, StateID::ATTACK_COMBO_0_STATE);
        victimHit = Install(h.npc, StateID::HIT_NORMAL_STATE);
        victimHard = Install(h.npc, StateID::HIT_HARD_STATE);
        victimBlock = Install(h.npc, StateID::BLOCK_STATE);
        h.player->ChangeState(StateID::ATTACK_COMBO_0_STATE);
        h.player->SetHitDataIndex(HitDataIndexName::ATK_COMBO_1);
    }
    // Static because it runs in the initializer list, before the harness member exists.
    static FighterHarness::Options Make(GameMode mode) {
        FighterHarness::Options o;
        o.gameMode = mode;
        return o;
    }
    // Lands the player's blow of that record and returns the frames the stop lasts.
    int Land(HitDataIndexName record) {
        h.player->SetHitDataIndex(record);
        h.player->HitOpponent(h.npc->Position());
        int frames = 0;
        // The limit of 100 frames keeps a stop that never ends from hanging the test. The result
        // is then far above the expected lengths and fails the comparison.
        while (h.player->InHitStop() && frames < 100) {
            h.Step();
            ++frames;
        }
        return frames;
    }
};

TEST(CoreFeel, ALandedBlowStopsBothFightersLongerTheHeavierItIs) {
    // The fixture's records, by damage multiplier; the stop is 0.05 s + 0.025 s per step, at
    // most 0.2 s.
    struct Case {
        HitDataIndexName record;
        double seconds;
    };
    // Worked through: ATK_COMBO_2 multiplies damage by 3, so 0.05 + 3 * 0.025 = 0.125 s. COUNTER
    // multiplies by 6 and gives 0.05 + 6 * 0.025 = 0.2 s, which just reaches the limit.
    const Case cases[] = {
        {HitDataIndexName::ATK_COMBO_1, 0.075},  // DAMAGE_BASE
        {HitDataIndexName::ATK_COMBO_2, 0.125},  // DAMAGE_X_3
        {HitDataIndexName::ATK_COMBO_4, 0.15},   // DAMAGE_X_4
        {HitDataIndexName::COUNTER, 0.2},        // DAMAGE_X_6, held at the most
    };
    // Holds the frame count of the previous row, so the rows must stay ordered from light to
    // heavy.
    int shorter = 0;
    for (const Case& c : cases) {
        Blow b;
        const int excuses = b.combo0->excuses;
        const int frames = b.Land(c.record);
        // Dividing seconds by the step gives frames. The quotient need not be whole, so one frame
        // of difference is allowed.
        EXPECT_NEAR(frames, c.seconds / kStep, 1.0) << static_cast<int>(c.record);
        EXPECT_GT(frames, shorter);
        shorter = frames;
        // The count was taken before the blow, so an equal value now means that the attack state
        // did not run in any frame of the stop.
        EXPECT_EQ(b.combo0->excuses, excuses) << "the attacker's step waited";
        EXPECT_FALSE(b.h.npc->InHitStop()) << "the victim's stop ends with the attacker's";
        b.h.Step();
        EXPECT_EQ(b.combo0->excuses, excuses + 1) << "and then runs again";
    }
}

TEST(CoreFeel, TheStruckFighterFlashesAndShudders_AlsoInTraining) {
    // Each mode gets its own fighters, so no damage, flash or stop carries over from the first
    // pass to the second.
    for (GameMode mode : {GameMode::VERSUS, GameMode::TRANING}) {
        Blow b(mode);
        const int hp = b.h.npc->HP();
        ASSERT_NE(b.h.npc->hitFlash, nullptr);
        b.h.player->HitOpponent(b.h.npc->Position());
        EXPECT_TRUE(b.h.npc->hitFlash->flashing());
        EXPECT_FALSE(b.h.player->hitFlash->flashing()) << "the attacker does not flash";
        EXPECT_TRUE(b.h.npc->InHitStop()) << "a training blow lands like any other";
        // The body shudders side to side while the stop lasts, and is back at rest after.
        const engine::Vector3 rest = b.h.npc->bodyTrans->localPosition();
        b.h.Step();
        const float first = b.h.npc->bodyTrans->localPosition().x - rest.x;
        b.h.Step();
        const float second = b.h.npc->bodyTrans->localPosition().x - rest.x;
        EXPECT_NE(first, 0.0f);
        // A negative product means that the two offsets have opposite signs, whichever side the
        // shudder begins on.
        EXPECT_LT(first * second, 0.0f) << "it swings to the other side";
        while (b.h.npc->InHitStop()) b.h.Step();
        EXPECT_EQ(b.h.npc->bodyTrans->localPosition(), rest);
        // One line covers both modes: HP must have dropped in VERSUS and must not have dropped in
        // TRANING, although the flash and the stop were the same.
        EXPECT_EQ(static_cast<int>(b.h.npc->HP()) < hp, mode == GameMode::VERSUS);
    }
}

TEST(CoreFeel, ABlockedBlowNeitherStopsNorFlashes) {
    Blow b;
    // BLOCK_STATE holds a recording state here, so being in that state is enough for the blow to
    // count as blocked.
    b.h.npc->ChangeState(StateID::BLOCK_STATE);
    b.h.player->HitOpponent(b.h.npc->Position());
    EXPECT_FALSE(b.h.player->InHitStop());
    EXPECT_FALSE(b.h.npc->InHitStop());
    EXPECT_FALSE(b.h.npc->hitFlash->flashing());
    EXPECT_EQ(b.h.npc->blowsTaken(), 0);
}

TEST(CoreFeel, TheKnockOutBlowHangsLongest_AndOffMeansNoStop) {
    {
        Blow b;
        // With 1 HP left even the lightest record used here knocks the fighter out.
        b.h.npc->SetHP(1);
        // By its weight this blow would stop the fighters for 0.075 s. Expecting hitStopMax shows
        // that a knock-out overrides the damage multiplier.
        EXPECT_NEAR(b.Land(HitDataIndexName::ATK_COMBO_1), b.h.host.feel.hitStopMax / kStep, 1.0);
    }
    {
        Blow b;
        b.h.host.feel.hitStop = false;
        // The same record stops the fighters for 0.15 s when the setting is on, so 0 is due to the
        // switch and not to a light blow.
        EXPECT_EQ(b.Land(HitDataIndexName::ATK_COMBO_4), 0);
        EXPECT_TRUE(b.h.npc->hitFlash->flashing()) << "the flash stays";
    }
}

TEST(CoreFeel, APressDuringTheStopCountsOnTheFirstFrameAfterIt) {
    Blow b;
    // Lets the recording state look at the player's input on the frames in which it runs and count
    // the attack presses it sees.
    b.combo0->watchInput = static_cast<PlayerControl*>(b.h.player);
    b.h.player->HitOpponent(b.h.npc->Position());
    ASSERT_TRUE(b.h.player->InHitStop());
    b.h.pad->Tap("ATK");  // pressed and released within the stop
    b.h.Step();
    while (b.h.player->InHitStop()) b.h.Step();
    // The state did not run during the stop, so it cannot have seen the press yet. The press has
    // to be kept until the next frame that does run.
    EXPECT_EQ(b.combo0->attackPressesSeen, 0);
    b.h.Step();
    EXPECT_EQ(b.combo0->attackPressesSeen, 1);
    b.h.Step();
    EXPECT_EQ(b.combo0->attackPressesSeen, 1) << "and only once";
}

TEST(CoreFeel, HardBlowsShakeTheCameraHarder) {
    Blow b;
    // The record is built by hand and passed straight to OnGetHit, so the hit type is what changes
    // from one blow to the next and the asset plays no part.
    HitData hit;
    hit.hitAnimation = HitAnimation::HIT_BACK;
    for (HitType type : {HitType::NORMAL, HitType::HARD, HitType::BROKEN}) {
        hit.hitType = type;
        b.h.npc->OnGetHit(&hit, {}, {1, 0, 0});
    }
    // Three blows make three shakes: one short for NORMAL, and two of the stronger kind for HARD
    // and BROKEN.
    EXPECT_EQ(b.h.host.shakeShort, 1);
    EXPECT_EQ(b.h.host.shakeNormal, 2);
}

// --- Bodies kept apart -------------------------------------------------------------------------

float HalfWidth(const BaseCharacter& f) {
    return f.moveHandler->bodyBoxCollider->size.x * 0.5f;
}

// The bodies start 10 apart in x and 30 apart in height. They are 90 high, so they overlap in both
// directions and have to part.
TEST(BodySpacing, OverlappingBodiesPartSideBySideAtTheirSpeed) {
    FighterHarness::Options o;
    o.p1Spawn = {0, 0, 0};
    o.p2Spawn = {10, 30, 0};
    FighterHarness h(o);
    const float apart = HalfWidth(*h.player) + HalfWidth(*h.npc);
    const float speed = 420.0f, dt = static_cast<float>(kStep);
    // The return value adds up the way of both fighters, hence the factor 2 below. With a dt of
    // 1/60 s, 420 units per second would be 7 units each and 14 in total.
    float moved = KeepBodiesApart(*h.player, *h.npc, speed, dt);
    // Each moves at most its step, the player left, the computer right, heights kept.
    EXPECT_NEAR(moved, 2 * speed * dt, 1e-3f);
    EXPECT_NEAR(h.player->Position().x, -speed * dt, 1e-3f);
    EXPECT_NEAR(h.npc->Position().x, 10 + speed * dt, 1e-3f);
    EXPECT_EQ(h.npc->Position().y, 30.0f);
    for (int i = 0; i < 10; ++i) KeepBodiesApart(*h.player, *h.npc, speed, dt);
    // The last step is shortened to what is still needed, so the bodies end at the exact distance
    // and do not overshoot it.
    EXPECT_NEAR(h.npc->Position().x - h.player->Position().x, apart, 1e-3f);
    EXPECT_EQ(KeepBodiesApart(*h.player, *h.npc, speed, dt), 0.0f) << "side by side: done";
    // The push changes positions and leaves the velocity alone, so it cannot be mistaken for
    // walking or flying.
    EXPECT_EQ(h.player->moveHandler->velocity, engine::Vector2{}) << "not their own movement";
}

// With equal x neither fighter is on the left, so a fixed rule is needed: the player goes left.
// The wall blocks that way here, and the computer has to cover the whole distance alone.
TEST(BodySpacing, AWallLeavesTheWayToTheOther_AndTheSameXPartsLeftFirst) {
    FighterHarness::Options o;
    const float wallSide = FighterHarness::kLeft + 20.0f;  // the player's body touches the wall
    o.p1Spawn = {wallSide, 0, 0};
    o.p2Spawn = {wallSide, 0, 0};
    FighterHarness h(o);
    const float apart = HalfWidth(*h.player) + HalfWidth(*h.npc);
    // More calls than in the test above, because one fighter now makes the way that two shared
    // there.
    for (int i = 0; i < 30; ++i)
        KeepBodiesApart(*h.player, *h.npc, 420.0f, static_cast<float>(kStep));
    EXPECT_EQ(h.player->Position().x, wallSide);
    EXPECT_NEAR(h.npc->Position().x, wallSide + apart, 1e-3f);
}

TEST(BodySpacing, NothingMovesWhileDashingPausedInAStopOrApartInHeight) {
    struct Case {
        const char* name;
        std::function<void(FighterHarness&)> set;
    };
    // The dash rows set currentState directly, so no entry code of the state runs and the state
    // itself is the only change. One dashes the computer and the other the player: a dash by
    // either is enough to hold both in place.
    const Case cases[] = {
        {"dash",
         [](FighterHarness& h) { h.npc->currentState = h.npc->GetState(StateID::DASH_STATE); }},
        {"dash_attack",
         [](FighterHarness& h) {
             h.player->currentState = h.player->GetState(StateID::DASH_ATTACK_STATE);
         }},
        {"paused", [](FighterHarness& h) { h.context.pause.SetScreenPause(true); }},
        {"hit_stop", [](FighterHarness& h) { h.npc->StartHitStop(0.1f, true); }},
        {"heights",
         [](FighterHarness& h) {
             h.npc->transform().SetPosition({5, 95, 0});  // bodies 90 high: they do not meet
         }},
    };
    for (const Case& c : cases) {
        FighterHarness::Options o;
        // At 5 apart the bodies overlap deeply, so without the row's condition they would be
        // pushed and the zero below would fail.
        o.p1Spawn = {0, 0, 0};
        o.p2Spawn = {5, 0, 0};
        FighterHarness h(o);
        c.set(h);
        // Positions are read after set has run, because the height row moves the computer itself.
        const engine::Vector3 a = h.player->Position(), b = h.npc->Position();
        EXPECT_EQ(KeepBodiesApart(*h.player, *h.npc, 420.0f, static_cast<float>(kStep)), 0.0f)
            << c.name;
        EXPECT_EQ(h.player->Position(), a) << c.name;
        EXPECT_EQ(h.npc->Position(), b) << c.name;
    }
}

}  // namespace
}  // namespace auraduel::testing
