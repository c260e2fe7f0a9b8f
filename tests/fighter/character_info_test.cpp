/*
 * Loads a fighter asset from JSON fixtures and checks both outcomes of CharacterInfo::FromJson: a
 * filled object with a silent log, or nullptr with exactly one log line. The refusal tests start
 * from the full fixture, change one value or the type tag in a fresh copy, and search the captured
 * log for the expected words. A LogCapture must exist before the FromJson call it watches, because
 * the tests read the log text from that capture. The remaining tests look at the loaded object
 * itself: first-match lookup of hit records, the list of record names that have none, and optional
 * effect items.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "fighter/character_info.h"
#include "fighter_test_util.h"

using namespace auraduel;
using fighter_test::FixturePath;
using fighter_test::ReadJsonFile;

namespace {

// Reads the file anew on every call, so a test may damage its copy without touching the next one.
// The check is EXPECT and not ASSERT because ASSERT returns without a value and cannot be used in
// a function that returns one. With a bad fixture the test therefore runs on, with this message
// ahead of the failures that follow.
nlohmann::json FullDocument() {
    nlohmann::json j = ReadJsonFile(FixturePath("character_full.json"));
    EXPECT_TRUE(j.is_object()) << "fixture character_full.json is missing or damaged";
    return j;
}

}  // namespace

// Compares the loaded object with the values written in character_full.json, so a change to that
// fixture has to be matched here. Sizes are checked with ASSERT before an element is indexed,
// since reading past a short vector would be undefined behaviour.
TEST(CharacterInfoTest, LoadsEveryFieldOfAFullAsset) {
    engine::LogCapture log;
    auto info = CharacterInfo::FromJson(FullDocument(), "CharacterInfo/tester");
    ASSERT_NE(info, nullptr) << log.text();
    // A good asset must load in silence. This also catches a loader that returns an object but
    // complains about one of its fields.
    EXPECT_TRUE(log.text().empty()) << log.text();

    EXPECT_EQ(info->fighterName, "Tester");
    EXPECT_EQ(info->animatorController, "tester_anim");
    EXPECT_EQ(info->powerLv, 3);
    EXPECT_EQ(info->transformLevel, 20000000);
    EXPECT_EQ(info->kiColor, engine::Color::FromBytes(0x33, 0x99, 0xFF));
    // The extra parentheses are needed: the preprocessor does not group by braces, so the commas
    // inside Color{...} would otherwise split the macro's arguments. The Vector3 comparisons below
    // need them for the same reason.
    EXPECT_EQ(info->ghostColor, (engine::Color{0.25f, 0.5f, 0.75f, 0.5f}));
    EXPECT_EQ(info->outlineColor, engine::Color::FromBytes(255, 0, 0, 128));
    EXPECT_FLOAT_EQ(info->kiHitRecover, 2.5f);

    const NormalMoveData& normal = info->normalMoveData;
    EXPECT_EQ(normal.projectile.template_, "Skills/test_blast");
    EXPECT_FLOAT_EQ(normal.projectile.timeCreate, 0.12f);
    EXPECT_EQ(normal.projectile.offset, (engine::Vector3{40, 10, 0})) << "[x, y] leaves z at 0";
    EXPECT_FALSE(normal.projectile.isAutoDestroy);
    EXPECT_EQ(normal.particleFx.offset, (engine::Vector3{40, 10, -1}));
    EXPECT_TRUE(normal.particleFx.isAutoDestroy);
    EXPECT_FLOAT_EQ(normal.endTime, 0.35f);
    EXPECT_FLOAT_EQ(normal.kiCost, 5.0f);

    const UltimateMoveData& ult = info->ultimateMoveData;
    EXPECT_EQ(ult.projectile.template_, "Skills/test_beam");
    ASSERT_EQ(ult.prepareFx.size(), 2u);
    EXPECT_EQ(ult.prepareFx[1].template_, "Effects/test_ring");
    EXPECT_FLOAT_EQ(ult.endTime, 3.5f);
    EXPECT_FLOAT_EQ(ult.chargeEnergyTime, 1.2f);
    EXPECT_FLOAT_EQ(ult.pushSpeed, 0.0f) << "left out: it is never read";
    EXPECT_FLOAT_EQ(ult.kiCost, 80.0f);

    const SpecialSkillData& special = info->specialSkillData;
    ASSERT_EQ(special.projectile.size(), 2u);
    EXPECT_EQ(special.projectile[1].offset, (engine::Vector3{0, 60, 0}));
    EXPECT_TRUE(special.prepareFx.empty());
    EXPECT_FLOAT_EQ(special.activeTime, 1.1f);
    EXPECT_FLOAT_EQ(special.activeDelayTime, 0.2f);
    EXPECT_FLOAT_EQ(special.kiCost, 40.0f);

    EXPECT_EQ(info->superMoveData.atkSound, SoundIndex::DRAGON_PUNCH);
    EXPECT_FLOAT_EQ(info->superMoveData.endAtkTime, 0.8f);
    EXPECT_FLOAT_EQ(info->chargeEnergyData.recoverySpd, 30.0f);
    EXPECT_FLOAT_EQ(info->chargeEnergyData.tranformEndTime, 2.2f);
    EXPECT_FLOAT_EQ(info->chargeEnergyData.powerupEndTime, 1.5f);

    ASSERT_EQ(info->atkData.size(), 4u);
    EXPECT_EQ(info->atkData[1].atkSound, SoundIndex::ATK_2);
    EXPECT_FLOAT_EQ(info->atkData[1].changeTime, 0.21f);
    EXPECT_TRUE(info->atkData[2].needHitEnemy);
    EXPECT_TRUE(info->atkData[2].needDash);
    EXPECT_EQ(info->atkData[2].dashDirection, Direction::RIGHT_UP);
    EXPECT_EQ(info->atkData[2].autoPushType, PushType::STRONG_MOVE);
    // Enumerations may also be written as numbers.
    EXPECT_EQ(info->atkData[3].atkSound, SoundIndex::ATK_3);
    EXPECT_EQ(info->atkData[3].pushType, PushType::STRONG_ATTACK);
    EXPECT_EQ(info->atkData[3].dashDirection, Direction::NONE);
    EXPECT_TRUE(info->atkData[3].needPush);

    const CounterStateData& counter = info->counterStateData;
    EXPECT_FLOAT_EQ(counter.canCounterTime, 0.35f);
    EXPECT_EQ(counter.dasDirection, Direction::LEFT);
    ASSERT_EQ(counter.particleFx.size(), 1u);
    EXPECT_EQ(counter.particleFx[0].template_, "Effects/test_counter");
    EXPECT_FLOAT_EQ(info->dashStateData.waitTime, 0.1f);
    EXPECT_FLOAT_EQ(info->dashAtkStateData.dashTime, 0.15f);
    EXPECT_FLOAT_EQ(info->dashAtkStateData.kiCost, 10.0f);

    // The list has three records but two distinct names: ATK_COMBO_1 stands at index 0 and again
    // at index 2, with STRONG_ATK_END between them. The lookup test depends on that duplicate, so
    // keep it when editing the fixture.
    ASSERT_EQ(info->hitDataList.size(), 3u);
    const HitData& end = info->hitDataList[1];
    EXPECT_EQ(end.index, HitDataIndexName::STRONG_ATK_END);
    EXPECT_EQ(end.hitType, HitType::BROKEN);
    EXPECT_EQ(end.hitAnimation, HitAnimation::HIT_BACK);
    EXPECT_EQ(end.hitSound, SoundIndex::HIT_5);
    EXPECT_EQ(end.pushType, PushType::STRONG_ATTACK);
    EXPECT_EQ(end.damageType, HitDamageType::DAMAGE_X_4);
    EXPECT_EQ(end.hitFx, "") << "null means no effect";
    EXPECT_FLOAT_EQ(end.pushDirection, 20.0f);
    EXPECT_FLOAT_EQ(end.stunTime, 0.6f);
    EXPECT_FALSE(end.canCounter);
    EXPECT_TRUE(end.canBreakBlock);

    ASSERT_EQ(info->soundData.size(), 2u);
    EXPECT_EQ(info->soundData[0].soundIndex, SoundIndex::KI_CHARGE_LOOP);
    EXPECT_FLOAT_EQ(info->soundData[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(info->soundData[0].pitch, 1.2f);
    EXPECT_TRUE(info->soundData[0].isLoop);
    // This second entry is the one that relies on defaults. Together with the first, which sets
    // its own volume, pitch and loop flag, it shows that defaults are applied per entry and do not
    // carry over from the entry before.
    EXPECT_EQ(info->soundData[1].clip, "Sounds/test_hit");
    EXPECT_FLOAT_EQ(info->soundData[1].volume, 0.7f) << "default volume";
    EXPECT_FLOAT_EQ(info->soundData[1].pitch, 1.0f) << "default pitch";
    EXPECT_FALSE(info->soundData[1].isLoop);
}

// FindHitData returns a pointer into hitDataList, not a copy, so the result is valid only while
// info lives and its list is unchanged. A name without a record gives nullptr, which callers have
// to check.
TEST(CharacterInfoTest, HitRecordLookupTakesTheFirstMatchAndReportsGaps) {
    auto info = CharacterInfo::FromJson(FullDocument(), "CharacterInfo/tester");
    ASSERT_NE(info, nullptr);
    const HitData* combo = info->FindHitData(HitDataIndexName::ATK_COMBO_1);
    ASSERT_NE(combo, nullptr);
    // Addresses are compared, not contents, so the test can tell which of the two records was
    // returned even if their fields were to become equal.
    EXPECT_EQ(combo, &info->hitDataList[0]) << "with two ATK_COMBO_1 records the first one wins";
    EXPECT_EQ(combo->hitType, HitType::NORMAL);
    EXPECT_EQ(info->FindHitData(HitDataIndexName::DASH_ATK), nullptr);

    const auto missing = info->MissingHitRecords();
    // The subtraction counts names, not records: three records cover two required names,
    // ATK_COMBO_1 and STRONG_ATK_END. Subtracting the list size of 3 would be wrong because of the
    // duplicate.
    EXPECT_EQ(missing.size(), kRequiredHitRecords.size() - 2);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), HitDataIndexName::ATK_COMBO_1), 0);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), HitDataIndexName::COUNTER), 1);
}

// Each case damages one value of the full asset; the asset must then be refused as a whole with
// one error line that names the asset and the place of the fault.
TEST(CharacterInfoTest, RefusesADamagedAssetWithOneLineNamingTheFault) {
    struct Case {
        const char* pointer;   // JSON pointer of the value to replace (or remove)
        nlohmann::json value;  // replacement; null with remove=true removes the member
        bool remove;
        const char* expected;  // part of the log line
    };
    // Near misses are chosen on purpose. The text "3" must not be converted to a number, 2.5 must
    // not be truncated, and 1 must not pass as a boolean. 5000000000 is a valid JSON integer but
    // exceeds 2147483647, the largest 32-bit signed value. Removing /atkData/3 leaves three of the
    // four required steps. The effectData rows show that an optional block is still checked
    // strictly once it is present.
    const Case cases[] = {
        {"/powerLv", "3", false, "powerLv: should be an integer, is string"},
        {"/powerLv", 2.5, false, "powerLv: should be an integer, is number"},
        {"/transformLevel", 5000000000LL, false, "transformLevel: integer out of range"},
        {"/fighterName", nullptr, true, "missing field \"fighterName\""},
        {"/kiColor", "#12345", false, "kiColor: \"#12345\" is not a colour"},
        {"/ghostColor", nlohmann::json::array({1, 2, 0}), false, "ghostColor: colour channels"},
        {"/atkData/2/endTime", "0.5", false, "atkData[2].endTime: should be a number, is string"},
        {"/atkData/3", nullptr, true, "atkData needs 4 combo steps, has 3"},
        {"/atkData/0/dashDirection", "BACKWARDS", false, "\"BACKWARDS\" is not a Direction"},
        {"/hitDataList/1/index", "ATK_COMBO_9", false,
         "hitDataList[1].index: \"ATK_COMBO_9\" is not a HitDataIndexName"},
        {"/hitDataList/0/damageType", 5, false, "5 is not a HitDamageType"},
        {"/hitDataList/0/canCounter", 1, false, "canCounter: should be a boolean, is integer"},
        {"/soundData/0/soundIndex", 13, false, "13 is not a SoundIndex"},
        {"/normalMoveData/projectile/template", nullptr, true,
         "normalMoveData.projectile: missing field \"template\""},
        {"/normalMoveData/projectile/offset", nlohmann::json::array({1}), false,
         "offset: should be [x, y] or [x, y, z]"},
        {"/specialSkillData/projectile", nlohmann::json::object(), false,
         "specialSkillData.projectile: should be an array, is object"},
        {"/counterStateData", 4, false, "counterStateData: should be an object, is integer"},
        {"/effectData", nlohmann::json{{"auraItem", {{"template", "Effects/aura_boss"}}}}, false,
         "effectData.auraItem: missing field \"offset\""},
        {"/effectData", nlohmann::json{{"moveFXItem", 3}}, false,
         "effectData.moveFXItem: should be an object, is integer"},
    };
    for (const Case& c : cases) {
        // Adds the pointer to any failure message inside the loop, since the rows share the same
        // lines of test code.
        SCOPED_TRACE(c.pointer);
        nlohmann::json doc = FullDocument();
        const nlohmann::json::json_pointer ptr(c.pointer);
        if (c.remove) {
            // A member can be erased only through its container, so the pointer is split: for
            // "/atkData/3" the parent is "/atkData" and the last part is "3".
            nlohmann::json& parent = doc[ptr.parent_pointer()];
            if (parent.is_array()) {
                // Erasing from an array takes an index, so the text "3" is converted to the number
                // 3. Passing the text itself would throw, because erasing by key works on objects
                // alone.
                parent.erase(std::stoul(ptr.back()));
            } else {
                parent.erase(ptr.back());
            }
        } else {
            // The non-const operator[] creates an object key that does not exist yet, so a row can
            // add a block as well as replace a value.
            doc[ptr] = c.value;
        }
        engine::LogCapture log;
        EXPECT_EQ(CharacterInfo::FromJson(doc, "CharacterInfo/tester"), nullptr);
        EXPECT_TRUE(log.Contains("[CharacterInfo] CharacterInfo/tester is not a CharacterInfo: "))
            << log.text();
        EXPECT_TRUE(log.Contains(c.expected)) << log.text();
        // Counting newlines proves that loading reports one fault per asset. Contains alone would
        // also accept a log with further lines about the same fault.
        EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
    }
}

// An item is tested as a whole: absent means its pointer-like member is false, present means it
// holds a template and an offset. The two states differ even when the template is empty.
TEST(CharacterInfoTest, EffectDataHoldsOnlyTheItemsTheFormNames) {
    auto plain = CharacterInfo::FromJson(FullDocument(), "CharacterInfo/tester");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->effectData.auraItem || plain->effectData.groundSmash);

    nlohmann::json doc = FullDocument();
    // In these nested lists a pair that starts with a string becomes an object member, while {0,
    // -50} starts with a number and becomes an array. The first offset has two numbers and the
    // second has three, so both accepted lengths are used.
    doc["effectData"] = {{"auraItem", {{"template", "Effects/aura_boss"}, {"offset", {0, -50}}}},
                         {"groundSmash", {{"template", ""}, {"offset", {0, -45, 0}}}}};
    auto info = CharacterInfo::FromJson(doc, "CharacterInfo/tester");
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->effectData.auraItem);
    EXPECT_EQ(info->effectData.auraItem->template_, "Effects/aura_boss");
    EXPECT_FLOAT_EQ(info->effectData.auraItem->offset.y, -50.0f);
    // An empty template is kept: that form shows no ground impact.
    ASSERT_TRUE(info->effectData.groundSmash);
    EXPECT_EQ(info->effectData.groundSmash->template_, "");
    // Naming two items must not bring the others into being.
    EXPECT_FALSE(info->effectData.moveFXItem);
}

// Two stages of refusal are told apart by their wording. A document with a wrong or absent
// "$type", or one that is no object, is refused with the "Resource" line before its fields matter.
// The mistyped fixture gets past that stage and is refused for a field, with the "[CharacterInfo]"
// line.
TEST(CharacterInfoTest, RefusesDocumentsThatAreNoCharacterInfoWithOneLine) {
    struct Case {
        nlohmann::json document;
        const char* expected;
    };
    // Both copies keep all the fields of a good asset, so the type tag alone can be the reason for
    // the refusal.
    nlohmann::json otherType = FullDocument();
    otherType["$type"] = "ConfigWarrior";
    nlohmann::json untyped = FullDocument();
    untyped.erase("$type");
    const Case cases[] = {
        {ReadJsonFile(FixturePath("character_mistyped.json")),
         "[CharacterInfo] CharacterInfo/x is not a CharacterInfo: powerLv: should be an integer"},
        {otherType, "Resource 'CharacterInfo/x' is not a CharacterInfo: it is a ConfigWarrior"},
        {untyped, "Resource 'CharacterInfo/x' is not a CharacterInfo: it is no \"$type\""},
        {nlohmann::json::array({1, 2}), "Resource 'CharacterInfo/x' is not a CharacterInfo"},
        // A file that failed to parse arrives as a discarded value.
        {nlohmann::json(nlohmann::json::value_t::discarded),
         "Resource 'CharacterInfo/x' is not a CharacterInfo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        engine::LogCapture log;
        EXPECT_EQ(CharacterInfo::FromJson(c.document, "CharacterInfo/x"), nullptr);
        EXPECT_TRUE(log.Contains(c.expected)) << log.text();
        EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
    }
}
