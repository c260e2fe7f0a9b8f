/*
 * Builds a fading trail out of pooled copies of the fighter's sprites. Each Update first ages the
 * parts and returns the expired ones, then, while the trail is active and time is running, takes a
 * snapshot when the countdown allows and recolours everything still out. ghostList ties these
 * steps together: it stays ordered from oldest to newest, with the parts of one snapshot side by
 * side, and Recolour depends on that. Disabling or destroying the component returns all the parts.
 */
#include "fx/ghost_effect.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "common/game_config.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/render_fields.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/component_registry.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "fx/character_outline.h"

namespace auraduel {

void GhostEffect::Deserialize(engine::ComponentReader& reader) {
    reader.Read("ghostTemplate", ghostTemplate);
    reader.Read("color", color);
    reader.Read("destroyFrame", destroyFrame);
    reader.ReadRef("spriteRenderer", spriteRenderer);
}

void GhostEffect::Awake() {
    ghostList.reserve(64);
    scratch_.reserve(32);
}

// Taking alpha from color keeps a RunGhostFx made before Start intact, since that call stores the
// same alpha in both.
void GhostEffect::Start() {
    m_Trans = &transform();
    effectPool = engine::PoolManager::Find(GameConfig::EFFECT_POOL_NAME);
    alpha = color.a;
}

// Unlike FighterEffectSpam, this never makes a pool; until one is found, no snapshots are taken.
engine::SpawnPool* GhostEffect::Pool() {
    if (!effectPool) effectPool = engine::PoolManager::Find(GameConfig::EFFECT_POOL_NAME);
    return effectPool.get();
}

// Parts already out take the new colour at the next Recolour. frameSpawm is not reset, so a
// restart may wait out the rest of the last countdown.
void GhostEffect::RunGhostFx(engine::Color c) {
    isActive = true;
    alpha = c.a;
    color = c;
}

void GhostEffect::StopGhostFx() {
    isActive = false;
}

// Refills scratch_ for the caller. A set spriteRenderer is used alone and skips the copy filter.
void GhostEffect::CollectSprites() {
    scratch_.clear();
    if (spriteRenderer) {
        scratch_.push_back(spriteRenderer.get());
        return;
    }
    gameObject().GetComponentsInChildren<engine::SpriteRenderer>(scratch_);
    // The outline's and the flash's copies are not part of the body.
    scratch_.erase(
        std::remove_if(scratch_.begin(), scratch_.end(),
                       [](const engine::SpriteRenderer* r) { return SpriteCopies::IsCopy(r); }),
        scratch_.end());
}

// The lowest order is found before any is written, because the writes would shift it. Orders 3, 5
// and 9 with `order` 20 become 20, 22 and 26.
void GhostEffect::SetSprSortingOrder(int order) {
    CollectSprites();
    int lowest = INT_MAX;
    for (const engine::SpriteRenderer* r : scratch_) lowest = std::min(lowest, r->sortingOrder());
    for (engine::SpriteRenderer* r : scratch_)
        r->SetSortingOrder(order + (r->sortingOrder() - lowest));
}

void GhostEffect::Update() {
    // Age first: a part lives destroyFrame frames after the one it was made in.
    size_t expired = 0;
    // Counts Updates, not seconds, and runs even when the trail is stopped or deltaTime is zero.
    // With destroyFrame 15, a part made in one Update goes back in the 15th after it.
    for (GhostPart& p : ghostList) {
        if (--p.framesLeft <= 0) ++expired;
    }
    if (expired > 0) {
        engine::SpawnPool* pool = Pool();
        size_t kept = 0;
        for (size_t i = 0; i < ghostList.size(); ++i) {
            GhostPart& p = ghostList[i];
            if (p.framesLeft <= 0) {
                if (pool && p.node) pool->DespawnObject(&p.node->transform());
            } else {
                // Closes the gaps in place and keeps the order. The test avoids moving a part onto
                // itself.
                if (kept != i) ghostList[kept] = std::move(p);
                ++kept;
            }
        }
        ghostList.resize(kept);
    }

    if (!isActive || runtime().clock().deltaTime <= 0.0f) return;
    // The counter runs 2, 1, 0, so a snapshot comes every third active Update. With destroyFrame
    // 15 that leaves five snapshots out at a time.
    if (frameSpawm <= 0) {
        SpawnSnapshot();
        frameSpawm = kSpawnInterval;
    } else {
        --frameSpawm;
    }
    Recolour();
}

void GhostEffect::SpawnSnapshot() {
    engine::SpawnPool* pool = Pool();
    if (!pool || templateMissing_) return;
    // Loaded on first use. A failure sets templateMissing_, so neither the load nor the warning
    // repeats every few frames.
    if (!template_) {
        template_ = engine::Resources::Instance().Load<engine::Template>(ghostTemplate);
        if (!template_) {
            templateMissing_ = true;
            engine::Log::Warning("[GhostEffect] Trail template '" + ghostTemplate +
                                 "' is missing; no after-images for " + gameObject().name());
            return;
        }
    }
    CollectSprites();
    int lowest = INT_MAX, highest = INT_MIN;
    for (const engine::SpriteRenderer* r : scratch_) {
        lowest = std::min(lowest, r->sortingOrder());
        highest = std::max(highest, r->sortingOrder());
    }
    // Orders 3 to 9 give a span of 7, so the top sprite's part lands at 2, just below the lowest
    // sprite. Hidden and glowing sprites count towards the range too. The empty case avoids
    // overflowing on the INT_MIN and INT_MAX start values.
    const int span = scratch_.empty() ? 1 : highest - lowest + 1;
    // Incremented before use, so the first snapshot is 1; Recolour uses 0 for "no snapshot yet".
    const uint32_t serial = ++snapshotSerial_;
    for (const engine::SpriteRenderer* r : scratch_) {
        if (!r->isActiveAndEnabled() || !r->sprite()) continue;
        // Glows (the rig's aura part) leave no after-image.
        const auto& mat = r->sharedMaterial();
        if (mat && mat->blendMode() == engine::BlendMode::Additive) continue;
        engine::Transform* part = pool->SpawnTemplate(template_);
        if (!part) return;
        engine::SpriteRenderer* g = part->gameObject().GetComponent<engine::SpriteRenderer>();
        if (!g) {
            // A part template without a sprite shows nothing: give it back at once.
            pool->DespawnObject(part);
            continue;
        }
        // The world pose of the sprite, with a mirror kept as a negative x scale.
        const engine::Affine2D m = r->transform().LocalToWorldMatrix();
        const float sx = std::sqrt(m.a * m.a + m.b * m.b);
        const float sy = std::sqrt(m.c * m.c + m.d * m.d);
        const bool mirrored = m.Determinant() < 0.0f;
        // For a mirrored sprite the x axis is negated before the angle is taken, because the
        // negative scale already carries the mirror. An unrotated sprite with x scale -2 gives 0
        // degrees and scale -2; without the negation it would also be turned by 180 degrees.
        const float degrees =
            (mirrored ? std::atan2(-m.b, -m.a) : std::atan2(m.b, m.a)) * engine::kRad2Deg;
        part->SetPosition({m.tx, m.ty, m.tz});
        part->SetRotation(degrees);
        // The sizes are world sizes but the setter is local, so the parent's scale is divided out:
        // width 3 under a parent scaled 2 becomes 1.5.
        const engine::Vector3 parentScale =
            part->parent() ? part->parent()->lossyScale() : engine::Vector3{1, 1, 1};
        part->SetLocalScale({(mirrored ? -sx : sx) / parentScale.x, sy / parentScale.y, 1.0f});
        g->SetSprite(r->sprite());
        g->SetFlipX(r->flipX());
        g->SetFlipY(r->flipY());
        g->SetSortingLayer(r->sortingLayer());
        g->SetSortingOrder(r->sortingOrder() - span);
        g->SetColor({color.r, color.g, color.b, alpha});
        ghostList.push_back({&part->gameObject(), g, serial, destroyFrame});
    }
}

// Gives all parts of one snapshot the same alpha. With alpha 0.4 and four snapshots the step is
// 0.1, so newest to oldest get 0.3, 0.2, 0.1 and 0. A lone snapshot gets 0 and shows only once a
// newer one joins it.
void GhostEffect::Recolour() {
    if (ghostList.empty()) return;
    // n snapshots, newest to oldest: alpha × (n − 1) / n down to 0.
    uint32_t n = 1;
    for (size_t i = 1; i < ghostList.size(); ++i) {
        if (ghostList[i].snapshot != ghostList[i - 1].snapshot) ++n;
    }
    const float step = alpha / static_cast<float>(n);
    float a = alpha;
    uint32_t current = 0;
    // Walks from the newest part back. The step is taken on entering each snapshot, the first
    // included, and the clamp below absorbs rounding under zero.
    for (size_t i = ghostList.size(); i-- > 0;) {
        GhostPart& p = ghostList[i];
        if (p.snapshot != current) {
            current = p.snapshot;
            a -= step;
        }
        if (engine::SpriteRenderer* g = p.renderer.get())
            g->SetColor({color.r, color.g, color.b, std::max(0.0f, a)});
    }
}

// Uses only the pool already held, with no new lookup during teardown. The list is emptied either
// way, so OnDestroy after OnDisable finds nothing left to return.
void GhostEffect::ReturnAll() {
    engine::SpawnPool* pool = effectPool.get();
    for (GhostPart& p : ghostList) {
        if (pool && p.node) pool->DespawnObject(&p.node->transform());
    }
    ghostList.clear();
}

// isActive is left as it is, so a trail that was running resumes when Update runs again.
void GhostEffect::OnDisable() {
    ReturnAll();
}

void GhostEffect::OnDestroy() {
    ReturnAll();
}

}  // namespace auraduel
