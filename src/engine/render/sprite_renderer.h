#pragma once
// Draws a sprite at its object's world transform: position, rotation about the view axis, scale
// (a negative x scale mirrors it) and depth z.
//
// Template component "SpriteRenderer", fields:
//   "sprite": "Atlas/Sprite"     looked up in the SpriteLibrary (again later if not there yet)
//   "color": colour              tint, multiplied with the texture; default white
//   "flipX", "flipY": bool       mirror the picture about the pivot (only the picture: the
//                                transform, bounds of children and colliders stay as they are)
//   "sortingLayer", "sortingOrder": int   draw order; higher is drawn later (in front)
//   "material": {...}            see engine/render/material.h; default: alpha-blended sprite
//
// Clips animate "color.r", "color.g", "color.b" and "color.a" through AnimatedPropertyReceiver.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/animation_receivers.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace engine {

class ComponentReader;

class SpriteRenderer : public Component, public AnimatedPropertyReceiver {
  public:
    SpriteRenderer();
    ~SpriteRenderer() override;

    // The sprite; none draws nothing.
    const std::shared_ptr<const Sprite>& sprite() const;
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    // By library path "Atlas/Sprite"; resolved now if registered, else whenever the library
    // changes, until found.
    void SetSprite(std::string_view libraryPath);
    const std::string& spritePath() const { return spritePath_; }

    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }
    int sortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(int layer) { sortingLayer_ = layer; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The material this renderer draws with. `material()` gives this renderer its own copy the
    // first time it is called while the material is shared, so changing it changes only this
    // renderer; `sharedMaterial()` changes every renderer that uses it.
    Material& material();
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    // Null restores a default material of its own.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    void SetMaterial(const Material& material);  // copies into a material of its own

    // World-space axis-aligned rectangle covered by the sprite (x, y only); empty without one.
    Rect WorldBounds() const;
    // Creation order, the last key of the draw order.
    uint64_t creationIndex() const { return creationIndex_; }

    // AnimatedPropertyReceiver: "color.r", "color.g", "color.b", "color.a".
    bool GetAnimatedProperty(int propertyHash, float& value) const override;
    void SetAnimatedProperty(int propertyHash, float value) override;

    void Deserialize(ComponentReader& reader);

    // Every SpriteRenderer alive, in no particular order (the render system sorts them).
    static const std::vector<SpriteRenderer*>& All();

  private:
    void ResolveSprite() const;

    mutable std::shared_ptr<const Sprite> sprite_;
    std::string spritePath_;
    mutable uint64_t resolvedGeneration_ = 0;
    mutable bool warnedMissing_ = false;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = true;
    uint64_t creationIndex_;
    size_t slot_;
};

void RegisterRenderComponents();

}  // namespace engine
