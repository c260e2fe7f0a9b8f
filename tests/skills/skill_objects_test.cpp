// The skill objects on their own, spawned from the pool onto the fighter harness: the clash
// rules and the durability trade, the blasts' flight and hits, the balls and flying specials,
// pooled handles, and no strike once the battle is decided.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics2d/box_collider_2d.h"
#include "fighter/character_info.h"
#include "fighter/hitbox_area.h"
#include "fighter/state_id.h"
#include "skill_rig.h"
#include "skills/energy_ball.h"
#include "skills/ki_blast.h"

namespace auraduel::testing {
namespace {

// --- Clash rules ------------------------------------------------------------------------------

struct ClashCase {
    const char* name;
    const char* a;  // spawned at x 0, aimed at +x
    bool aIsPlayers;
    const char* b;  // spawned just ahead, aimed back at -x
    bool bIsPlayers;
    int aHp;  // after one frame; <= 0: spent and back in the pool
    int bHp;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name when a test fails,
// where it would otherwise dump the struct's raw bytes.
void PrintTo(const ClashCase& c, std::ostream* os) {
    *os << c.name;
}

class ClashTest : public ::testing::TestWithParam<ClashCase> {};

// In a trade each side loses the durability the other brought: 3 against 5 leaves 0 and 2, beam 40
// against orb 20 leaves 20 and 0. Where the rules allow no trade, both keep their full value.
TEST_P(ClashTest, OneFrameOfContactTradesByTheTable) {
    const ClashCase& c = GetParam();
    SkillRig rig;
    // The cast gives both arms of the conditional one common type, BaseCharacter*.
    BaseCharacter* ownerA = c.aIsPlayers ? static_cast<BaseCharacter*>(rig.h.player) : rig.h.npc;
    BaseCharacter* ownerB = c.bIsPlayers ? static_cast<BaseCharacter*>(rig.h.player) : rig.h.npc;
    BaseSkill* a = rig.Spawn(c.a, ownerA, {0, kSky, 0}, {1, 0, 0});
    BaseSkill* b = rig.Spawn(c.b, ownerB, {8, kSky, 0}, {-1, 0, 0});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Taken before the step, since a spent skill's instance goes back to the pool but its pointer
    // stays readable. Only the handle tells whether this spawn is still out.
    const SkillHandle ha(a), hb(b);
    rig.h.Step();
    // Spent: back in the pool, or (a ball) swelling into its end.
    EXPECT_EQ(c.aHp > 0, ha && !a->endSkill) << c.name;
    EXPECT_EQ(c.bHp > 0, hb && !b->endSkill) << c.name;
    // Durability is compared for survivors only; for a spent skill the table's 0 just means that
    // it ended.
    if (c.aHp > 0) {
        EXPECT_EQ(a->hp, c.aHp) << c.name;
    }
    if (c.bHp > 0) {
        EXPECT_EQ(b->hp, c.bHp) << c.name;
    }
}

// Durabilities: shot 3, shot_strong 5, big_shot 10, orb 20 (at half size), beam 40.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ClashTest,
    ::testing::Values(ClashCase{"enemy blasts of equal durability both end", "Skills/shot", true,
                                "Skills/shot", false, 0, 0},
                      ClashCase{"the weaker blast ends, the stronger keeps the rest", "Skills/shot",
                                true, "Skills/shot_strong", false, 0, 2},
                      ClashCase{"blasts of one side pass each other", "Skills/shot", true,
                                "Skills/shot", true, 3, 3},
                      ClashCase{"a ball takes an enemy blast", "Skills/shot", true, "Skills/orb",
                                false, 0, 17},
                      ClashCase{"a ball leaves its own side's blast alone", "Skills/shot", true,
                                "Skills/orb", true, 3, 20},
                      ClashCase{"a ball and a beam of one fighter trade", "Skills/beam", true,
                                "Skills/orb", true, 20, 0},
                      ClashCase{"a beam takes a blast of its own side", "Skills/beam", true,
                                "Skills/shot", true, 37, 0},
                      ClashCase{"a big blast takes an enemy blast", "Skills/big_shot", true,
                                "Skills/shot", false, 7, 0},
                      ClashCase{"a big blast leaves its own side's blast alone", "Skills/big_shot",
                                true, "Skills/shot", true, 10, 3}),
    [](const ::testing::TestParamInfo<ClashCase>& info) {
        std::string n;
        // GoogleTest allows only letters, digits and underscores in a test name, so "side's blast"
        // becomes "side_s_blast". Names that differ only in punctuation would collide, and the
        // suite needs them unique.
        for (const char* p = info.param.name; *p; ++p) n += std::isalnum(*p) ? *p : '_';
        return n;
    });

TEST(Durability, ATradeNeverPaysNegativeDamageAndAnEndRunsOnce) {
    SkillRig rig;
    auto* shot = rig.Spawn<KiBlast>("Skills/shot", rig.h.player, {0, kSky, 0});
    ASSERT_NE(shot, nullptr);
    // TakeDame answers with the durability held when the loss arrived, not with what is left: 3
    // here, 3 again for the fatal 5, and 0 once spent.
    EXPECT_EQ(shot->TakeDame(-7), 3);  // a negative loss heals nothing
    EXPECT_EQ(shot->hp, 3);
    EXPECT_EQ(shot->TakeDame(5), 3);
    EXPECT_TRUE(shot->endSkill);
    // Holds the number of instances still out, not a tally of despawns. It is already 0 here,
    // because a blast returns to the pool within the fatal TakeDame.
    const int despawnsBefore = rig.Out("Skills/shot");
    EXPECT_EQ(shot->TakeDame(5), 0);  // spent: it answers nothing and ends no second time
    shot->GetDestroy();
    EXPECT_EQ(rig.Out("Skills/shot"), despawnsBefore);
    EXPECT_EQ(rig.Out("Skills/shot"), 0);
}

// --- Blasts ---------------------------------------------------------------------------------

TEST(KiBlastFlight, AcceleratesAlongItsAxisAndEndsAfterItsLifetimeWithoutAnEffect) {
    SkillRig rig;
    const engine::Vector3 start{0, kSky, 0};
    auto* shot = rig.Spawn<KiBlast>("Skills/shot", rig.h.player, start, {0, 1, 0});
    ASSERT_NE(shot, nullptr);
    const SkillHandle handle(shot);
    // The starting spin may be anything from 0 to 90 degrees, so the later check compares the
    // angle gained, 60 degrees in one second, and not the angle itself.
    const float spin0 = shot->currentRotate;
    EXPECT_GE(spin0, 0.0f);
    EXPECT_LE(spin0, 90.0f);
    // 45 frames of 1/45 s make one second. Adding the speed gain before each move sums to 500 + 10
    // * (1 + ... + 45) / 45^2 = 505.11, slightly more than the formula's 505.
    rig.h.Step(45);
    // 500 t + 5 t^2 after one second, the speed gained before each frame's move.
    EXPECT_NEAR(shot->transform().position().y - start.y, 505.1f, 0.5f);
    EXPECT_NEAR(shot->currentRotate - spin0, 60.0f, 0.1f);
    // With the 45 frames already run, the limit allows 245 frames or about 5.4 s, enough for a
    // lifetime of 5 s.
    rig.StepUntil([&] { return !handle; }, 200);
    EXPECT_FALSE(handle);
    // Read after the handle has gone: the pool keeps the parked instance, and its clock still
    // shows when the flight ended.
    EXPECT_NEAR(shot->runTime, 5.0f, 2 * kSkillDt);
    EXPECT_EQ(rig.Out("Effects/spark"), 0);  // it touched nothing
}

TEST(KiBlastFlight, StrikesTheOpponentWithItsRecordAndShowsTheEffectWhereItEnds) {
    SkillRig rig;
    const int hp = rig.h.npc->HP();
    auto* shot = rig.Spawn<KiBlast>("Skills/shot", rig.h.player, rig.PlayerHand());
    const SkillHandle handle(shot);
    const int frames = rig.StepUntil([&] { return !handle; }, 60);
    // 138 / 500 is 0.276 s, between 12 and 13 frames; the bound of 20 leaves slack but still fails
    // a shot that is clearly too slow.
    EXPECT_LT(frames, 20);  // 138 units at 500 per second
    EXPECT_EQ(rig.h.npc->HP(), hp - SkillDamage(rig.h.npc, HitDamageType::DAMAGE_BASE));
    EXPECT_EQ(rig.h.npc->currentStateID(), StateID::HIT_NORMAL_STATE);
    const engine::GameObject* spark = rig.FindOut("spark");
    ASSERT_NE(spark, nullptr);
    // The effect belongs near the side the shot came from, 22 units left of the opponent's centre.
    // The shot moves about 11 units a frame, so the tolerance of 15 covers a contact noticed one
    // frame late.
    EXPECT_NEAR(spark->transform().position().x, rig.h.npc->Position().x - 22.0f, 15.0f);
}

TEST(KiBlastFlight, ABlastThatBrushedABallFliesOnAndShowsItsEffectWhereItEnds) {
    SkillRig rig;
    // Spawned inactive, so the ball waits in the shot's path. Both belong to the player, so the
    // contact costs neither any durability, yet it still sets the shot's m_IsCollider.
    BaseSkill* orb = rig.Spawn("Skills/orb", rig.h.player, {12, kSky, 0}, {0, 1, 0}, false);
    auto* shot = rig.Spawn<KiBlast>("Skills/shot", rig.h.player, {0, kSky, 0});
    ASSERT_NE(orb, nullptr);
    const SkillHandle handle(shot);
    rig.h.Step();
    EXPECT_TRUE(handle);
    EXPECT_TRUE(shot->m_IsCollider);
    EXPECT_EQ(orb->hp, 20);
    // The default limit of 450 frames is 10 s, twice the shot's lifetime. A full flight covers 500
    // * 5 + 5 * 25 = 2625 units, so an effect beyond x 2000 cannot come from the brush near x 12.
    rig.StepUntil([&] { return !handle; });
    const engine::GameObject* spark = rig.FindOut("spark");
    ASSERT_NE(spark, nullptr);  // where the shot ended, up in the sky
    EXPECT_GT(spark->transform().position().x, 2000.0f);
}

TEST(SpecialBlasts, AWaitingShotAimsWhereTheOpponentIsAtItsRelease) {
    SkillRig rig;
    auto* shot = rig.Spawn<KiBlastSpecial>("Skills/volley_shot", rig.h.player, {0, kSky, 0},
                                           {1, 0, 0}, false);
    ASSERT_NE(shot, nullptr);
    const engine::Vector3 at = shot->transform().position();
    rig.h.Step(10);
    EXPECT_EQ(shot->transform().position(), at);  // waits
    EXPECT_EQ(shot->runTime, 0.0f);
    // The opponent moves after the spawn, from below the shot to above it, so an aim fixed at
    // spawn time would point down and fail. The aim is read with no step after the release, so
    // OnActiveSkill itself must set it.
    FighterHarness::Place(rig.h.npc, {400, 250, 0});
    shot->OnActiveSkill(true);
    const engine::Vector3 want = (rig.h.npc->Position() - at).normalized();
    const engine::Vector3 axis = BaseSkill::RightAxis(shot->transform());
    EXPECT_NEAR(axis.x, want.x, 1e-4f);
    EXPECT_NEAR(axis.y, want.y, 1e-4f);
}

TEST(SpecialBlasts, AGhostReleasedEitherWayFliesAFifthOfASecondLaterAtTheOpponent) {
    SkillRig rig;
    auto* ghost = rig.Spawn<KiGhostSpecial>("Skills/ghost_shot", rig.h.player, {0, kSky, 0},
                                            {1, 0, 0}, false);
    ASSERT_NE(ghost, nullptr);
    ASSERT_NE(ghost->anim, nullptr);
    // False still starts the release: the active animation plays at once, and the ghost counts as
    // activated only when its delay has run out.
    ghost->OnActiveSkill(false);
    EXPECT_TRUE(ghost->anim->IsInState(ghost->ACTIVE_ANIM));
    const engine::Vector3 at = ghost->transform().position();
    int frames = rig.StepUntil([&] { return ghost->IsActivedSkill(); }, 30);
    // 0.2 s * 45 frames per second is exactly 9 frames. The ghost has not moved by then; its first
    // move comes in the step after.
    EXPECT_EQ(frames, 9);  // the first frame whose clock reaches 0.2 s
    EXPECT_EQ(ghost->transform().position(), at);
    rig.h.Step();
    const engine::Vector3 moved = ghost->transform().position() - at;
    const engine::Vector3 towards = (rig.h.npc->Position() - at).normalized();
    // Makes sure there is a real movement before its direction is compared; normalising a zero
    // vector would say nothing.
    EXPECT_GT(moved.magnitude(), 1.0f);
    EXPECT_NEAR(moved.normalized().x, towards.x, 1e-3f);
    EXPECT_NEAR(moved.normalized().y, towards.y, 1e-3f);
}

TEST(SpecialBlasts, AGhostOfALeftFacingOwnerIsMirroredAndStillFliesAtTheOpponent) {
    SkillRig rig;
    // The computer faces left (the player is on its left).
    auto* ghost =
        rig.Spawn<KiGhostSpecial>("Skills/ghost_shot", rig.h.npc, {0, kSky, 0}, {1, 0, 0}, true);
    ASSERT_NE(ghost, nullptr);
    EXPECT_LT(ghost->transform().localScale().x, 0.0f);
    const engine::Vector3 towards = (rig.h.player->Position() - ghost->transform().position());
    // Flight follows moveDirection and not the right axis, which for a mirrored ghost points the
    // opposite way.
    EXPECT_NEAR(ghost->moveDirection.x, towards.normalized().x, 1e-4f);
    // Turned away from the opponent, so that the mirrored picture faces it.
    EXPECT_GT(BaseSkill::RightAxis(ghost->transform()).x, 0.0f);
}

TEST(SpecialBlasts, ASpreadShotAimsWithinItsSpreadOfTheOpponent) {
    SkillRig rig;
    // A fixed seed gives the same 20 aims on every run, so a failure can be repeated.
    engine::Random::Global().Seed(7);
    for (int i = 0; i < 20; ++i) {
        const engine::Vector3 from{0, kSky, 0};
        auto* shot = rig.Spawn<KiBlastKorrin>("Skills/spread_shot", rig.h.player, from);
        ASSERT_NE(shot, nullptr);
        const engine::Vector3 axis = BaseSkill::RightAxis(shot->transform());
        const engine::Vector3 op = rig.h.npc->Position();
        // Where the aim crosses the opponent's x.
        const float y = from.y + axis.y * (op.x - from.x) / axis.x;
        // The spread is measured as height at the opponent's distance, not as an angle; the added
        // 1e-3 absorbs float rounding.
        EXPECT_LE(std::fabs(y - op.y), KiBlastKorrin::kSpread + 1e-3f);
        shot->GetDestroy();
    }
}

TEST(BigBlast, StrikesEveryHurtBoxItCoversInOneFrame) {
    SkillRig rig;
    // A second hurt box of the computer fighter beside its own.
    engine::GameObject* extra = engine::GameObject::Create("ExtraHurtBox");
    extra->SetLayer(11);
    // The extra box is 30 high and centred 60 above the fighter, so it spans 45 to 75 above. The
    // blast starts at 40, between that box and the fighter's centre, to reach both at once.
    extra->transform().SetPosition(rig.h.npc->Position() + engine::Vector3{0, 60, 0});
    extra->AddComponent<engine::BoxCollider2D>()->size = {44, 30};
    extra->AddComponent<HitboxArea>()->parent = rig.h.npc;
    const int hp = rig.h.npc->HP();
    auto* big = rig.Spawn<BigKiblast>("Skills/big_shot", rig.h.player,
                                      rig.h.npc->Position() + engine::Vector3{0, 40, 0});
    ASSERT_NE(big, nullptr);
    const SkillHandle handle(big);
    rig.h.Step();
    // The blast is spent in the same frame, so both strikes must land before it goes back to the
    // pool; stopping at the first box would leave only one DAMAGE_X_4.
    EXPECT_FALSE(handle);
    EXPECT_EQ(rig.h.npc->HP(), hp - 2 * SkillDamage(rig.h.npc, HitDamageType::DAMAGE_X_4));
}

// --- Balls and flying specials --------------------------------------------------------------

TEST(EnergyBallTest, ContactStrikeThenTheExplosionsStrikeAndSoundAfterTheSwell) {
    SkillRig rig;
    const int hp = rig.h.npc->HP();
    auto* orb = rig.Spawn<EnergyBall>("Skills/orb", rig.h.player, rig.PlayerHand());
    ASSERT_NE(orb, nullptr);
    EXPECT_NEAR(orb->transform().localScale().x, 0.5f, 1e-5f);
    const SkillHandle handle(orb);
    // Contact sets isHitOp and deals the smaller strike. The ball then stays where it is, and the
    // larger strike lands when the swell ends.
    rig.StepUntil([&] { return orb->isHitOp; }, 60);
    ASSERT_TRUE(orb->isHitOp);
    const int afterContact = hp - SkillDamage(rig.h.npc, HitDamageType::DAMAGE_X_2);
    EXPECT_EQ(rig.h.npc->HP(), afterContact);
    const engine::Vector3 stoppedAt = orb->transform().position();
    // 0.3 s is 13.5 frames, so the swell needs 14, of which the contact frame has run one.
    const int frames = rig.StepUntil([&] { return !handle; }, 60);
    // The swell runs in the contact frame's late update already, so 13 more frames reach 0.3 s.
    EXPECT_EQ(frames, 13);
    EXPECT_EQ(orb->transform().position(), stoppedAt);
    EXPECT_EQ(rig.h.npc->HP(), afterContact - SkillDamage(rig.h.npc, HitDamageType::DAMAGE_X_4));
    EXPECT_EQ(rig.Out("Skills/orb"), 0);
}

TEST(EnergyBallTest, ABallSpentInATradeSwellsAndGoesWithoutStriking) {
    SkillRig rig;
    auto* orb = rig.Spawn<EnergyBall>("Skills/orb", rig.h.player, {0, kSky, 0}, {1, 0, 0}, false);
    const SkillHandle handle(orb);
    // A loss of 25 against 20 answers 20, all the ball had. Unlike a spent blast it stays out
    // until its swell ends, so its handle still holds.
    EXPECT_EQ(orb->TakeDame(25), 20);
    EXPECT_TRUE(handle);  // swelling
    rig.StepUntil([&] { return !handle; }, 30);
    EXPECT_FALSE(handle);
    EXPECT_EQ(rig.h.npc->HP(), rig.h.npc->maxHP);
}

TEST(EnergyBallTest, ABigBangGrowsFromNothingAndIsReleasedWhenItsSwellIsFull) {
    SkillRig rig;
    auto* bang =
        rig.Spawn<BigBang>("Skills/big_bang", rig.h.player, {0, kSky, 0}, {1, 0, 0}, false);
    ASSERT_NE(bang, nullptr);
    EXPECT_EQ(bang->transform().localScale().x, 0.0f);
    rig.h.Step(14);
    EXPECT_NEAR(bang->transform().localScale().x, 0.5f, 1e-4f);
    // Released at half size, the ball only remembers the request; it becomes active when its scale
    // reaches 1.
    bang->OnActiveSkill(true);
    EXPECT_FALSE(bang->IsActivedSkill());
    rig.StepUntil([&] { return bang->IsActivedSkill(); }, 40);
    EXPECT_NEAR(bang->transform().localScale().x, 1.0f, 1e-4f);
}

TEST(FlyingSpecials, ARushStrikesOnContactAndThenAtMostEveryTenthOfASecond) {
    SkillRig rig;
    // Strikes are counted as HP drops of one SPECIAL_SKILL_NORMAL each.
    auto* rush = rig.Spawn<DragonPunch>("Skills/rush", rig.h.player, rig.PlayerHand());
    ASSERT_NE(rush, nullptr);
    const int unit = SkillDamage(rig.h.npc, HitDamageType::DAMAGE_X_2);
    std::vector<int> strikeFrames;
    int hp = rig.h.npc->HP();
    const SkillHandle handle(rush);
    for (int f = 0; f < 135 && handle; ++f) {
        rig.h.Step();
        // The stored HP follows each drop, so every frame with a loss is one entry, and the check
        // inside fails if two strikes land in one frame.
        if (rig.h.npc->HP() < hp) {
            EXPECT_EQ(hp - rig.h.npc->HP(), unit);
            strikeFrames.push_back(f);
            hp = rig.h.npc->HP();
        }
    }
    // With fewer than two strikes the loop below would compare nothing and the test would pass
    // without checking the interval.
    ASSERT_GE(strikeFrames.size(), 2u);
    for (size_t i = 1; i < strikeFrames.size(); ++i) {
        // Four frames are 0.089 s and five are 0.111 s, so five is the smallest gap longer than a
        // tenth of a second.
        EXPECT_GE(strikeFrames[i] - strikeFrames[i - 1], 5);  // > 0.1 s at 45 frames per second
    }
}

TEST(FlyingSpecials, ADiscStrikesOnceAndFliesOnThroughTheOpponent) {
    SkillRig rig;
    const int hp = rig.h.npc->HP();
    auto* disc = rig.Spawn<DiscSlash>("Skills/disc", rig.h.player, rig.PlayerHand());
    ASSERT_NE(disc, nullptr);
    rig.StepUntil([&] { return disc->isHitOp; }, 30);
    ASSERT_TRUE(disc->isHitOp);
    EXPECT_EQ(rig.Out("Effects/spark_big"), 1);  // at the target
    const float struckAt = disc->transform().position().x;
    rig.h.Step(30);
    // 30 frames at 300 per second are 200 units; asking for 150 leaves a margin. The HP check
    // after this flight shows that passing through the opponent costs it nothing more.
    EXPECT_GT(disc->transform().position().x, struckAt + 150.0f);  // 300 per second, on
    EXPECT_EQ(rig.h.npc->HP(), hp - SkillDamage(rig.h.npc, HitDamageType::DAMAGE_X_4));
}

// --- Handles and the end of the battle -------------------------------------------------------

TEST(PooledSkills, AHandleOfAnEarlierSpawnIsNoneWhenThePoolHandsTheInstanceOutAgain) {
    SkillRig rig;
    BaseSkill* first = rig.Spawn("Skills/shot", rig.h.player, {0, kSky, 0});
    const SkillHandle old(first);
    EXPECT_TRUE(old);
    first->GetDestroy();
    EXPECT_FALSE(old);
    BaseSkill* again = rig.Spawn("Skills/shot", rig.h.npc, {0, kSky, 0});
    // If the pool gave out another instance, the old handle would be none for a trivial reason.
    // Here the pointers are equal, and only the handle can tell the two spawns apart.
    ASSERT_EQ(again, first);  // the same instance, reused
    EXPECT_FALSE(old);
    EXPECT_TRUE(SkillHandle(again));
    EXPECT_EQ(again->m_Owner.get(), rig.h.npc);
}

TEST(DecidedBattle, ADeadFightersShotDoesNotStrikeTheWinner) {
    SkillRig rig;
    auto* shot = rig.Spawn<KiBlast>("Skills/shot", rig.h.npc, rig.NpcHand(), {-1, 0, 0});
    ASSERT_NE(shot, nullptr);
    // Set after the spawn, so the shot is already in the air when its owner dies. The winner's
    // state and HP are read after this, so the knock-out's own effects are not counted as a hit.
    rig.h.npc->SetHP(0);  // knocked out while its shot flies
    ASSERT_TRUE(rig.h.npc->IsDead());
    const StateID winning = rig.h.player->currentStateID();
    const int hp = rig.h.player->HP();
    const SkillHandle handle(shot);
    rig.StepUntil([&] { return !handle; }, 60);
    EXPECT_EQ(rig.h.player->HP(), hp);
    EXPECT_EQ(rig.h.player->currentStateID(), winning);
}

TEST(ContentFaults, MissingRecordsAndEffectsAreToldOnceAndSkipped) {
    SkillRig rig;
    // Without hit records the shots strike nobody and show nothing, with one line each.
    auto info = std::make_shared<CharacterInfo>(*rig.h.player->levelPowerInfo);
    // Only the player's copy is emptied. The original info is left as it was for whatever else
    // holds it, such as the opponent built from the same "skill_hero".
    info->hitDataList.clear();
    rig.h.player->levelPowerInfo = info;
    engine::LogCapture log;
    // Three shots meet the same missing record, so a warning given per shot would appear three
    // times.
    for (int i = 0; i < 3; ++i) {
        BaseSkill* shot = rig.Spawn("Skills/shot", rig.h.player, rig.PlayerHand());
        const SkillHandle handle(shot);
        rig.StepUntil([&] { return !handle; }, 60);
    }
    EXPECT_EQ(rig.h.npc->HP(), rig.h.npc->maxHP);
    EXPECT_TRUE(log.Contains("has no hit record NORMAL_MOVE"));
    // The first and last match are at the same place only if the text occurs once. The Contains
    // check above is needed too, since two failed searches would also compare equal.
    EXPECT_EQ(log.text().find("NORMAL_MOVE"), log.text().rfind("NORMAL_MOVE"));
}

}  // namespace
}  // namespace auraduel::testing
