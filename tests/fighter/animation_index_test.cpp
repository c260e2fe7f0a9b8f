/*
 * Guards two kinds of constant table that fighter code looks things up in. The first pairs
 * animation state names with stored hashes, which must equal a fresh hash of the name and must not
 * collide. The second converts enumerators to and from their names and numbers. The tests read
 * constant data and need no runtime or fixture.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/anim/anim_hash.h"
#include "fighter/animation_index.h"
#include "fighter/hit_data.h"
#include "fighter/state_id.h"

using namespace auraduel;

TEST(AnimationIndexTest, EveryStateNameHashesToItsOwnDistinctValue) {
    std::set<int> hashes;
    std::set<std::string_view> names;
    for (const auto& entry : AnimationIndex::kAll) {
        EXPECT_EQ(entry.hash, engine::HashAnimationName(entry.stateName)) << entry.field;
        hashes.insert(entry.hash);
        names.insert(entry.stateName);
    }
    // The three sizes work together: a repeated state name would shrink both sets, while two
    // different names with one hash would shrink only the hash set. Adding a state means raising
    // all three numbers.
    EXPECT_EQ(AnimationIndex::kAll.size(), 39u);
    EXPECT_EQ(names.size(), 39u);
    EXPECT_EQ(hashes.size(), 39u) << "two animation states share a hash";
    // Spot checks that the table pairs fields with the right names.
    EXPECT_EQ(AnimationIndex::SUPER_ATK, engine::HashAnimationName("Atk_Strong"));
    EXPECT_EQ(AnimationIndex::SHOW_UP, engine::HashAnimationName("Show_up"));
    EXPECT_EQ(AnimationIndex::DASH_ATK_BACK, engine::HashAnimationName("Dash_Atk_Back"));
}

TEST(EnumNamesTest, NamesAndValuesConvertBothWaysAndOnlyDeclaredValuesExist) {
    EXPECT_EQ(EnumToString(HitDataIndexName::STRONG_ATK_WEAK_0), "STRONG_ATK_WEAK_0");
    EXPECT_EQ(EnumFromString<HitDataIndexName>("SPECIAL_SKILL_END"),
              HitDataIndexName::SPECIAL_SKILL_END);
    EXPECT_EQ(EnumFromString<HitDataIndexName>("atk_combo_1"), std::nullopt) << "names are exact";
    EXPECT_EQ(EnumFromInt<HitDamageType>(12), HitDamageType::DAMAGE_X12);
    EXPECT_EQ(EnumFromInt<HitDamageType>(5), std::nullopt) << "there is no x5 multiplier";
    EXPECT_EQ(EnumFromInt<SoundIndex>(13), std::nullopt) << "13 is not a sound";
    // 24 lies below MAX at 30 and still gives nullopt, so a range check cannot stand in for the
    // table lookup.
    EXPECT_EQ(EnumFromInt<StateID>(24), std::nullopt) << "spare slots have no name";
    EXPECT_EQ(EnumFromInt<StateID>(30), StateID::MAX);
    // Every enumerator table is in value order without repeats, so each name maps back to itself.
    for (const auto& [name, value] : EnumNames<HitDataIndexName>::values) {
        EXPECT_EQ(EnumToString(value), name);
    }
    for (const auto& [name, value] : EnumNames<StateID>::values) {
        EXPECT_EQ(EnumToString(value), name);
    }
}
