/*
 * Turns a fighter's JSON document into a checked CharacterInfo, or refuses it whole.
 * LoadCharacterInfo builds the path and asks Resources for the asset; FromJson checks the asset
 * type and starts a DataReader on the root, and the ReadRecord overloads cover the character and
 * its nested moves, hits, sounds and effects. They report to one reader, so an error at any depth
 * ends in a log line and a null pointer. Once loaded, FindHitData and MissingHitRecords answer
 * from the list of hit records.
 */
#include "fighter/character_info.h"

#include "common/game_config.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "fighter/data_reader.h"

namespace auraduel {

using json = nlohmann::json;

namespace {
// What an authored number may be (docs/fighter_data.md). Wide enough for any design, narrow
// enough that the arithmetic the states do with them stays meaningful.
constexpr Range kTime{0, 60};               // seconds into a state
constexpr Range kKi{0, 100000};             // KI amounts, and KI per second
constexpr Range kOffset{-10000, 10000};     // body-frame offsets, world units
constexpr Range kAngle{-360, 360};          // degrees
constexpr Range kSpeed{0, 100000};          // world units per second
constexpr Range kLevel{0, 1000};            // ConfigWarriorPower ids
// The upper bound is the largest signed 32-bit value, so an id that passes fits such an integer.
constexpr Range kWarriorId{0, 2147483647};  // ConfigWarrior ids (0: none)
constexpr Range kVolume{0, 1};
// The lower bound lies above zero, so a pitch of 0 is refused, while a volume of 0 is allowed.
constexpr Range kPitch{0.1, 4};
}  // namespace

// Every record lists its members once, in declaration order. Members with a default of their own
// in the data model (a sound's volume, pitch and loop flag) and the two values the game never
// reads (autoPushType, pushSpeed) and the form's own effect items (effectData, each item on
// its own) may be left out; everything else is required, so a misspelt
// name shows up as a missing field.

void ReadRecord(DataReader& r, const json& j, ParticleEffect& out) {
    // The key in the data is "template"; the member has a trailing underscore because that word is
    // reserved in C++.
    r.Field(j, "template", out.template_);
    r.Field(j, "timeCreate", out.timeCreate, kTime);
    r.Field(j, "offset", out.offset, kOffset);
    r.Field(j, "isAutoDestroy", out.isAutoDestroy);
}

void ReadRecord(DataReader& r, const json& j, Projectile& out) {
    r.Field(j, "template", out.template_);
    r.Field(j, "timeCreate", out.timeCreate, kTime);
    r.Field(j, "offset", out.offset, kOffset);
    r.Field(j, "isAutoDestroy", out.isAutoDestroy);
}

// One step of the combo. The need flags switch no check off: dashTime and dashDirection must be
// present even where needDash is false.
void ReadRecord(DataReader& r, const json& j, AtkStateData& out) {
    r.Field(j, "atkSound", out.atkSound);
    r.Field(j, "pushType", out.pushType);
    r.Field(j, "endTime", out.endTime, kTime);
    // Each time is checked only against kTime, not against the other times of the step, so a
    // changeTime later than endTime still loads.
    r.Field(j, "changeTime", out.changeTime, kTime);
    r.Field(j, "needHitEnemy", out.needHitEnemy);
    r.Field(j, "needDash", out.needDash);
    r.Field(j, "dashTime", out.dashTime, kTime);
    r.Field(j, "dashDirection", out.dashDirection);
    r.Field(j, "needPush", out.needPush);
    r.OptionalField(j, "autoPushType", out.autoPushType);
}

void ReadRecord(DataReader& r, const json& j, SuperMoveData& out) {
    r.Field(j, "atkSound", out.atkSound);
    r.Field(j, "endAtkTime", out.endAtkTime, kTime);
}

void ReadRecord(DataReader& r, const json& j, DashAtkStateData& out) {
    r.Field(j, "dashTime", out.dashTime, kTime);
    r.Field(j, "endTime", out.endTime, kTime);
    r.Field(j, "changeTime", out.changeTime, kTime);
    r.Field(j, "kiCost", out.kiCost, kKi);
}

void ReadRecord(DataReader& r, const json& j, DashStateData& out) {
    r.Field(j, "waitTime", out.waitTime, kTime);
    r.Field(j, "kiCost", out.kiCost, kKi);
}

void ReadRecord(DataReader& r, const json& j, ChargeEnergyData& out) {
    r.Field(j, "recoverySpd", out.recoverySpd, kKi);
    r.Field(j, "waitTime", out.waitTime, kTime);
    // Keys are matched exactly as spelled here. Changing the spelling in this code alone would
    // make existing data fail with a missing field, so data and code must change together; the
    // same goes for "dasDirection" below.
    r.Field(j, "tranformNeedKi", out.tranformNeedKi, kKi);
    r.Field(j, "tranformWaitTime", out.tranformWaitTime, kTime);
    r.Field(j, "tranformEndTime", out.tranformEndTime, kTime);
    r.Field(j, "powerupNeedKi", out.powerupNeedKi, kKi);
    r.Field(j, "powerupEndTime", out.powerupEndTime, kTime);
}

void ReadRecord(DataReader& r, const json& j, CounterStateData& out) {
    r.Field(j, "counterEndTime", out.counterEndTime, kTime);
    r.Field(j, "canCounterTime", out.canCounterTime, kTime);
    r.Field(j, "counterActiveEndTime", out.counterActiveEndTime, kTime);
    r.Field(j, "needDash", out.needDash);
    r.Field(j, "dasDirection", out.dasDirection);
    r.Field(j, "dashTime", out.dashTime, kTime);
    r.Field(j, "particleFx", out.particleFx);
}

void ReadRecord(DataReader& r, const json& j, NormalMoveData& out) {
    // Nested records are read with the same reader, so an error inside the projectile or the
    // effect fails the whole character, not just this move.
    r.Field(j, "projectile", out.projectile);
    r.Field(j, "particleFx", out.particleFx);
    r.Field(j, "endTime", out.endTime, kTime);
    r.Field(j, "kiCost", out.kiCost, kKi);
}

void ReadRecord(DataReader& r, const json& j, SpecialSkillData& out) {
    r.Field(j, "projectile", out.projectile);
    r.Field(j, "prepareFx", out.prepareFx);
    r.Field(j, "chargeEnergyTime", out.chargeEnergyTime, kTime);
    r.Field(j, "activeTime", out.activeTime, kTime);
    r.Field(j, "endTime", out.endTime, kTime);
    r.Field(j, "activeDelayTime", out.activeDelayTime, kTime);
    r.Field(j, "kiCost", out.kiCost, kKi);
}

void ReadRecord(DataReader& r, const json& j, UltimateMoveData& out) {
    r.Field(j, "projectile", out.projectile);
    r.Field(j, "prepareFx", out.prepareFx);
    r.Field(j, "endTime", out.endTime, kTime);
    r.Field(j, "chargeEnergyTime", out.chargeEnergyTime, kTime);
    // Left out, pushSpeed keeps its default; when present it must still lie within kSpeed.
    r.OptionalField(j, "pushSpeed", out.pushSpeed, kSpeed);
    r.Field(j, "kiCost", out.kiCost, kKi);
}

void ReadRecord(DataReader& r, const json& j, HitData& out) {
    // This is the key FindHitData searches by. Nothing here refuses two records with the same
    // index.
    r.Field(j, "index", out.index);
    r.Field(j, "hitType", out.hitType);
    r.Field(j, "hitAnimation", out.hitAnimation);
    r.Field(j, "hitSound", out.hitSound);
    r.Field(j, "pushType", out.pushType);
    r.Field(j, "damageType", out.damageType);
    // "none allowed": null or "" mean no effect.
    if (r.ok() && j.contains("hitFx") && j.at("hitFx").is_null()) {
        // Only an explicit null comes here. A record without the key goes to the other branch and
        // fails as a missing field, so "no effect" has to be written out.
        out.hitFx.clear();
    } else {
        r.Field(j, "hitFx", out.hitFx);
    }
    // Angles are checked, not wrapped: -90 and 270 both pass and stay as written, while 450 is
    // refused.
    r.Field(j, "pushDirection", out.pushDirection, kAngle);
    r.Field(j, "stunTime", out.stunTime, kTime);
    r.Field(j, "canCounter", out.canCounter);
    r.Field(j, "canBreakBlock", out.canBreakBlock);
}

void ReadRecord(DataReader& r, const json& j, SoundData& out) {
    r.Field(j, "soundIndex", out.soundIndex);
    r.Field(j, "clip", out.clip);
    // Left out, these three keep the defaults of SoundData; a volume of 1.5 is an error and is not
    // clamped to 1.
    r.OptionalField(j, "volume", out.volume, kVolume);
    r.OptionalField(j, "pitch", out.pitch, kPitch);
    r.OptionalField(j, "isLoop", out.isLoop);
}

void ReadRecord(DataReader& r, const json& j, FighterEffectItem& out) {
    r.Field(j, "template", out.template_);
    r.Field(j, "offset", out.offset);
}

void ReadRecord(DataReader& r, const json& j, FighterEffectData& out) {
    // Checked first because contains() is simply false on an array or a number, which would
    // otherwise read as a fighter with no effects of its own.
    if (!j.is_object()) return r.Fail("should be an object of effect items");
    // Reads one optional item. An absent key leaves its slot untouched, so data with only
    // "auraItem" fills that slot and leaves the other nine empty. The item is read into a local
    // value and moved over only while the reader is still ok, so a half-read item never reaches
    // the slot.
    const auto item = [&](std::string_view name, std::optional<FighterEffectItem>& slot) {
        if (!j.contains(std::string(name))) return;
        FighterEffectItem value;
        r.Field(j, name, value);
        if (r.ok()) slot = std::move(value);
    };
    item("auraItem", out.auraItem);
    item("chargeKiGround1Item", out.chargeKiGround1Item);
    item("chargeKiGround2Item", out.chargeKiGround2Item);
    item("tranformAuraItem", out.tranformAuraItem);
    item("superAuraFx", out.superAuraFx);
    item("jumpFXItem", out.jumpFXItem);
    item("moveFXItem", out.moveFXItem);
    item("smokeFXItem", out.smokeFXItem);
    item("groundSmash", out.groundSmash);
    item("blockFxItem", out.blockFxItem);
}

void ReadRecord(DataReader& r, const json& j, CharacterInfo& out) {
    r.Field(j, "fighterName", out.fighterName);
    r.Field(j, "animatorController", out.animatorController);
    r.Field(j, "powerLv", out.powerLv, kLevel);
    r.Field(j, "transformLevel", out.transformLevel, kWarriorId);
    r.Field(j, "kiColor", out.kiColor);
    r.Field(j, "ghostColor", out.ghostColor);
    r.Field(j, "outlineColor", out.outlineColor);
    r.Field(j, "kiHitRecover", out.kiHitRecover, kKi);
    r.Field(j, "normalMoveData", out.normalMoveData);
    r.Field(j, "ultimateMoveData", out.ultimateMoveData);
    r.Field(j, "specialSkillData", out.specialSkillData);
    r.Field(j, "superMoveData", out.superMoveData);
    r.Field(j, "chargeEnergyData", out.chargeEnergyData);
    r.Field(j, "atkData", out.atkData);
    // The count is compared only while the reader is ok. After an earlier error atkData may be
    // empty or incomplete, and a complaint about its size would hide the real cause.
    if (r.ok() && out.atkData.size() != kComboStepCount) {
        r.Fail("atkData needs " + std::to_string(kComboStepCount) + " combo steps, has " +
               std::to_string(out.atkData.size()));
    }
    r.Field(j, "counterStateData", out.counterStateData);
    r.Field(j, "dashStateData", out.dashStateData);
    r.Field(j, "dashAtkStateData", out.dashAtkStateData);
    r.Field(j, "hitDataList", out.hitDataList);
    r.Field(j, "soundData", out.soundData);
    r.OptionalField(j, "effectData", out.effectData);
}

// Searches in data order, so the first of several records with the same index wins. The result is
// null when there is none, and otherwise points into hitDataList: it must not be used after that
// list changes or this object is gone.
const HitData* CharacterInfo::FindHitData(HitDataIndexName index) const {
    for (const HitData& hit : hitDataList) {
        if (hit.index == index) return &hit;
    }
    return nullptr;
}

// Collects every required index without a record, in the order of kRequiredHitRecords, so a caller
// can report them all together; an empty result means none is missing. FromJson does not call
// this, so a character with gaps still loads.
std::vector<HitDataIndexName> CharacterInfo::MissingHitRecords() const {
    std::vector<HitDataIndexName> missing;
    for (HitDataIndexName index : kRequiredHitRecords) {
        if (!FindHitData(index)) missing.push_back(index);
    }
    return missing;
}

std::shared_ptr<CharacterInfo> CharacterInfo::FromJson(const json& document,
                                                       std::string_view path) {
    // A document of another asset type is refused with the resources' own line.
    if (!engine::Resources::CheckAssetType(document, kAssetType, path)) return nullptr;
    auto info = std::make_shared<CharacterInfo>();
    DataReader reader;
    // Fills the new object from the root of the document. On failure the partly filled object is
    // dropped with info, and callers see only the null pointer.
    reader.Value(document, *info);
    if (!reader.ok()) {
        engine::Log::Error("[CharacterInfo] " + std::string(path) +
                           " is not a CharacterInfo: " + reader.error());
        return nullptr;
    }
    // Keeps the part of the path after the last slash as the asset's name: "a/b/c" gives "c", and
    // a path without a slash is kept whole. It is set after reading because the name comes from
    // the path, not from the document.
    const size_t slash = path.find_last_of('/');
    info->configAsset =
        std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    return info;
}

// Takes the bare config name, which Fill puts into the path pattern. The result is const, so
// holders share the tuning data without being able to change it through this pointer.
std::shared_ptr<const CharacterInfo> LoadCharacterInfo(const std::string& configName) {
    return engine::Resources::Instance().Load<CharacterInfo>(
        GameConfig::Fill(GameConfig::FIGHETR_CONFIG_PATH, configName));
}

}  // namespace auraduel
