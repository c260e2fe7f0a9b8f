/*
 * Gives each body sprite of a rig a child renderer with another material and keeps the two in
 * step. Collect builds the pairs of body and copy, Follow puts the body's current look on the
 * copies, and Show switches the copy nodes on or off. Follow and Show act only on pairs that an
 * earlier Collect made, so Collect has to come first.
 */
#include "fx/sprite_copies.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"

namespace auraduel {

namespace {
// Every copy node's name ends so; the copies' own names say what they are for.
constexpr std::string_view kCopySuffix = "Copy";
}  // namespace

SpriteCopies::SpriteCopies(std::string copyName) : copyName_(std::move(copyName)) {
    pairs_.reserve(16);
    scratch_.reserve(32);
}

bool SpriteCopies::IsCopy(const engine::SpriteRenderer* renderer) {
    if (!renderer) return false;
    const std::string& name = renderer->gameObject().name();
    // The name must be longer than the suffix: FlashCopy counts, a node called just Copy does not.
    // The size test also keeps the subtraction from wrapping below zero.
    return name.size() > kCopySuffix.size() &&
           std::string_view(name).substr(name.size() - kCopySuffix.size()) == kCopySuffix;
}

void SpriteCopies::Collect(engine::GameObject& root, engine::SpriteRenderer* only,
                           const std::shared_ptr<engine::Material>& material) {
    // Drop pairs whose body sprite went.
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                [](const Pair& p) {
                                    // A pair that lost only its copy goes too, so the loop below
                                    // makes that body a new one.
                                    if (p.body && p.copy) return false;
                                    if (p.copy) engine::Destroy(&p.copy->gameObject());
                                    return true;
                                }),
                 pairs_.end());
    scratch_.clear();
    if (only) {
        scratch_.push_back(only);
    } else {
        root.GetComponentsInChildren<engine::SpriteRenderer>(scratch_, true);
    }
    for (engine::SpriteRenderer* r : scratch_) {
        if (IsCopy(r)) continue;
        // A glow drawn additively has no silhouette of its own.
        if (r->sharedMaterial() && r->sharedMaterial()->blendMode() == engine::BlendMode::Additive)
            continue;
        // A body already paired keeps its copy and the material given then; another material
        // passed now reaches new copies only.
        const bool known = std::any_of(pairs_.begin(), pairs_.end(),
                                       [r](const Pair& p) { return p.body.get() == r; });
        if (known) continue;
        engine::GameObject* node = engine::GameObject::Create(copyName_, &r->transform());
        // The identity transform lays the copy exactly on its body, and as a child it moves along,
        // so Follow need not set positions.
        node->transform().SetLocalPosition({0, 0, 0});
        node->transform().SetLocalRotation(0.0f);
        node->transform().SetLocalScale({1, 1, 1});
        node->SetLayer(r->gameObject().layer());
        engine::SpriteRenderer* copy = node->AddComponent<engine::SpriteRenderer>();
        copy->SetSharedMaterial(material);
        pairs_.push_back({r, copy});
    }
}

void SpriteCopies::Follow(Order order, float alpha) {
    // Found over all pairs before a copy is ordered: with body orders 5, 3 and 8, BehindAll puts
    // the copies at 2.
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
        copy->SetSortingOrder(order == Order::BehindAll ? lowest - 1 : body->sortingOrder());
        // A body at alpha 0.5 followed with 0.8 gives 0.4, so a fading body takes its copy along.
        // Its tint is not carried over.
        copy->SetColor({1, 1, 1, body->color().a * alpha});
        if (copy->enabled() != body->enabled()) copy->SetEnabled(body->enabled());
    }
}

void SpriteCopies::Show(bool show) {
    for (const Pair& p : pairs_) {
        if (p.copy) p.copy->gameObject().SetActive(show);
    }
}

}  // namespace auraduel
