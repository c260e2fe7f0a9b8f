#pragma once
// The coloured outline a fighter shows while powered up.
//
// The fighter is a rig of several sprites, and an outline around each part would also draw
// lines across the body where parts overlap. So every body sprite gets an outline copy: a child
// renderer that draws the same sprite with `outlineMaterial` (the render module's Outline
// shader, colour "_Color"), sorted just behind the lowest body sprite. The body covers the
// copies' own pictures and only the rim around the whole silhouette shows. DisableOutline hides
// the copies; the body's own materials (`defaultMaterial`) are never touched. The copies follow
// their sprite (picture, flips, drawing order) every late update while shown, and sprites that
// appear later (a new form's skin) get theirs at the next SetOutlineColor.
//
// Template component "CharacterOutline": "outlineSize" (rim width in texture pixels),
// "spriteRenderer" (a node whose sprite alone is outlined; default: every sprite under the
// fighter).
#include <memory>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "fx/sprite_copies.h"

namespace engine {
class ComponentReader;
class Material;
class SpriteRenderer;
}  // namespace engine

namespace auraduel {

class CharacterOutline : public engine::Component {
  public:
    static constexpr const char* kCopyName = "OutlineCopy";

    engine::Ref<engine::SpriteRenderer> spriteRenderer;  // none: every sprite of the fighter
    std::shared_ptr<engine::Material> outlineMaterial;
    float outlineSize = 2.0f;

    void SetOutlineColor(engine::Color c);
    void DisableOutline();

    // True for the renderers this component adds (trail and outline code skip them).
    static bool IsOutlineCopy(const engine::SpriteRenderer* renderer);
    // Copies made so far (shown or not).
    size_t copyCount() const { return copies_.size(); }

    void Deserialize(engine::ComponentReader& reader);

  protected:
    void Awake() override;
    // The copies are made (hidden) once the fighter is dressed, so the first power-up of a
    // battle allocates nothing.
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    SpriteCopies copies_{kCopyName};
    bool shown_ = false;
};

}  // namespace auraduel
