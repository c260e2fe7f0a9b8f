/*
 * Puts a puppet's sprites onto the nodes of an existing object. SetPuppet, or Awake after
 * Deserialize, leads to Dress, which finds or adds the renderers and records them in dressed_. The
 * sorting, tint and lookup methods work from that list, so they reach no renderer until Dress has
 * filled it.
 */
#include "art/puppet_skin.h"

#include "art/art_library.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/component_registry.h"

namespace auraduel {

using namespace engine;

bool PuppetSkin::SetPuppet(std::shared_ptr<const Puppet> puppet, std::string_view form) {
    puppet_ = std::move(puppet);
    form_ = std::string(form);
    if (puppet_ && form_.empty() && !puppet_->formOrder().empty()) form_ = puppet_->formOrder()[0];
    return Dress();
}

// An unknown form returns before dressed_ is cleared, so the previous dressing stays in place. A
// missing node skips just its part and turns the result false.
bool PuppetSkin::Dress() {
    if (!puppet_) return false;
    auto sprites = ArtLibrary::Instance().PuppetSprites(puppet_, form_);
    if (!sprites) {
        Log::Error("[PuppetSkin] '" + gameObject().name() + "': the puppet has no form '" + form_ +
                   "'");
        return false;
    }
    bool complete = true;
    dressed_.clear();
    for (const PuppetRig::Part& part : sprites->rig->parts()) {
        Transform* node = transform().Find(part.node);
        if (!node) {
            Log::Warning("[PuppetSkin] '" + gameObject().name() + "' has no node '" + part.node +
                         "' for the part " + part.name);
            complete = false;
            continue;
        }
        SpriteRenderer* r = node->gameObject().GetComponent<SpriteRenderer>();
        if (!r) r = node->gameObject().AddComponent<SpriteRenderer>();
        auto it = sprites->parts.find(part.name);
        // A part this form lacks gets a null sprite, so a picture from an earlier form does not
        // stay on the node.
        r->SetSprite(it != sprites->parts.end() ? it->second : nullptr);
        r->SetSortingOrder(sortingOrder_ + part.order);
        r->material().SetBlendMode(part.blend);
        dressed_.push_back({part.name, r, part.order});
    }
    return complete;
}

// Adds the base to the stored part order instead of shifting the current value, so repeated calls
// do not add up: for a part of order -1, base 5 gives 4 and base 0 gives -1 again.
void PuppetSkin::SetSortingOrder(int order) {
    sortingOrder_ = order;
    for (const Dressed& d : dressed_) d.renderer->SetSortingOrder(order + d.order);
}

void PuppetSkin::SetColor(Color color) {
    for (const Dressed& d : dressed_)
        if (d.renderer->sharedMaterial()->blendMode() != BlendMode::Additive)
            d.renderer->SetColor(color);
}

SpriteRenderer* PuppetSkin::RendererOf(std::string_view part) const {
    for (const Dressed& d : dressed_)
        if (d.part == part) return d.renderer;
    return nullptr;
}

// Deserialize just stores the fields, so dressing waits until here, unless SetPuppet has already
// done it.
void PuppetSkin::Awake() {
    if (puppet_ && dressed_.empty()) Dress();
}

void PuppetSkin::Deserialize(ComponentReader& reader) {
    reader.ReadAsset("puppet", puppet_);
    reader.Read("form", form_);
    reader.Read("sortingOrder", sortingOrder_);
    if (puppet_ && form_.empty() && !puppet_->formOrder().empty()) form_ = puppet_->formOrder()[0];
}

void RegisterArtComponents() {
    ComponentRegistry::Register<PuppetSkin>("PuppetSkin");
}

}  // namespace auraduel
