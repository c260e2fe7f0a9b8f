#include "fx/hit_flash.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/material.h"
#include "engine/resources/component_registry.h"

namespace auraduel {

void HitFlash::Deserialize(engine::ComponentReader& reader) {
    reader.Read("strength", strength);
}

void HitFlash::Awake() {
    material_ = std::make_shared<engine::Material>("FighterHitFlash");
    material_->SetBlendMode(engine::BlendMode::Additive);
}

void HitFlash::Start() {
    copies_.Collect(gameObject(), nullptr, material_);
    copies_.Show(flashing());
}

void HitFlash::Flash(float seconds) {
    if (seconds <= 0.0f) return;
    ++flashCalls;
    if (!material_) Awake();
    // The body may have changed since the last flash (a transformation dresses a new skin).
    copies_.Collect(gameObject(), nullptr, material_);
    length_ = seconds;
    left_ = seconds;
    copies_.Show(true);
    copies_.Follow(SpriteCopies::Order::OverEach, currentAlpha());
}

float HitFlash::currentAlpha() const {
    if (left_ <= 0.0f || length_ <= 0.0f) return 0.0f;
    // Eases out: bright at once, most of the fade at the start.
    const float t = left_ / length_;
    return strength * t * t;
}

void HitFlash::LateUpdate() {
    if (left_ <= 0.0f) return;
    left_ -= runtime().clock().deltaTime;
    if (left_ <= 0.0f) {
        left_ = 0.0f;
        copies_.Show(false);
        return;
    }
    copies_.Follow(SpriteCopies::Order::OverEach, currentAlpha());
}

void HitFlash::OnDestroy() {
    copies_.Clear();
}

}  // namespace auraduel
