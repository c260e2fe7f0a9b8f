#pragma once
// The tuning asset of one fighter form ("CharacterInfo/<config_asset>"): its animator, power
// level, colours, the timings and costs of every move, the projectiles and effects they spawn,
// its hit records and its sounds. Times are seconds from the start of the state that uses them,
// KI amounts are in the unit of the fighter's maximum KI, offsets are in the fighter's body frame
// (x towards the opponent, world units). The numbers that grow with power (HP, KI, speed, damage
// taken) live in the ConfigWarriorPower table, keyed by powerLv.
//
// The asset is authored data: the game never writes it. Its JSON form is described in
// docs/fighter_data.md.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "fighter/fighter_enums.h"
#include "fighter/hit_data.h"
#include "fighter/push_type.h"
#include "fx/fighter_effect_data.h"
#include "fx/sound_data.h"

namespace auraduel {

// An effect or a skill object to spawn. `template_` is the template's resource path (JSON
// "template"); it is spawned `timeCreate` seconds into the state at `offset` in the body frame.
// With `isAutoDestroy` the object removes itself, so the state need not despawn it.
struct ParticleEffect {
    std::string template_;
    float timeCreate = 0.0f;
    engine::Vector3 offset;
    bool isAutoDestroy = false;
};

// Same layout as ParticleEffect; the template carries a skill object (ki blast, ball, beam).
struct Projectile {
    std::string template_;
    float timeCreate = 0.0f;
    engine::Vector3 offset;
    bool isAutoDestroy = false;
};

// One step of the four-step combo.
struct AtkStateData {
    SoundIndex atkSound = SoundIndex::None;
    PushType pushType = PushType::NONE;  // the step's lunge
    float endTime = 0.0f;                // the step ends after this
    float changeTime = 0.0f;             // the chaining window opens after this
    bool needHitEnemy = false;           // the next step needs a landed hit
    bool needDash = false;               // chain into the next step through a dash ...
    float dashTime = 0.0f;
    Direction dashDirection = Direction::NONE;
    bool needPush = false;                   // ... or through a push move
    PushType autoPushType = PushType::NONE;  // not read by the game
};

struct SuperMoveData {
    SoundIndex atkSound = SoundIndex::None;
    float endAtkTime = 0.0f;
};

struct DashAtkStateData {
    float dashTime = 0.0f;  // length of the dash that precedes a dash attack
    float endTime = 0.0f;
    float changeTime = 0.0f;
    float kiCost = 0.0f;
};

// Kept for completeness of the asset; every dash takes its timing from its DashSatetParam and no
// dash costs KI by itself.
struct DashStateData {
    float waitTime = 0.0f;
    float kiCost = 0.0f;
};

struct ChargeEnergyData {
    float recoverySpd = 0.0f;       // KI per second while charging
    float waitTime = 0.0f;          // wind-up before KI flows
    float tranformNeedKi = 0.0f;    // KI needed for, and spent by, a transformation
    float tranformWaitTime = 0.0f;  // start of the transform animation
    float tranformEndTime = 0.0f;   // length of the transform state
    float powerupNeedKi = 0.0f;     // KI spent by a power-up
    float powerupEndTime = 0.0f;    // length of the power-up state
};

struct CounterStateData {
    float counterEndTime = 0.0f;
    float canCounterTime = 0.0f;  // the counter window closes after this
    float counterActiveEndTime = 0.0f;
    bool needDash = false;
    Direction dasDirection = Direction::NONE;
    float dashTime = 0.0f;
    std::vector<ParticleEffect> particleFx;  // ascending timeCreate
};

struct NormalMoveData {
    Projectile projectile;
    ParticleEffect particleFx;
    float endTime = 0.0f;
    float kiCost = 0.0f;
};

struct SpecialSkillData {
    std::vector<Projectile> projectile;     // ascending timeCreate
    std::vector<ParticleEffect> prepareFx;  // ascending timeCreate
    float chargeEnergyTime = 0.0f;
    float activeTime = 0.0f;  // > 0: spawned objects wait and are released from this time
    float endTime = 0.0f;
    float activeDelayTime = 0.0f;  // > 0: release one object every activeDelayTime seconds
    float kiCost = 0.0f;
};

struct UltimateMoveData {
    Projectile projectile;
    std::vector<ParticleEffect> prepareFx;  // ascending timeCreate
    float endTime = 0.0f;
    float chargeEnergyTime = 0.0f;
    float pushSpeed = 0.0f;  // not read by the game
    float kiCost = 0.0f;
};

// Number of combo steps; atkData holds exactly this many records.
inline constexpr size_t kComboStepCount = 4;

struct CharacterInfo {
    std::string fighterName;
    std::string animatorController;  // loaded from "Animator/<animatorController>"
    // The asset's own name ("ryvan_ember", from its path), which is also the puppet form the
    // fighter wears in it.
    std::string configAsset;
    int powerLv = 0;         // ConfigWarriorPower id of the form's base level
    int transformLevel = 0;  // ConfigWarrior id of the next form; 0 for none
    engine::Color kiColor;
    engine::Color ghostColor;
    engine::Color outlineColor;
    float kiHitRecover = 0.0f;  // KI regained when a combo step that landed a hit ends
    NormalMoveData normalMoveData;
    UltimateMoveData ultimateMoveData;
    SpecialSkillData specialSkillData;
    SuperMoveData superMoveData;
    ChargeEnergyData chargeEnergyData;
    std::vector<AtkStateData> atkData;  // combo steps 0..3
    CounterStateData counterStateData;
    DashStateData dashStateData;
    DashAtkStateData dashAtkStateData;
    std::vector<HitData> hitDataList;
    std::vector<SoundData> soundData;
    // Optional: the effect items this form uses in place of the fighter template's.
    FighterEffectData effectData;

    // The first hit record with that index, searched from the start; none when there is none.
    const HitData* FindHitData(HitDataIndexName index) const;
    // Indices of kRequiredHitRecords that the asset lacks, in that list's order.
    std::vector<HitDataIndexName> MissingHitRecords() const;

    // The asset's "$type".
    static constexpr std::string_view kAssetType = "CharacterInfo";

    // Builds the asset from its JSON form, an object with "$type": "CharacterInfo". A document
    // that is not a CharacterInfo gives none and one error line naming `path` and the first
    // fault; nothing is thrown. engine::Resources::Load<CharacterInfo> calls it.
    static std::shared_ptr<CharacterInfo> FromJson(const nlohmann::json& json,
                                                   std::string_view path);
};

// The tuning asset "CharacterInfo/{configName}"; none when there is no such resource.
std::shared_ptr<const CharacterInfo> LoadCharacterInfo(const std::string& configName);

}  // namespace auraduel
