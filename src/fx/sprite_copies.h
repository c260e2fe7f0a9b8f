#pragma once
// Copies of a fighter's body sprites drawn with a material of their own: the outline's rim
// behind the body, the hit flash over it. A fighter is a rig of several sprites, so an effect
// that must read as one silhouette gives each body sprite a child renderer that shows the same
// picture, and keeps it on that picture, its flips, layer and enabled flag while shown.
//
//   SpriteCopies flash("FlashCopy");
//   flash.Collect(fighterObject, nullptr, flashMaterial);  // a copy for every body sprite
//   flash.Show(true);
//   flash.Follow(SpriteCopies::Order::OverEach, 0.8f);      // every late update while shown
//
// Body sprites are the non-additive renderers under the root that are not copies themselves
// (glows have no silhouette). Collect again after the body changed (a new form's skin): it adds
// copies for new sprites and drops those whose sprite went.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class GameObject;
class Material;
class SpriteRenderer;
}  // namespace engine

namespace auraduel {

class SpriteCopies {
  public:
    // How a copy is ordered against the body.
    enum class Order {
        BehindAll,  // one below the lowest body sprite (a rim the body covers)
        OverEach,   // its own sprite's order, drawn right after it (a tint over each part)
    };

    explicit SpriteCopies(std::string copyName);

    // True for a renderer on a node made by any SpriteCopies (effects that walk the body skip
    // these).
    static bool IsCopy(const engine::SpriteRenderer* renderer);

    // Copies for `only`, or for every body sprite under `root` when `only` is none.
    void Collect(engine::GameObject& root, engine::SpriteRenderer* only,
                 const std::shared_ptr<engine::Material>& material);
    void Follow(Order order, float alpha);
    void Show(bool show);
    void Clear() { pairs_.clear(); }
    size_t size() const { return pairs_.size(); }

  private:
    struct Pair {
        engine::Ref<engine::SpriteRenderer> body;
        engine::Ref<engine::SpriteRenderer> copy;
    };
    std::string copyName_;
    std::vector<Pair> pairs_;
    std::vector<engine::SpriteRenderer*> scratch_;
};

}  // namespace auraduel
