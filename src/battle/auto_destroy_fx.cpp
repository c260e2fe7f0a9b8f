/*
 * Awake records each sprite's colour once, and every later look is computed from those colours and
 * from the scale captured at spawn, so rounding never builds up from frame to frame. OnSpawned
 * restarts the age, draws the first look and books the return with the pool. Update then advances
 * the age and redraws until OnDespawned puts the recorded look back. The pool's delayed despawn
 * ends the effect, not the age kept here.
 */
#include "battle/auto_destroy_fx.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/component_registry.h"

namespace auraduel {

engine::Transform* PooledInstanceOf(engine::SpawnPool& pool, engine::Transform& node) {
    for (engine::Transform* t = &node; t; t = t->parent()) {
        if (pool.IsSpawned(t)) return t;
    }
    return nullptr;
}

void AutoDestroyFX::Deserialize(engine::ComponentReader& reader) {
    reader.Read("lifeTime", lifeTime);
    reader.Read("startScale", startScale);
    reader.Read("endScale", endScale);
    reader.Read("fadeOutTime", fadeOutTime);
}

void AutoDestroyFX::Awake() {
    std::vector<engine::SpriteRenderer*> found;
    gameObject().GetComponentsInChildren<engine::SpriteRenderer>(found, true);
    sprites_.reserve(found.size());
    for (engine::SpriteRenderer* r : found) sprites_.push_back({r, r->color()});
}

void AutoDestroyFX::OnSpawned(engine::SpawnPool& pool) {
    age_ = 0.0f;
    live_ = true;
    // The pool has just reset the scale to the template's.
    baseScale_ = transform().localScale();
    // Applied at once, because otherwise the instance would keep the template's scale until its
    // next Update.
    Apply();
    if (engine::Transform* instance = PooledInstanceOf(pool, transform()))
        pool.DespawnObject(instance, lifeTime);
}

void AutoDestroyFX::OnDespawned(engine::SpawnPool& pool) {
    (void)pool;
    live_ = false;
    // Parked with the template's look, so the next spawn starts from it.
    for (const Tinted& t : sprites_) t.renderer->SetColor(t.color);
    transform().SetLocalScale(baseScale_);
}

void AutoDestroyFX::Update() {
    if (!live_) return;
    age_ += runtime().clock().deltaTime;
    Apply();
}

void AutoDestroyFX::Apply() {
    // A lifetime of zero or less counts as already finished, which also keeps the division
    // defined.
    const float t = lifeTime > 0.0f ? std::clamp(age_ / lifeTime, 0.0f, 1.0f) : 1.0f;
    if (startScale != 1.0f || endScale != 1.0f) {
        // Halfway through the life this gives 0.75, so a scale running from 1 to 2 already stands
        // at 1.75.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);  // out-quad: a pop that settles
        const float k = startScale + (endScale - startScale) * eased;
        transform().SetLocalScale({baseScale_.x * k, baseScale_.y * k, baseScale_.z});
    }
    if (fadeOutTime > 0.0f) {
        // With lifeTime 1 and fadeOutTime 0.25 the factor is 1 until age 0.75, 0.5 at 0.875 and 0
        // at 1.
        const float left = lifeTime - age_;
        const float f = std::clamp(left / fadeOutTime, 0.0f, 1.0f);
        for (const Tinted& s : sprites_) {
            engine::Color c = s.color;
            c.a *= f;
            s.renderer->SetColor(c);
        }
    }
}

}  // namespace auraduel
