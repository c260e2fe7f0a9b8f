/*
 * Counts effect requests and keeps some of their latest arguments. Only SpawnTemplate creates
 * objects, and it caches them by path in spawned_; despawning leaves that cache alone, so the next
 * spawn of a path returns the same node.
 */
#include "battle/fighter_effect_spam.h"

#include "engine/core/game_object.h"

namespace auraduel {

void FighterEffectSpam::Init() {
    ++initCalls;
}

void FighterEffectSpam::AddNewTemplate(const std::string& templatePath, int preloadAmount,
                                       int limitAmount) {
    (void)preloadAmount;
    (void)limitAmount;
    // A repeated path is dropped, so the list holds each path once, in order of first
    // registration.
    for (const std::string& known : registeredTemplates) {
        if (known == templatePath) return;
    }
    registeredTemplates.push_back(templatePath);
}

engine::Transform* FighterEffectSpam::SpawnTemplate(const std::string& templatePath) {
    ++spawnTemplateCalls;
    lastSpawnedTemplate = templatePath;
    // An entry whose node tests null is passed over, and a new entry for the same path is appended
    // behind it.
    for (Spawned& s : spawned_) {
        if (s.path == templatePath && s.node) return &s.node->transform();
    }
    engine::GameObject* go = engine::GameObject::Create("fx:" + templatePath);
    spawned_.push_back({templatePath, go});
    return &go->transform();
}

void FighterEffectSpam::DespawnObject(engine::Transform* node) {
    (void)node;
    ++despawnCalls;
}

void FighterEffectSpam::DespawnObjects(const std::vector<engine::Transform*>& nodes) {
    for (engine::Transform* n : nodes) DespawnObject(n);
}

void FighterEffectSpam::ShowAura(bool isShow, bool isOnGround, engine::Color auraColor) {
    (void)isOnGround;
    (void)auraColor;
    ++showAuraCalls;
    auraShown = isShow;
}

// Writes the same auraShown as ShowAura, so the flag reflects the latest call of either.
void FighterEffectSpam::ShowAuraTranform(bool isShow, engine::Color auraColor) {
    (void)auraColor;
    ++showAuraTranformCalls;
    auraShown = isShow;
}

void FighterEffectSpam::SpawnJumpFX() {
    ++jumpFxCalls;
}

void FighterEffectSpam::SpawnMoveFX(bool isFlip) {
    ++moveFxCalls;
    lastMoveFxFlip = isFlip;
}

void FighterEffectSpam::SpawnSmokeFX() {
    ++smokeFxCalls;
}

void FighterEffectSpam::SpawnGroundSmashFX() {
    ++groundSmashFxCalls;
}

void FighterEffectSpam::SpawnBlockFX(engine::Vector3 position) {
    ++blockFxCalls;
    lastBlockFxPosition = position;
}

// Takes the offset in the local space of the first child, or of the fighter's own node when it has
// none.
engine::Vector3 FighterEffectSpam::CalculatorSpawnPosition(engine::Vector3 offset) {
    engine::Transform* body = transform().childCount() > 0 ? transform().GetChild(0) : &transform();
    return body->TransformPoint(offset);
}

// Adds the offset unrotated and unscaled: position x 100 with offset x 5 gives 105.
engine::Vector3 FighterEffectSpam::CalculatorSpawnPosition2(engine::Vector3 offset) {
    return transform().position() + offset;
}

}  // namespace auraduel
