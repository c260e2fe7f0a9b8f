#pragma once
// Drawn UI elements: the Graphic base (colour, raycast target, fades) and UIImage.
//
// Template component "Image" (UIImage), fields:
//   "sprite": "Atlas/Sprite"       from the SpriteLibrary (looked up again until it is there);
//                                  none fills the rectangle with the colour
//   "color": colour                tint; default white
//   "raycastTarget": bool          catches pointers (and so blocks what lies below); default true
//   "preserveAspect": bool         fit the sprite's aspect inside the rectangle, centred
//   "imageType": "Simple" | "Sliced" | "Filled"   ("type" names the component)
//   "fillMethod": "Horizontal"     (the only method)
//   "fillOrigin": "Left" | "Right" the side the bar grows from
//   "fillAmount": 0..1             share of the width shown, for HP and KI bars
//   "border": [left, top, right, bottom]   sprite pixels kept unstretched by "Sliced"
//   "flipX": bool                  a Simple image drawn mirrored (a picture facing the other way)
//
// Clips animate "fillAmount" and "color.r", "color.g", "color.b", "color.a"; tweens fade the
// colour's alpha (ITweenAlpha).
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/animation_receivers.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ComponentReader;
class UIBatch;

class Graphic : public Component, public AnimatedPropertyReceiver, public ITweenAlpha {
  public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // Multiplies the colour when drawn; a Button sets it for its pressed and disabled looks.
    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color c) { stateTint_ = c; }

    // Queues the element's quads. `rect` is its rectangle in local UI space, `map` takes that to
    // the device, `alpha` is the product of the canvas groups above it, `canvasScale` the canvas's
    // device pixels per UI pixel (text rasterises at that size).
    virtual void Draw(UIBatch& batch, const Rect& rect, const UIMapping& map, float alpha,
                      float canvasScale) = 0;

    float GetTweenAlpha() const override { return color_.a; }
    void SetTweenAlpha(float a) override { color_.a = a; }
    bool GetAnimatedProperty(int propertyHash, float& value) const override;
    void SetAnimatedProperty(int propertyHash, float value) override;

  protected:
    // The colour the quads get: colour × state tint, alpha × `alpha`.
    Color DrawColor(float alpha) const;
    void DeserializeGraphic(ComponentReader& reader);

    Color color_ = Color::white();
    Color stateTint_ = Color::white();
    bool raycastTarget_ = true;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillOrigin { Left, Right };

// Edges of a sliced sprite, in sprite pixels.
struct ImageBorder {
    float left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool operator==(const ImageBorder&) const = default;
};

// What a horizontal fill shows: the part of `rect` and of the sprite's `uv` rectangle kept.
struct FillQuad {
    Rect rect;
    Rect uv;
};
FillQuad ComputeHorizontalFill(const Rect& rect, const Rect& uv, float fillAmount,
                               FillOrigin origin);
// The largest rectangle of `aspect` (width / height) centred in `rect`.
Rect FitAspect(const Rect& rect, float aspect);

class UIImage : public Graphic {
  public:
    // The sprite drawn, or none.
    const std::shared_ptr<const Sprite>& sprite() const;
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    // By library path "Atlas/Sprite": resolved now if it is registered, else later.
    void SetSprite(std::string_view libraryPath);
    const std::string& spritePath() const { return spritePath_; }

    ImageType type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }
    ImageBorder border() const { return border_; }
    void SetBorder(ImageBorder b) { border_ = b; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool on) { flipX_ = on; }

    void Draw(UIBatch& batch, const Rect& rect, const UIMapping& map, float alpha,
              float canvasScale) override;

    bool GetAnimatedProperty(int propertyHash, float& value) const override;
    void SetAnimatedProperty(int propertyHash, float value) override;

    void Deserialize(ComponentReader& reader);

  private:
    void ResolveSprite() const;
    void DrawSliced(UIBatch& batch, const Sprite& sprite, const Rect& rect, const UIMapping& map,
                    Color color);

    mutable std::shared_ptr<const Sprite> sprite_;
    std::string spritePath_;
    mutable uint64_t resolvedGeneration_ = 0;
    ImageType type_ = ImageType::Simple;
    float fillAmount_ = 1.0f;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    bool preserveAspect_ = false;
    bool flipX_ = false;
    ImageBorder border_;
};

}  // namespace engine
