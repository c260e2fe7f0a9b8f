// The power numbers a fighter starts a battle with: boost item, boss battles, and who may power
// up or transform.
#include <gtest/gtest.h>

#include <limits>

#include "battle/input_gui_handle.h"
#include "fighter/character_info.h"
#include "fighter/fighter_harness.h"
#include "services/data_manager.h"
#include "support/boss_table.h"

namespace auraduel::testing {
namespace {

TEST(CorePower, TheBoostItemRaisesOnlyThePlayerOneLevel) {
    for (bool boost : {false, true}) {
        FighterHarness::Options o;
        o.isUsedBoostItem = boost;
        FighterHarness h(o);
        // Boosted, the level 4 record applies: 4000 HP, def 40, damage 50. Without the item it is
        // 3000, 30 and 37.5.
        const int level = boost ? 4 : 3;  // the asset's powerLv is 3
        EXPECT_EQ(static_cast<int>(h.player->maxHP), 1000 * level);
        EXPECT_EQ(static_cast<int>(h.player->HP()), 1000 * level);
        EXPECT_EQ(static_cast<int>(h.player->def), 10 * level);
        EXPECT_FLOAT_EQ(static_cast<float>(h.player->damage_base), 12.5f * level);
        // The harness gives every level the same speed, so this value must not change with the
        // boost.
        EXPECT_EQ(h.player->MoveSpeed(), (engine::Vector2{300, 200}));
        // The computer fighter is built from the same asset and stays at level 3 in both passes.
        EXPECT_EQ(static_cast<int>(h.npc->maxHP), 3000);
        EXPECT_FLOAT_EQ(static_cast<float>(h.npc->KI()), 50.0f);
        EXPECT_TRUE(h.player->canPowerUp);
        EXPECT_TRUE(h.npc->canPowerUp);
    }
}

TEST(CorePower, ABossKeepsTheDamageOfEarlierAttemptsAndCannotPowerUp) {
    // The damage comes from the save: a damaged value neither wraps nor starts the boss dead or
    // above its maximum.
    const struct {
        int damaged;
        // Expected HP is 5000 minus the damage, held between 1 and 5000: 1200 leaves 3800, while
        // -300 would give 5300 and is held at 5000. The two int limits catch a subtraction that
        // overflows.
        int hp;
    } cases[] = {
        {1200, 3800}, {0, 5000},
        {5000, 1},    {std::numeric_limits<int>::max(), 1},
        {-300, 5000}, {std::numeric_limits<int>::min(), 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damaged);
        FighterHarness::Options o;
        o.gameMode = GameMode::BOSS;
        // The save has to be filled in here, because the fighters take their starting HP while the
        // harness constructor runs. Capturing c by reference is fine, as the call happens within
        // this iteration.
        o.beforeFighters = [&](FighterHarness&) {
            testutil::UseOneBoss(7, 5000);
            DataManager::I()->saveData.bossData.bossID = 7;
            DataManager::I()->saveData.bossData.bossDamaged = c.damaged;
        };
        FighterHarness h(o);
        EXPECT_EQ(static_cast<int>(h.npc->maxHP), 5000);
        EXPECT_EQ(static_cast<int>(h.npc->HP()), c.hp);
        // The panel must show the limited value too, not the raw difference.
        EXPECT_EQ(h.p2Hub->shownHp(), c.hp);
        EXPECT_EQ(h.p2Hub->shownMaxHp(), 5000);
        EXPECT_FALSE(h.npc->canPowerUp);
        EXPECT_FALSE(h.npc->canTransform);
    }
}

TEST(CorePower, WhoMayTransform) {
    // The fixture asset transforms into warrior 12.
    {
        FighterHarness h;                  // nothing unlocked
        EXPECT_TRUE(h.npc->canTransform);  // the computer needs no unlock
        EXPECT_FALSE(h.player->canTransform);
        EXPECT_FALSE(h.host.transformEnabled);
        // Edits a copy, so the info object the fighter was built with stays as loaded.
        auto info = std::make_shared<CharacterInfo>(*h.npc->levelPowerInfo);
        info->transformLevel = 0;
        h.npc->levelPowerInfo = info;
        // The replaced info counts only once the power numbers are loaded again.
        h.npc->LoadLevelPower();
        EXPECT_FALSE(h.npc->canTransform);
    }
    {
        FighterHarness::Options o;
        o.gameMode = GameMode::CHALLENGES;
        FighterHarness h(o);
        EXPECT_FALSE(h.npc->canTransform);
        // Unlike a boss, a challenge opponent loses only the transformation.
        EXPECT_TRUE(h.npc->canPowerUp);
    }
}

TEST(CorePower, AMissingPowerLevelIsLoggedAndLeavesTheNumbersUnset) {
    // The capture must exist before the harness, since the message is logged during its
    // construction.
    engine::LogCapture log;
    FighterHarness::Options o;
    o.beforeFighters = [](FighterHarness&) {
        // Empties the table the harness has just built; its destructor puts the earlier table
        // back.
        ConfigDataManager::configWarriorPower->records.clear();
    };
    FighterHarness h(o);
    EXPECT_TRUE(log.Contains("no ConfigWarriorPower record 3"));
    EXPECT_EQ(static_cast<int>(h.player->maxHP), 0);
    // Zero HP from a missing record must not count as a death.
    EXPECT_FALSE(h.player->IsDead());
}

}  // namespace
}  // namespace auraduel::testing
