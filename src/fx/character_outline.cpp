/*
 * Draws a coloured rim by giving the fighter's sprites copies that share one outline material.
 * Start collects the copies, SetOutlineColor recolours and shows them, LateUpdate keeps them in
 * step while shown_ is set, and DisableOutline only hides them for reuse.
 */
#include "fx/character_outline.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/render_fields.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/component_registry.h"

namespace auraduel {

void CharacterOutline::Deserialize(engine::ComponentReader& reader) {
    reader.Read("outlineSize", outlineSize);
    reader.ReadRef("spriteRenderer", spriteRenderer);
}

void CharacterOutline::Awake() {
    outlineMaterial = std::make_shared<engine::Material>("FighterOutline");
    outlineMaterial->SetShader(engine::MaterialShader::Outline);
    outlineMaterial->SetBlendMode(engine::BlendMode::Alpha);
    outlineMaterial->SetFloat("_OutlineSize", outlineSize);
}

void CharacterOutline::Start() {
    copies_.Collect(gameObject(), spriteRenderer.get(), outlineMaterial);
    // Passes shown_ and not false, so an outline switched on before Start stays visible.
    copies_.Show(shown_);
}

bool CharacterOutline::IsOutlineCopy(const engine::SpriteRenderer* renderer) {
    return renderer && renderer->gameObject().name() == kCopyName;
}

void CharacterOutline::SetOutlineColor(engine::Color c) {
    shown_ = true;
    // Lets a colour be set before Awake has made the material.
    if (!outlineMaterial) Awake();
    outlineMaterial->SetColor(c);
    // Written again so that a changed outlineSize takes effect with the next colour.
    outlineMaterial->SetFloat("_OutlineSize", outlineSize);
    copies_.Collect(gameObject(), spriteRenderer.get(), outlineMaterial);
    copies_.Show(true);
    // Lines the copies up at once instead of waiting for the next LateUpdate.
    copies_.Follow(SpriteCopies::Order::BehindAll, 1.0f);
}

void CharacterOutline::DisableOutline() {
    shown_ = false;
    copies_.Show(false);
}

void CharacterOutline::LateUpdate() {
    if (shown_) copies_.Follow(SpriteCopies::Order::BehindAll, 1.0f);
}

void CharacterOutline::OnDestroy() {
    copies_.Clear();
}

}  // namespace auraduel
