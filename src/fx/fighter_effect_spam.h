#pragma once
// A fighter's effect spawner: registers the fighter's effect templates with the battle's effect
// pool "InGameEffect", spawns them relative to the fighter and keeps the aura instances, which
// stay out until the next hide call returns them. Every other effect returns itself (its
// template carries AutoDestroyFX or AutoPlayAudio).
//
// Templates are named by resource path ("Effects/hit_spark"). A path that does not load is
// logged once and replaced by an empty stand-in that returns itself after half a second, so a
// missing effect never breaks the move that asked for it. Without a pool named "InGameEffect"
// (a fighter built outside a battle scene) Init makes one.
//
// Template component "FighterEffectSpam": the items below as {"template": path, "offset":
// [x, y, z]} under their field names, and "ghostTemplate" (a path). Offsets of body-frame items
// turn and mirror with the fighter's body; world-frame items (aura, transform aura, ground
// smash) are added to the body's world position as they are. A form's tuning asset may replace
// any of them (UseFormEffects). See docs/effects_audio.md.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

#include "engine/pool/spawn_pool.h"
#include "fx/fighter_effect_data.h"

namespace engine {
class ComponentReader;
class SpriteRenderer;
class Template;
}  // namespace engine

namespace auraduel {

class AudioHandle;

// Registers FighterEffectSpam, GhostEffect, CharacterOutline and AudioHandle, and the engine's
// sprite and audio components they use. The effect templates' own components (AutoDestroyFX,
// AutoMoveFX, AutoPlayAudio) are the battle's (RegisterBattleDataComponents). Harmless to call
// again.
void RegisterEffectComponents();

class FighterEffectSpam : public engine::Component {
  public:
    static constexpr int kGhostPreload = 10;
    // The flight streak, the smoke and the dust come every few frames while a fighter moves on
    // the ground, so several are out at once: made in advance, the first run along the ground
    // makes nothing.
    static constexpr int kGroundFxPreload = 6;
    // How long a stand-in for a missing template stays out.
    static constexpr float kMissingTemplateLife = 0.5f;

    engine::Transform* _trans = nullptr;     // the fighter's body node (its first child)
    engine::Transform* _tmpTrans = nullptr;  // "SpamEffPoint" under it
    AudioHandle* audioHandle = nullptr;
    engine::Ref<engine::SpawnPool> effectPool;

    // Defaults fit the shipped fighters (a 90-unit body whose node sits at its centre, so the
    // feet are 45 below it) and the templates in assets/Effects.
    std::string ghostTemplate = "Effects/ghost_part";
    FighterEffectItem auraItem{"Effects/aura", {0, -46, 0}};
    FighterEffectItem chargeKiGround1Item{"Effects/charge_ground_1", {0, -45, 0}};
    FighterEffectItem chargeKiGround2Item{"Effects/charge_ground_2", {0, -44, 0}};
    FighterEffectItem tranformAuraItem{"Effects/aura_transform", {0, -46, 0}};
    FighterEffectItem superAuraFx{};  // kept for templates; nothing shows it
    FighterEffectItem jumpFXItem{"Effects/jump_dust", {0, -45, 0}};
    FighterEffectItem moveFXItem{"Effects/move_streak", {-12, -20, 0}};
    FighterEffectItem smokeFXItem{"Effects/smoke", {14, -38, 0}};
    FighterEffectItem groundSmash{"Effects/ground_smash", {0, -45, 0}};
    FighterEffectItem blockFxItem{"Effects/block_spark", {0, 0, 0}};

    // Aura instances shown now, returned together by the next hide call.
    std::vector<engine::Ref<engine::GameObject>> objectSpawn;

    void Init();
    // Wears the items of a fighter form: each one `data` names replaces the template's, the
    // others are the template's again (a form after a transformation may name fewer), and the
    // templates new to the pool are registered as Init registers its own. The battle calls it
    // whenever the fighter's tuning asset is (re)loaded; aura instances out now stay out until
    // the next hide call.
    void UseFormEffects(const FighterEffectData& data);
    // Registers `templatePath` unless the pool knows it, making `preloadAmount` instances.
    // Instances are never culled; `limitAmount` is not used.
    void AddNewTemplate(const std::string& templatePath, int preloadAmount, int limitAmount);
    // An active instance of the template, not yet placed (callers place it); none only when
    // there is no pool at all.
    engine::Transform* SpawnTemplate(const std::string& templatePath);
    void DespawnObject(engine::Transform* node);
    void DespawnObjects(const std::vector<engine::Transform*>& nodes);

    void ShowAura(bool isShow, bool isOnGround, engine::Color auraColor);
    void ShowAuraTranform(bool isShow, engine::Color auraColor);
    void SpawnJumpFX();
    void SpawnMoveFX(bool isFlip);
    void SpawnSmokeFX();
    void SpawnGroundSmashFX();
    void SpawnBlockFX(engine::Vector3 position);
    // Body position of an offset (turns and mirrors with the body) and world position (body
    // position plus the offset as it is).
    engine::Vector3 CalculatorSpawnPosition(engine::Vector3 offset);
    engine::Vector3 CalculatorSpawnPosition2(engine::Vector3 offset);

    void Deserialize(engine::ComponentReader& reader);

  protected:
    void OnDestroy() override;

  private:
    struct Known {
        std::string path;
        std::shared_ptr<const engine::Template> tmpl;
    };
    const std::shared_ptr<const engine::Template>& Resolve(const std::string& path);
    engine::SpawnPool* Pool();
    // Spawns `item` at `position`; none when the item names no template.
    engine::Transform* SpawnItemAt(const FighterEffectItem& item, engine::Vector3 position);
    void Tint(engine::Transform* node, engine::Color color);
    void SetFlip(engine::Transform* node, bool flip);
    void ReturnAuras();

    void RegisterItems();

    // The template's own items, kept by the first Init or UseFormEffects.
    struct Items {
        FighterEffectItem aura, ground1, ground2, transformAura, superAura, jump, move, smoke,
            smash, block;
    };
    std::optional<Items> templateItems_;

    std::vector<Known> known_;
    std::vector<engine::SpriteRenderer*> scratch_;
};

}  // namespace auraduel
