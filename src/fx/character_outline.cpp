#include "fx/character_outline.h"

#include <algorithm>
#include <climits>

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
    pairs_.reserve(16);
    scratch_.reserve(32);
}

bool CharacterOutline::IsOutlineCopy(const engine::SpriteRenderer* renderer) {
    return renderer && renderer->gameObject().name() == kCopyName;
}

void CharacterOutline::Collect() {
    // Drop pairs whose body sprite went.
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                [](const Pair& p) {
                                    if (p.body && p.copy) return false;
                                    if (p.copy) engine::Destroy(&p.copy->gameObject());
                                    return true;
                                }),
                 pairs_.end());
    scratch_.clear();
    if (spriteRenderer) {
        scratch_.push_back(spriteRenderer.get());
    } else {
        gameObject().GetComponentsInChildren<engine::SpriteRenderer>(scratch_, true);
    }
    for (engine::SpriteRenderer* r : scratch_) {
        if (IsOutlineCopy(r)) continue;
        // A glow drawn additively has no silhouette worth outlining.
        if (r->sharedMaterial() && r->sharedMaterial()->blendMode() == engine::BlendMode::Additive)
            continue;
        const bool known = std::any_of(pairs_.begin(), pairs_.end(),
                                       [r](const Pair& p) { return p.body.get() == r; });
        if (known) continue;
        engine::GameObject* node = engine::GameObject::Create(kCopyName, &r->transform());
        node->transform().SetLocalPosition({0, 0, 0});
        node->transform().SetLocalRotation(0.0f);
        node->transform().SetLocalScale({1, 1, 1});
        node->SetLayer(r->gameObject().layer());
        engine::SpriteRenderer* copy = node->AddComponent<engine::SpriteRenderer>();
        copy->SetSharedMaterial(outlineMaterial);
        pairs_.push_back({r, copy});
    }
}

void CharacterOutline::Follow() {
    int lowest = INT_MAX;
    for (const Pair& p : pairs_) {
        if (p.body) lowest = std::min(lowest, p.body->sortingOrder());
    }
    for (const Pair& p : pairs_) {
        engine::SpriteRenderer* body = p.body.get();
        engine::SpriteRenderer* copy = p.copy.get();
        if (!body || !copy) continue;
        if (copy->sprite() != body->sprite()) copy->SetSprite(body->sprite());
        copy->SetFlipX(body->flipX());
        copy->SetFlipY(body->flipY());
        copy->SetSortingLayer(body->sortingLayer());
        copy->SetSortingOrder(lowest - 1);
        copy->SetColor({1, 1, 1, body->color().a});
        if (copy->enabled() != body->enabled()) copy->SetEnabled(body->enabled());
    }
}

void CharacterOutline::ShowCopies(bool show) {
    for (const Pair& p : pairs_) {
        if (p.copy) p.copy->gameObject().SetActive(show);
    }
}

void CharacterOutline::SetOutlineColor(engine::Color c) {
    ++setColorCalls;
    outlineShown = true;
    lastColor = c;
    if (!outlineMaterial) Awake();
    outlineMaterial->SetColor(c);
    outlineMaterial->SetFloat("_OutlineSize", outlineSize);
    Collect();
    ShowCopies(true);
    Follow();
}

void CharacterOutline::DisableOutline() {
    ++disableCalls;
    outlineShown = false;
    ShowCopies(false);
}

void CharacterOutline::LateUpdate() {
    if (outlineShown) Follow();
}

void CharacterOutline::OnDestroy() {
    pairs_.clear();
}

}  // namespace auraduel
