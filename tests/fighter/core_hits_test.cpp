// Hit handling: the reaction table (blocked, countered, taken), damage, the attacker's side of a
// landed hit, attack boxes, and the rush that touches an attacking opponent.
#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/audio_source.h"
#include "fighter/check_atk_collider.h"
#include "fighter/core_test_states.h"
#include "fighter/fighter_harness.h"
#include "fx/audio_handle.h"
#include "fx/fighter_effect_spam.h"
#include "support/effect_log.h"

namespace auraduel::testing {
namespace {

// Whether the fighter's sound `index` plays now (the fixture gives each sound a long clip).
bool Sounding(BaseCharacter* f, SoundIndex index) {
    // A missing handle, sound or source counts as silence rather than crashing the test, so a
    // false result doesn't prove that the fixture has the sound at all.
    Sound* s = f->audioHandle ? f->audioHandle->FindSound(index) : nullptr;
    return s && s->source && s->source->isPlaying();
}

// Fields not set here keep the defaults of HitData, such as no hit animation. OnGetHit takes the
// record by pointer, so tests keep the returned copy in a named local for the length of the call.
HitData Record(HitType type, HitDamageType damage, bool canCounter = false) {
    HitData d;
    d.index = HitDataIndexName::ATK_COMBO_1;
    d.hitType = type;
    d.damageType = damage;
    d.canCounter = canCounter;
    return d;
}

// The victim (the computer fighter) in a state that recording states stand in for.
struct Victim {
    FighterHarness h;
    RecordingState* block;
    RecordingState* counter;
    RecordingState* hitNormal;
    RecordingState* hitHard;
    RecordingState* attackerHitHard;
    Victim() {
        // The slots are replaced before a test changes any state, so later entries and refreshes
        // land in these recorders. Idle and dead keep whatever the harness gave them.
        block = Install(h.npc, StateID::BLOCK_STATE);
        counter = Install(h.npc, StateID::COUNTER_STATE);
        hitNormal = Install(h.npc, StateID::HIT_NORMAL_STATE);
        hitHard = Install(h.npc, StateID::HIT_HARD_STATE);
        // The attacker needs a recorder too, because a counter throws the player into this state.
        attackerHitHard = Install(h.player, StateID::HIT_HARD_STATE);
        // Damage is worked out from the damage_base of the fighter that takes the hit, not of the
        // one that strikes. With 10 here, a DAMAGE_X_2 record costs the victim 20 HP.
        h.npc->damage_base = 10.0f;
    }
    int Hp() const { return h.npc->HP(); }
};

// One row of the table: victimState and counterArmed prepare the victim, type and canCounter go
// into the record, and the last three fields are what must come out.
struct ReactionCase {
    std::string name;
    StateID victimState;
    bool counterArmed;
    HitType type;
    bool canCounter;
    StateID expectedState;
    bool damaged;
    bool refreshed;  // the victim's state was refreshed rather than changed
};

class CoreReaction : public ::testing::TestWithParam<ReactionCase> {};

// Each row gets a fresh Victim and exactly one hit. The test compares HP and the refresh count
// before and after it, so nothing done during setup can leak into the result.
TEST_P(CoreReaction, ByVictimStateAndHitType) {
    const ReactionCase& c = GetParam();
    Victim v;
    v.h.npc->ChangeState(c.victimState);
    // Set after the state change, so that the row's value holds whatever entering the state does
    // to the flag.
    v.h.npc->canCounterAtk = c.counterArmed;
    // Gives null when the current state is not a recorder. Victim installs none for idle, so the
    // refresh check at the end applies to the block, counter and hit rows.
    auto* current = dynamic_cast<RecordingState*>(v.h.npc->currentState);
    const int refreshesBefore = current ? current->refreshes : 0;
    const int hpBefore = v.Hp();
    const HitData hit = Record(c.type, HitDamageType::DAMAGE_X_2, c.canCounter);
    v.h.npc->OnGetHit(&hit, {5, 5, 0}, {1, 0, 0});
    EXPECT_EQ(v.h.npc->currentStateID(), c.expectedState) << c.name;
    // A damaged victim loses exactly 2 x 10 = 20 HP. A blocked or countered hit must cost nothing,
    // not just less.
    EXPECT_EQ(hpBefore - v.Hp(), c.damaged ? 20 : 0) << c.name;
    // The pointer still names the state held before the hit. If the hit moved the victim
    // elsewhere, that old state must show no refresh, which is how a change is told from a
    // refresh.
    if (current) {
        EXPECT_EQ(current->refreshes - refreshesBefore, c.refreshed ? 1 : 0) << c.name;
    }
}

const StateID kBlock = StateID::BLOCK_STATE, kCounter = StateID::COUNTER_STATE,
              kNormal = StateID::HIT_NORMAL_STATE, kHard = StateID::HIT_HARD_STATE,
              kIdle = StateID::IDLE_STATE;

// A block holds against NORMAL and HARD but not BROKEN. A counter needs an armed victim, a
// counterable record and a type other than BROKEN. Every hit that gets through leads to the normal
// hit state for NORMAL and BROKEN and to the hard one for HARD. If the victim is already in that
// state it is refreshed: a HARD hit on a knocked victim refreshes, while a NORMAL one moves it to
// the normal hit state.
INSTANTIATE_TEST_SUITE_P(
    Table, CoreReaction,
    ::testing::Values(
        ReactionCase{"block_normal", kBlock, false, HitType::NORMAL, true, kBlock, false, true},
        ReactionCase{"block_hard", kBlock, false, HitType::HARD, false, kBlock, false, true},
        ReactionCase{"block_broken", kBlock, false, HitType::BROKEN, false, kNormal, true, false},
        ReactionCase{"counter_normal", kCounter, true, HitType::NORMAL, true, kCounter, false,
                     true},
        ReactionCase{"counter_hard", kCounter, true, HitType::HARD, true, kCounter, false, true},
        ReactionCase{"counter_broken", kCounter, true, HitType::BROKEN, true, kNormal, true, false},
        ReactionCase{"counter_unarmed", kCounter, false, HitType::NORMAL, true, kNormal, true,
                     false},
        ReactionCase{"counter_hit_not_counterable", kCounter, true, HitType::NORMAL, false, kNormal,
                     true, false},
        ReactionCase{"reeling_normal", kNormal, false, HitType::NORMAL, false, kNormal, true, true},
        ReactionCase{"reeling_hard", kNormal, false, HitType::HARD, false, kHard, true, false},
        ReactionCase{"reeling_broken", kNormal, false, HitType::BROKEN, false, kNormal, true, true},
        ReactionCase{"knocked_normal", kHard, false, HitType::NORMAL, false, kNormal, true, false},
        ReactionCase{"knocked_hard", kHard, false, HitType::HARD, false, kHard, true, true},
        ReactionCase{"knocked_broken", kHard, false, HitType::BROKEN, false, kNormal, true, false},
        ReactionCase{"idle_normal", kIdle, false, HitType::NORMAL, false, kNormal, true, false},
        ReactionCase{"idle_hard", kIdle, false, HitType::HARD, false, kHard, true, false},
        ReactionCase{"idle_broken", kIdle, false, HitType::BROKEN, false, kNormal, true, false}),
    [](const ::testing::TestParamInfo<ReactionCase>& info) { return info.param.name; });

TEST(CoreHits, DamageIsTheMultipleOfDamageBaseTruncated) {
    Victim v;
    // Chosen to leave a fraction: 3 x 12.5 = 37.5, which must cost 37 HP. Rounding to nearest
    // would give 38.
    v.h.npc->damage_base = 12.5f;
    const int before = v.Hp();
    const HitData hit = Record(HitType::NORMAL, HitDamageType::DAMAGE_X_3);
    v.h.npc->OnGetHit(&hit, {}, {1, 0, 0});
    EXPECT_EQ(before - v.Hp(), 37);
    // The health display has to follow within the hit itself, as no frame is stepped in between.
    EXPECT_EQ(v.h.p2Hub->shownHp(), v.Hp());
}

// Whatever a record says, the damage arithmetic stays defined (the sanitizer run checks it):
// a hit never heals, and one too big for an int kills instead of wrapping the HP around.
TEST(CoreHits, DamageStaysDefinedWhateverTheDataSays) {
    constexpr int kLowest = std::numeric_limits<int>::min();
    const struct {
        float damageBase;
        int hpBefore;
        bool kills;
    } cases[] = {
        {1e30f, 1000, true},          // beyond an int
        {3.0e9f, kLowest + 5, true},  // HP held at the lowest int instead of wrapping
        {std::numeric_limits<float>::infinity(), 1000, true},
        {-50.0f, 1000, false},  // no hit heals
        {std::numeric_limits<float>::quiet_NaN(), 1000, false},
    };
    // Converting a float beyond the int range is undefined in C++, so the product has to be capped
    // at the largest int before it is converted.
    EXPECT_EQ(DamageOf(HitDamageType::DAMAGE_X20, 1e30f), std::numeric_limits<int>::max());
    // The plain subtraction would pass the lowest int and overflow, which is undefined for signed
    // values, so the result stops at the lowest int.
    EXPECT_EQ(HpAfterDamage(kLowest + 1, 1000), kLowest);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damageBase);
        Victim v;
        v.h.npc->damage_base = c.damageBase;
        // Written straight to the field so that the row's value is the exact starting point. The
        // second row starts far below zero, where a wrapped subtraction would come out as a large
        // positive HP.
        v.h.npc->_hp = c.hpBefore;
        const HitData hit = Record(HitType::NORMAL, HitDamageType::DAMAGE_X20);
        v.h.npc->OnGetHit(&hit, {}, {1, 0, 0});
        EXPECT_EQ(v.h.npc->IsDead(), c.kills);
        if (c.kills) {
            EXPECT_LE(v.Hp(), 0);
        } else {
            // For a negative or NaN base the HP must be exactly what it was, neither raised nor
            // lowered.
            EXPECT_EQ(v.Hp(), c.hpBefore);
        }
    }
}

TEST(CoreHits, TheHitStateGetsTheRecordAndTheAttackDirection) {
    Victim v;
    HitData hit = Record(HitType::NORMAL, HitDamageType::DAMAGE_BASE);
    hit.stunTime = 0.7f;
    // The direction has unit length and different x and y parts, so the 0.8 expected below can't
    // come from the x part by mistake.
    v.h.npc->OnGetHit(&hit, {}, {0.6f, 0.8f, 0});
    // The recorder's lastHit is empty until a hit reaches it. ASSERT ends the test here, since the
    // lines below would otherwise read an empty optional.
    ASSERT_TRUE(v.hitNormal->lastHit.has_value());
    EXPECT_FLOAT_EQ(v.hitNormal->lastHit->hitData.stunTime, 0.7f);
    EXPECT_FLOAT_EQ(v.hitNormal->lastHit->atkDirection.y, 0.8f);
}

TEST(CoreHits, TrainingBattlesKnockButNeverHurt) {
    // The game mode goes in through the options because the harness takes them when it is built.
    FighterHarness::Options o;
    o.gameMode = GameMode::TRANING;
    FighterHarness h(o);
    Install(h.npc, StateID::HIT_HARD_STATE);
    const int before = h.npc->HP();
    // A HARD hit with a large multiple: the knock must still show as a state change while the HP
    // stays put.
    const HitData hit = Record(HitType::HARD, HitDamageType::DAMAGE_X20);
    h.npc->OnGetHit(&hit, {}, {1, 0, 0});
    EXPECT_EQ(h.npc->currentStateID(), StateID::HIT_HARD_STATE);
    EXPECT_EQ(static_cast<int>(h.npc->HP()), before);
}

TEST(CoreHits, AFatalHitKillsAndTheHitStateIsNeverEntered) {
    Victim v;
    // 15 HP against a hit of 2 x 10 = 20, so this one hit is enough to kill.
    v.h.npc->SetHP(15);
    const HitData hit = Record(HitType::NORMAL, HitDamageType::DAMAGE_X_2);
    v.h.npc->OnGetHit(&hit, {}, {1, 0, 0});
    EXPECT_TRUE(v.h.npc->IsDead());
    EXPECT_EQ(v.h.npc->currentStateID(), StateID::DEAD_STATE);
    // Checking the final state alone would miss a short visit to the hit state on the way to
    // death, so the recorder's entry count is checked as well.
    EXPECT_EQ(v.hitNormal->enters, 0);
}

TEST(CoreHits, ACounterHitsTheAttackerBackWithTheVictimsCounterRecord) {
    Victim v;
    v.h.npc->ChangeState(StateID::COUNTER_STATE);
    // Both halves are needed for a counter: this flag on the victim and canCounter, the last
    // argument of Record below.
    v.h.npc->canCounterAtk = true;
    const int victimHp = v.Hp();
    const int attackerHp = v.h.player->HP();
    const HitData hit = Record(HitType::NORMAL, HitDamageType::DAMAGE_X_2, true);
    // Opened before the hit so that it sees the effect appear, and on the victim's pool because
    // the victim spawns the counter effect. Declared after the fixture, it is destroyed before it.
    testsupport::EffectLog effects(*v.h.npc->effectSpam->effectPool);
    v.h.npc->OnGetHit(&hit, {7, 8, 0}, {1, 0, 0});
    EXPECT_EQ(v.Hp(), victimHp);
    // The fixture's COUNTER record: HARD, DAMAGE_X_6, on the attacker's damage_base (37.5).
    EXPECT_EQ(attackerHp - static_cast<int>(v.h.player->HP()), 225);
    EXPECT_EQ(v.h.player->currentStateID(), StateID::HIT_HARD_STATE);
    // The victim stays in its counter state and is refreshed once, rather than leaving and
    // entering it again.
    EXPECT_EQ(v.counter->refreshes, 1);
    // Its effect lands one unit from the hit point towards the attacker.
    EXPECT_EQ(effects.Count("Effects/core_counter"), 1);
    const testsupport::SpawnedEffect* counterFx = effects.Newest("Effects/core_counter");
    ASSERT_NE(counterFx, nullptr);
    const engine::Vector3 fx = counterFx->node->position();
    // Read after the hit, yet still the direction used for the effect, since no frame has run to
    // move either fighter.
    const engine::Vector3 toAttacker = v.h.npc->GetOpDirection();
    EXPECT_NEAR(fx.x, 7 + toAttacker.x, 1e-4f);
    EXPECT_NEAR(fx.y, 8 + toAttacker.y, 1e-4f);
}

TEST(CoreHits, AHitWithAnAnimationShakesTheCamera) {
    Victim v;
    HitData hit = Record(HitType::NORMAL, HitDamageType::DAMAGE_BASE);
    // Record leaves hitAnimation at its default, and such a hit must not shake the camera. The
    // second hit differs only in having an animation, so the count goes from 0 to 1.
    v.h.npc->OnGetHit(&hit, {}, {1, 0, 0});
    EXPECT_EQ(v.h.host.shakeShort, 0);
    hit.hitAnimation = HitAnimation::HIT_UP;
    v.h.npc->OnGetHit(&hit, {}, {1, 0, 0});
    EXPECT_EQ(v.h.host.shakeShort, 1);
}

// --- The attacker's side -------------------------------------------------------------------

struct Attack {
    FighterHarness h;
    RecordingState* combo0;
    RecordingState* combo1;
    RecordingState* victimBlock;
    Attack() {
        combo0 = Install(h.player, StateID::ATTACK_COMBO_0_STATE);
        combo1 = Install(h.player, StateID::ATTACK_COMBO_1_STATE);
        victimBlock = Install(h.npc, StateID::BLOCK_STATE);
        // These three pointers are dropped because the tests ask only for the current state ID in
        // these slots.
        Install(h.npc, StateID::HIT_NORMAL_STATE);
        Install(h.npc, StateID::HIT_HARD_STATE);
        Install(h.npc, StateID::COUNTER_STATE);
    }
};

TEST(CoreHits, ALandedComboHitShowsItsEffectPlaysItsSoundAndTellsTheStep) {
    Attack a;
    a.h.player->ChangeState(StateID::ATTACK_COMBO_0_STATE);
    // HitOpponent takes no record; it finds one by this index. The index is set after the state
    // change so that entering the state can't replace it.
    a.h.player->SetHitDataIndex(HitDataIndexName::ATK_COMBO_1);
    const int hp = a.h.npc->HP();
    testsupport::EffectLog effects(*a.h.player->effectSpam->effectPool);
    a.h.player->HitOpponent({50, -150, 0});
    EXPECT_TRUE(Sounding(a.h.player, SoundIndex::HIT_1));
    ASSERT_TRUE(a.combo0->lastAtk.has_value());
    EXPECT_TRUE(a.combo0->lastAtk->isHitOP);
    EXPECT_FALSE(a.combo0->lastAtk->isHitBlock);
    const testsupport::SpawnedEffect* spark = effects.Newest();
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->key, "Effects/core_spark");
    const engine::Vector3 fx = spark->node->position();
    const engine::Vector3 d = a.h.player->GetOpDirection();
    // The spark sits 10 units from the hit point along the direction to the opponent. The counter
    // effect, by contrast, is offset by a single unit.
    EXPECT_NEAR(fx.x, 50 + d.x * 10, 1e-3f);
    EXPECT_EQ(a.h.npc->currentStateID(), StateID::HIT_NORMAL_STATE);
    EXPECT_EQ(hp - static_cast<int>(a.h.npc->HP()), 37);  // DAMAGE_BASE x 37.5
}

TEST(CoreHits, OnlyTheFirstComboStepShowsTheBlock) {
    // The fixture is rebuilt for each step, so sounds and refresh counts from the first pass don't
    // carry over to the second.
    for (StateID step : {StateID::ATTACK_COMBO_0_STATE, StateID::ATTACK_COMBO_1_STATE}) {
        Attack a;
        a.h.npc->ChangeState(StateID::BLOCK_STATE);
        a.h.player->ChangeState(step);
        a.h.player->SetHitDataIndex(HitDataIndexName::ATK_COMBO_1);
        const int hp = a.h.npc->HP();
        testsupport::EffectLog effects(*a.h.player->effectSpam->effectPool);
        a.h.player->HitOpponent({1, 2, 0});
        RecordingState* s = step == StateID::ATTACK_COMBO_0_STATE ? a.combo0 : a.combo1;
        ASSERT_TRUE(s->lastAtk.has_value());
        EXPECT_FALSE(s->lastAtk->isHitOP);
        // Both combo steps are told about the block; only the effect and the sound depend on which
        // step it is.
        EXPECT_TRUE(s->lastAtk->isHitBlock);
        const bool first = step == StateID::ATTACK_COMBO_0_STATE;
        EXPECT_EQ(effects.Count(a.h.player->effectSpam->blockFxItem.template_), first ? 1 : 0);
        EXPECT_EQ(Sounding(a.h.player, SoundIndex::HIT_3), first);
        EXPECT_FALSE(Sounding(a.h.player, SoundIndex::HIT_1));
        EXPECT_EQ(a.victimBlock->refreshes, 1);
        EXPECT_EQ(static_cast<int>(a.h.npc->HP()), hp);
    }
}

TEST(CoreHits, ABlockBreakerShowsItsHitButANormalTypeIsStillBlocked) {
    Attack a;
    a.h.npc->ChangeState(StateID::BLOCK_STATE);
    a.h.player->ChangeState(StateID::ATTACK_COMBO_1_STATE);
    // The two sides decide by different fields. canBreakBlock makes the attacker treat the hit as
    // landed, with effect, sound and isHitOP, while the victim looks at the type, and NORMAL
    // doesn't break a block.
    a.h.player->SetHitDataIndex(HitDataIndexName::ATK_COMBO_4);  // NORMAL, canBreakBlock
    const int hp = a.h.npc->HP();
    testsupport::EffectLog effects(*a.h.player->effectSpam->effectPool);
    a.h.player->HitOpponent({1, 2, 0});
    ASSERT_NE(effects.Newest(), nullptr);
    EXPECT_EQ(effects.Newest()->key, "Effects/core_breaker");
    EXPECT_TRUE(Sounding(a.h.player, SoundIndex::HIT_5));
    EXPECT_TRUE(a.combo1->lastAtk->isHitOP);
    EXPECT_EQ(a.h.npc->currentStateID(), StateID::BLOCK_STATE);
    EXPECT_EQ(static_cast<int>(a.h.npc->HP()), hp);
}

TEST(CoreHits, AnArmedCounterSilencesTheAttackersSide) {
    Attack a;
    a.h.npc->ChangeState(StateID::COUNTER_STATE);
    a.h.npc->canCounterAtk = true;
    a.h.player->ChangeState(StateID::ATTACK_COMBO_0_STATE);
    a.h.player->SetHitDataIndex(HitDataIndexName::ATK_COMBO_1);  // canCounter
    // The counter runs inside this call: the opponent strikes back before it returns, so the
    // player's state can be checked without stepping a frame.
    a.h.player->HitOpponent({1, 2, 0});
    EXPECT_FALSE(Sounding(a.h.player, SoundIndex::HIT_1));
    EXPECT_FALSE(a.combo0->lastAtk.has_value());
    // The counter struck back.
    EXPECT_EQ(a.h.player->currentStateID(), StateID::HIT_HARD_STATE);
}

TEST(CoreHits, ARushIntoAnAttackingOpponentDoesNothingAndARushHitEndsThePush) {
    Attack a;
    // The rush reads its follow-up attack from queueState, so it is queued before the push begins.
    a.h.player->queueState = StateID::ATTACK_STRONG_STATE;
    RecordingState* strong = Install(a.h.player, StateID::ATTACK_STRONG_STATE);
    const PushMoveSatetParam push(PushType::STRONG_MOVE);
    a.h.player->ChangeState(StateID::PUSH_MOVE_STATE, &push);
    a.h.player->SetHitDataIndex(HitDataIndexName::STRONG_ATK_MOVE);

    Install(a.h.npc, StateID::ATTACK_COMBO_2_STATE);
    // The opponent is now attacking, which is what makes the first contact of the rush count for
    // nothing.
    a.h.npc->ChangeState(StateID::ATTACK_COMBO_2_STATE);
    const int hp = a.h.npc->HP();
    a.h.player->HitOpponent({1, 2, 0});
    EXPECT_EQ(static_cast<int>(a.h.npc->HP()), hp);
    EXPECT_EQ(a.h.npc->currentStateID(), StateID::ATTACK_COMBO_2_STATE);
    // One frame is run to show that the ignored contact didn't end the rush a little later either.
    a.h.Step(1);
    EXPECT_EQ(a.h.player->currentStateID(), StateID::PUSH_MOVE_STATE);

    // Against an idle opponent the STRONG_ATK_MOVE hit refreshes the rush, which then enters
    // its queued attack at its next decision.
    a.h.npc->ChangeState(StateID::IDLE_STATE);
    a.h.player->HitOpponent({1, 2, 0});
    EXPECT_LT(static_cast<int>(a.h.npc->HP()), hp);
    // The landed hit alone doesn't leave the rush. The move to the queued attack happens in the
    // next frame, which also empties the queue.
    EXPECT_EQ(a.h.player->currentStateID(), StateID::PUSH_MOVE_STATE);
    a.h.Step(1);
    EXPECT_EQ(a.h.player->currentStateID(), StateID::ATTACK_STRONG_STATE);
    EXPECT_EQ(strong->enters, 1);
    EXPECT_EQ(a.h.player->queueState, StateID::NULL_STATE);
}

TEST(CoreHits, AMissingHitRecordIsLoggedAndDealsNothing) {
    Attack a;
    a.h.player->SetHitDataIndex(HitDataIndexName::DASH_ATK);  // not in the fixture
    const int hp = a.h.npc->HP();
    engine::LogCapture log;
    a.h.player->HitOpponent({});
    // The same rule on the victim's side: a null record is accepted and costs no HP.
    a.h.npc->OnGetHit(nullptr, {}, {});
    EXPECT_EQ(static_cast<int>(a.h.npc->HP()), hp);
    EXPECT_TRUE(log.Contains("no hit record"));
}

TEST(CoreHits, AnAttackBoxHitsOncePerActivation) {
    FighterHarness h;
    Install(h.npc, StateID::HIT_NORMAL_STATE);
    h.player->SetHitDataIndex(HitDataIndexName::ATK_COMBO_1);
    // Put the opponent's hurt box on the player's front attack box (32 units ahead).
    const engine::Vector3 p = h.player->transform().position();
    FighterHarness::Place(h.npc, {p.x + 50, p.y, 0});
    // Moving the opponent doesn't turn the player. The facing is updated by hand so that the front
    // box points at the opponent.
    h.player->UpdateFacingEnemy();
    engine::Transform* box = h.player->bodyTrans->Find("AtkBox_Front");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->gameObject().GetComponent<CheckAtkCollider>(), nullptr);
    const int hp = h.npc->HP();
    box->gameObject().SetActive(true);
    // The boxes overlap for five frames, but one activation may hit only once: 37 HP, not 5 x 37.
    h.Step(5);
    EXPECT_EQ(hp - static_cast<int>(h.npc->HP()), 37);
    // Switching the box off and on starts a new activation, which may hit once more and brings the
    // total to 2 x 37 = 74.
    box->gameObject().SetActive(false);
    box->gameObject().SetActive(true);
    h.Step(2);
    EXPECT_EQ(hp - static_cast<int>(h.npc->HP()), 74);
    // Out of reach: nothing.
    box->gameObject().SetActive(false);
    // The opponent is moved while the box is off, so the move itself can't cause a hit.
    FighterHarness::Place(h.npc, {p.x + 300, p.y, 0});
    box->gameObject().SetActive(true);
    h.Step(2);
    EXPECT_EQ(hp - static_cast<int>(h.npc->HP()), 74);
}

}  // namespace
}  // namespace auraduel::testing
