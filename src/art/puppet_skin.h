#pragma once
// Dresses a rigged object in a puppet: a SpriteRenderer on each rig node the puppet's rig
// names, showing that part of the chosen form, at the fighter's sorting order plus the part's
// (back arm and leg behind the torso, front ones in front, the aura additive and behind all).
//
// Template component "PuppetSkin", fields:
//   "puppet": "Art/Fighters/ryvan"   the Puppet asset
//   "form": "ryvan_ember"            one of its forms (default: the first)
//   "sortingOrder": 0                the fighter's base order
//
//   auto* skin = fighter->AddComponent<PuppetSkin>();
//   skin->SetPuppet(puppet, "ryvan");   // dresses at once; again after a transformation
//   skin->SetSortingOrder(5);           // hit states raise the fighter and restore it
//
// Part sprites come from ArtLibrary::Instance() (rendered once per form and cached). A node the
// rig names but the object lacks is logged once and skipped.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {
class ComponentReader;
class SpriteRenderer;
}  // namespace engine

namespace auraduel {

class Puppet;

class PuppetSkin : public engine::Component {
  public:
    const std::shared_ptr<const Puppet>& puppet() const { return puppet_; }
    const std::string& form() const { return form_; }
    // Sets the puppet and form and dresses the rig. False (with one log line) when the form is
    // unknown or a node is missing; the parts that were found are dressed anyway.
    bool SetPuppet(std::shared_ptr<const Puppet> puppet, std::string_view form);
    // Another form of the same puppet.
    bool SetForm(std::string_view form) { return SetPuppet(puppet_, form); }

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    // Tint of every part except the aura.
    void SetColor(engine::Color color);

    // The renderer on a part's node, or null.
    engine::SpriteRenderer* RendererOf(std::string_view part) const;
    struct Dressed {
        std::string part;
        engine::SpriteRenderer* renderer;
        int order;  // the part's own order
    };
    const std::vector<Dressed>& dressed() const { return dressed_; }

    void Awake() override;
    void Deserialize(engine::ComponentReader& reader);

  private:
    bool Dress();

    std::shared_ptr<const Puppet> puppet_;
    std::string form_;
    int sortingOrder_ = 0;
    std::vector<Dressed> dressed_;
};

// Registers "PuppetSkin" with the component registry (call once at boot).
void RegisterArtComponents();

}  // namespace auraduel
