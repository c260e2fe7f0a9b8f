/*
 * Turns a fighter's effect items into pooled instances placed around its body. Init caches the
 * body node, a helper point and the pool, then RegisterItems preloads the templates;
 * UseFormEffects later swaps the items and registers again. The effect methods work out a position
 * in the body's frame or the world's, then go through SpawnItemAt, Resolve and the pool. Aura and
 * ground charge instances are recorded in objectSpawn, which ShowAura and ShowAuraTranform share,
 * so hiding through either returns them all. Pool and body node are looked up on demand if Init
 * has not run.
 */
#include "fx/fighter_effect_spam.h"

#include <nlohmann/json.hpp>

#include "common/game_config.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/pool/pool_manager.h"
#include "engine/pool/spawn_pool.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/component_registry.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "fx/audio_handle.h"
#include "fx/character_outline.h"
#include "fx/ghost_effect.h"
#include "fx/hit_flash.h"
#include "fx/sound_data.h"

namespace engine {

template <>
struct FieldReader<auraduel::FighterEffectItem> {
    // Fills a fresh item and assigns it to `out` only at the end, so a failed read leaves `out` as
    // it was. A key left out gives the blank value, not the one `out` held: an object with only an
    // offset yields an empty template, which spawns nothing.
    static bool Read(const nlohmann::json& j, auraduel::FighterEffectItem& out,
                     std::string& error) {
        if (!j.is_object()) {
            error = "must be an object {\"template\": path, \"offset\": [x, y, z]}";
            return false;
        }
        auraduel::FighterEffectItem item;
        if (auto t = j.find("template"); t != j.end()) {
            if (!t->is_null() && !t->is_string()) {
                error = "'template' must be a resource path";
                return false;
            }
            // A null template passes the check above and leaves the path empty, which switches the
            // item off.
            if (t->is_string()) item.template_ = t->get<std::string>();
        }
        if (auto o = j.find("offset"); o != j.end()) {
            if (!o->is_array() || o->size() < 2 || o->size() > 3) {
                error = "'offset' must be [x, y] or [x, y, z]";
                return false;
            }
            // Starts at zero so that a two-number offset gets z = 0: [14, -38] becomes {14, -38,
            // 0}.
            float v[3] = {0, 0, 0};
            for (size_t i = 0; i < o->size(); ++i) {
                if (!(*o)[i].is_number()) {
                    error = "'offset' must hold numbers";
                    return false;
                }
                v[i] = (*o)[i].get<float>();
            }
            item.offset = {v[0], v[1], v[2]};
        }
        out = std::move(item);
        return true;
    }
};

}  // namespace engine

namespace auraduel {

void RegisterEffectComponents() {
    using engine::ComponentRegistry;
    engine::RegisterRenderComponents();
    engine::RegisterAudioComponents();
    ComponentRegistry::Register<AudioHandle>("AudioHandle");
    ComponentRegistry::Register<FighterEffectSpam>("FighterEffectSpam");
    ComponentRegistry::Register<GhostEffect>("GhostEffect");
    ComponentRegistry::Register<CharacterOutline>("CharacterOutline");
    ComponentRegistry::Register<HitFlash>("HitFlash");
}

void FighterEffectSpam::Deserialize(engine::ComponentReader& reader) {
    reader.Read("ghostTemplate", ghostTemplate);
    reader.Read("auraItem", auraItem);
    reader.Read("chargeKiGround1Item", chargeKiGround1Item);
    reader.Read("chargeKiGround2Item", chargeKiGround2Item);
    reader.Read("tranformAuraItem", tranformAuraItem);
    reader.Read("superAuraFx", superAuraFx);
    reader.Read("jumpFXItem", jumpFXItem);
    reader.Read("moveFXItem", moveFXItem);
    reader.Read("smokeFXItem", smokeFXItem);
    reader.Read("groundSmash", groundSmash);
    reader.Read("blockFxItem", blockFxItem);
}

void FighterEffectSpam::Init() {
    objectSpawn.clear();
    objectSpawn.reserve(8);
    scratch_.reserve(16);
    audioHandle = GetComponent<AudioHandle>();
    _trans = transform().childCount() > 0 ? transform().GetChild(0) : &transform();
    // Kept across repeated Init calls, so a second one adds no second point. The neutral pose
    // under the body lets CalculatorSpawnPosition use plain body-frame offsets.
    if (!_tmpTrans) {
        engine::GameObject* point = engine::GameObject::Create("SpamEffPoint", _trans);
        point->transform().SetLocalPosition({0, 0, 0});
        point->transform().SetLocalScale({1, 1, 1});
        _tmpTrans = &point->transform();
    }
    effectPool = engine::PoolManager::Find(GameConfig::EFFECT_POOL_NAME);
    RegisterItems();
}

// AddNewTemplate skips paths the pool already has, so running this again for each form only adds
// the new ones. When two items share a path, the first registration decides the preload count.
// superAuraFx is left out because nothing here spawns it.
void FighterEffectSpam::RegisterItems() {
    AddNewTemplate(ghostTemplate, kGhostPreload, kGhostPreload);
    for (const FighterEffectItem* item : {&auraItem, &tranformAuraItem, &chargeKiGround1Item,
                                          &chargeKiGround2Item, &groundSmash, &blockFxItem}) {
        AddNewTemplate(item->template_, 1, 1);
    }
    for (const FighterEffectItem* item : {&jumpFXItem, &smokeFXItem, &moveFXItem}) {
        AddNewTemplate(item->template_, kGroundFxPreload, kGroundFxPreload);
    }
}

void FighterEffectSpam::UseFormEffects(const FighterEffectData& data) {
    // The first call copies the current items as the template's own, so it must come after
    // Deserialize and before anything else changes them. Later calls keep that copy; taking it
    // again would make a previous form's items the defaults.
    if (!templateItems_) {
        // Filled by position: the order must match the members of Items. They share one type, so a
        // swapped pair would still compile.
        templateItems_ = Items{
            auraItem,   chargeKiGround1Item, chargeKiGround2Item, tranformAuraItem, superAuraFx,
            jumpFXItem, moveFXItem,          smokeFXItem,         groundSmash,      blockFxItem};
    }
    const Items& t = *templateItems_;
    // Falls back to the saved copy, not to the current member: if one form brings a larger aura
    // and the next names none, the next gets the template's aura back. An item is replaced whole,
    // path and offset together.
    auraItem = data.auraItem.value_or(t.aura);
    chargeKiGround1Item = data.chargeKiGround1Item.value_or(t.ground1);
    chargeKiGround2Item = data.chargeKiGround2Item.value_or(t.ground2);
    tranformAuraItem = data.tranformAuraItem.value_or(t.transformAura);
    superAuraFx = data.superAuraFx.value_or(t.superAura);
    jumpFXItem = data.jumpFXItem.value_or(t.jump);
    moveFXItem = data.moveFXItem.value_or(t.move);
    smokeFXItem = data.smokeFXItem.value_or(t.smoke);
    groundSmash = data.groundSmash.value_or(t.smash);
    blockFxItem = data.blockFxItem.value_or(t.block);
    RegisterItems();
}

// Looks the pool up again while none is held, so a pool created after Init is still found; making
// one is the last resort.
engine::SpawnPool* FighterEffectSpam::Pool() {
    if (effectPool) return effectPool.get();
    effectPool = engine::PoolManager::Find(GameConfig::EFFECT_POOL_NAME);
    if (!effectPool) {
        engine::Log::Info(std::string("[FighterEffectSpam] No pool '") +
                          GameConfig::EFFECT_POOL_NAME + "'; made one");
        effectPool = engine::PoolManager::Create(GameConfig::EFFECT_POOL_NAME);
    }
    return effectPool.get();
}

// Maps a path to its template, loading it on first use. The returned reference points into known_,
// and a later call that appends may move the entries, so use it at once and do not store it.
const std::shared_ptr<const engine::Template>& FighterEffectSpam::Resolve(const std::string& path) {
    for (const Known& k : known_) {
        if (k.path == path) return k.tmpl;
    }
    std::shared_ptr<const engine::Template> tmpl =
        engine::Resources::Instance().Load<engine::Template>(path);
    if (!tmpl) {
        // An empty node that goes back by itself: the caller can still place it, and the pool's
        // books stay balanced.
        engine::Log::Warning("[FighterEffectSpam] Effect template '" + path +
                             "' is missing; an empty stand-in is used");
        nlohmann::json component = nlohmann::json::object();
        component["type"] = "AutoDestroyFX";
        component["lifeTime"] = kMissingTemplateLife;
        nlohmann::json tree = nlohmann::json::object();
        tree["name"] = "missing_effect";
        tree["components"] = nlohmann::json::array({component});
        tmpl = std::make_shared<engine::Template>(std::move(tree), path);
    }
    known_.push_back({path, std::move(tmpl)});
    return known_.back().tmpl;
}

void FighterEffectSpam::AddNewTemplate(const std::string& templatePath, int preloadAmount,
                                       int limitAmount) {
    (void)limitAmount;
    // Checked before Pool(), so an item without a template never causes a pool to be made.
    if (templatePath.empty()) return;
    engine::SpawnPool* pool = Pool();
    // Asking the pool first avoids loading a template that another fighter has already registered.
    if (!pool || pool->HasTemplate(templatePath)) return;
    pool->AddNewTemplate(Resolve(templatePath), preloadAmount);
}

engine::Transform* FighterEffectSpam::SpawnTemplate(const std::string& templatePath) {
    engine::SpawnPool* pool = Pool();
    if (!pool || templatePath.empty()) return nullptr;
    return pool->SpawnTemplate(Resolve(templatePath));
}

void FighterEffectSpam::DespawnObject(engine::Transform* node) {
    if (!node) return;
    if (engine::SpawnPool* pool = Pool()) pool->DespawnObject(node);
}

void FighterEffectSpam::DespawnObjects(const std::vector<engine::Transform*>& nodes) {
    for (engine::Transform* n : nodes) DespawnObject(n);
}

// Only the position is set; the node's rotation and scale are left as the pool gives them. The
// result can be null, so callers check it or pass it to a method that accepts null.
engine::Transform* FighterEffectSpam::SpawnItemAt(const FighterEffectItem& item,
                                                  engine::Vector3 position) {
    if (item.template_.empty()) return nullptr;
    engine::Transform* node = SpawnTemplate(item.template_);
    if (node) node->SetPosition(position);
    return node;
}

// Shares scratch_ with SetFlip. Both clear and refill it on each call, so its raw pointers must
// not be relied on afterwards.
void FighterEffectSpam::Tint(engine::Transform* node, engine::Color color) {
    if (!node) return;
    scratch_.clear();
    node->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(scratch_);
    // Through the material, so the template's own colours (a softer outer glow) stay as drawn.
    for (engine::SpriteRenderer* r : scratch_) r->material().SetColor(color);
}

// Writes false as well as true, since a reused node may still carry the flip of its last use. Null
// is accepted because SpawnMoveFX passes the spawn result straight in.
void FighterEffectSpam::SetFlip(engine::Transform* node, bool flip) {
    if (!node) return;
    scratch_.clear();
    node->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(scratch_);
    for (engine::SpriteRenderer* r : scratch_) r->SetFlipX(flip);
}

// An instance may have been destroyed in the meantime, hence the test of each reference. Clearing
// the list afterwards keeps a second hide from returning the same nodes twice.
void FighterEffectSpam::ReturnAuras() {
    for (const engine::Ref<engine::GameObject>& go : objectSpawn) {
        if (go) DespawnObject(&go->transform());
    }
    objectSpawn.clear();
}

// Showing does not first return what is already out: two shows in a row add two sets, and the next
// hide returns both. isOnGround counts only at the moment of showing.
void FighterEffectSpam::ShowAura(bool isShow, bool isOnGround, engine::Color auraColor) {
    if (!isShow) {
        if (audioHandle) audioHandle->StopSoundSmooth(SoundIndex::KI_CHARGE_LOOP);
        ReturnAuras();
        return;
    }
    if (audioHandle) {
        audioHandle->PlaySound(SoundIndex::KI_CHARGE_START);
        audioHandle->PlaySound(SoundIndex::KI_CHARGE_LOOP);
    }
    // The aura uses the world-frame position, so its offset does not mirror with the body; the
    // ground charges below use the body frame.
    if (engine::Transform* aura =
            SpawnItemAt(auraItem, CalculatorSpawnPosition2(auraItem.offset))) {
        Tint(aura, auraColor);
        objectSpawn.push_back(&aura->gameObject());
    }
    if (isOnGround) {
        for (const FighterEffectItem* item : {&chargeKiGround1Item, &chargeKiGround2Item}) {
            if (engine::Transform* fx = SpawnItemAt(*item, CalculatorSpawnPosition(item->offset)))
                objectSpawn.push_back(&fx->gameObject());
        }
    }
}

// Leaves the sounds alone: hiding here returns the charge aura as well, but only ShowAura(false)
// stops its loop.
void FighterEffectSpam::ShowAuraTranform(bool isShow, engine::Color auraColor) {
    if (!isShow) {
        ReturnAuras();
        return;
    }
    if (engine::Transform* aura =
            SpawnItemAt(tranformAuraItem, CalculatorSpawnPosition2(tranformAuraItem.offset))) {
        Tint(aura, auraColor);
        objectSpawn.push_back(&aura->gameObject());
    }
}

// The sound plays even when the jump item names no template.
void FighterEffectSpam::SpawnJumpFX() {
    if (audioHandle) audioHandle->PlaySound(SoundIndex::JUMP);
    SpawnItemAt(jumpFXItem, CalculatorSpawnPosition(jumpFXItem.offset));
}

// The body frame mirrors the streak's position, but not its picture; isFlip turns the sprites.
void FighterEffectSpam::SpawnMoveFX(bool isFlip) {
    SetFlip(SpawnItemAt(moveFXItem, CalculatorSpawnPosition(moveFXItem.offset)), isFlip);
}

void FighterEffectSpam::SpawnSmokeFX() {
    SpawnItemAt(smokeFXItem, CalculatorSpawnPosition(smokeFXItem.offset));
}

void FighterEffectSpam::SpawnGroundSmashFX() {
    SpawnItemAt(groundSmash, CalculatorSpawnPosition2(groundSmash.offset));
}

// Uses the caller's position as it is; the offset in blockFxItem has no effect here.
void FighterEffectSpam::SpawnBlockFX(engine::Vector3 position) {
    SpawnItemAt(blockFxItem, position);
}

// Moves the helper point to the offset and reads back its world position. With an unrotated body
// at (100, 50) and scale (-1, 1), the smoke offset (14, -38) gives (86, 12). Before Init there is
// no point, so the body transforms the offset itself.
engine::Vector3 FighterEffectSpam::CalculatorSpawnPosition(engine::Vector3 offset) {
    if (!_tmpTrans) {
        engine::Transform* body =
            transform().childCount() > 0 ? transform().GetChild(0) : &transform();
        return body->TransformPoint(offset);
    }
    _tmpTrans->SetLocalPosition(offset);
    return _tmpTrans->position();
}

// Plain addition, so the body's rotation, scale and mirroring do not touch the offset: a body at
// (100, 50) with the aura offset (0, -46) gives (100, 4).
engine::Vector3 FighterEffectSpam::CalculatorSpawnPosition2(engine::Vector3 offset) {
    const engine::Transform* body =
        _trans ? _trans : (transform().childCount() > 0 ? transform().GetChild(0) : &transform());
    return body->position() + offset;
}

// Tests effectPool itself instead of calling Pool(), which could create a new pool during
// teardown. If the pool is already gone, the references are simply dropped.
void FighterEffectSpam::OnDestroy() {
    // Auras of a fighter that goes mid-battle go back rather than hanging in the air.
    if (effectPool) ReturnAuras();
    objectSpawn.clear();
}

}  // namespace auraduel
