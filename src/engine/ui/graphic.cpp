/*
 * Computes the colour, shape and texture coordinates of UI images and adds them to a UIBatch as
 * quads. UIImage::Draw resolves its sprite, fits the area, then emits one quad for simple and
 * filled images or up to nine for sliced ones. Geometry is worked out in local UI space and goes
 * through the UIMapping last. Animation and template loading write the same fields that Draw
 * reads, with Graphic handling the colour shared by its subclasses.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/anim_hash.h"
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_fields.h"

namespace engine {

namespace {
constexpr int kFillAmount = HashAnimationName("fillAmount");

// The sprite's rectangle in texture coordinates 0..1, (0, 0) top-left.
Rect SpriteUV(const Sprite& sprite) {
    const Texture& tex = *sprite.texture();
    const float w = static_cast<float>(std::max(1, tex.width()));
    const float h = static_cast<float>(std::max(1, tex.height()));
    const RectInt& r = sprite.rect();
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}
}  // namespace

// The state tint is multiplied in here and not stored in color_, so animating the colour and
// changing the tint do not overwrite each other.
Color Graphic::DrawColor(float alpha) const {
    return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b,
            color_.a * stateTint_.a * alpha};
}

bool Graphic::GetAnimatedProperty(int hash, float& value) const {
    const float* channel = AnimatedColorChannel(color_, hash);
    if (!channel) return false;
    value = *channel;
    return true;
}

void Graphic::SetAnimatedProperty(int hash, float value) {
    if (float* channel = AnimatedColorChannel(color_, hash)) *channel = value;
}

void Graphic::DeserializeGraphic(ComponentReader& reader) {
    reader.Read("color", color_);
    reader.Read("raycastTarget", raycastTarget_);
}

// Cuts rectangle and UV by the same fraction, so the picture is cropped and not squashed. With x =
// 10, width 200 and fill 0.25 from the right, the result is 50 wide at x = 210 - 50 = 160.
FillQuad ComputeHorizontalFill(const Rect& rect, const Rect& uv, float fillAmount,
                               FillOrigin origin) {
    const float f = Clamp01(fillAmount);
    FillQuad q{rect, uv};
    q.rect.width = rect.width * f;
    q.uv.width = uv.width * f;
    if (origin == FillOrigin::Right) {
        q.rect.x = rect.xMax() - q.rect.width;
        q.uv.x = uv.xMax() - q.uv.width;
    }
    return q;
}

// Tries the full width first, then the full height if that is too tall. Aspect 1 in a 200 × 100
// area gives 200 × 200, then 100 × 100 moved right by 50. The negated test also catches a NaN
// aspect.
Rect FitAspect(const Rect& rect, float aspect) {
    if (!(aspect > 0.0f) || rect.height <= 0.0f || rect.width <= 0.0f) return rect;
    float w = rect.width, h = rect.width / aspect;
    if (h > rect.height) {
        h = rect.height;
        w = rect.height * aspect;
    }
    return {rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h};
}

// Looks the path up lazily, so an image can name a sprite before the library has it. Once found,
// the sprite is kept.
const std::shared_ptr<const Sprite>& UIImage::sprite() const {
    if (!sprite_ && !spritePath_.empty()) ResolveSprite();
    return sprite_;
}

void UIImage::SetSprite(std::shared_ptr<const Sprite> sprite) {
    sprite_ = std::move(sprite);
    // Without this, a null sprite would be looked up again from the old path.
    spritePath_.clear();
}

void UIImage::SetSprite(std::string_view libraryPath) {
    sprite_.reset();
    spritePath_.assign(libraryPath);
    // Forgets the generation the previous path was looked up at, which could otherwise make
    // ResolveSprite return early with no sprite.
    resolvedGeneration_ = 0;
    ResolveSprite();
}

void UIImage::ResolveSprite() const {
    const SpriteLibrary& lib = SpriteLibrary::Instance();
    if (resolvedGeneration_ == lib.generation()) return;
    // Recorded before the result is known, so a missing sprite costs one lookup per library
    // generation and not one per draw.
    resolvedGeneration_ = lib.generation();
    sprite_ = lib.FindSprite(spritePath_);
}

void UIImage::SetFillAmount(float amount) {
    fillAmount_ = Clamp01(amount);
}

void UIImage::Draw(UIBatch& batch, const Rect& rect, const UIMapping& map, float alpha, float) {
    const Color c = DrawColor(alpha);
    const std::shared_ptr<const Sprite>& s = sprite();
    const Texture* tex = s && s->texture() ? s->texture().get() : nullptr;
    Rect area = rect;
    // The height test prevents a division by zero.
    if (preserveAspect_ && s && s->rect().height > 0)
        area = FitAspect(rect, static_cast<float>(s->rect().width) / s->rect().height);
    const Rect uv = tex ? SpriteUV(*s) : Rect{0, 0, 1, 1};
    switch (type_) {
        case ImageType::Filled: {
            const FillQuad q = ComputeHorizontalFill(area, uv, fillAmount_, fillOrigin_);
            if (q.rect.width > 0) batch.AddQuad(tex, map.Apply(q.rect), q.uv, c);
            break;
        }
        case ImageType::Sliced:
            // Without a texture or a border there is nothing to slice, so the image falls through
            // to the simple quad.
            if (tex && !(border_ == ImageBorder{})) {
                DrawSliced(batch, *s, area, map, c);
                break;
            }
            [[fallthrough]];
        case ImageType::Simple:
            // The flip starts at the right edge of the UV and runs with negative width, mirroring
            // the picture while the rectangle stays put.
            batch.AddQuad(tex, map.Apply(area),
                          flipX_ ? Rect{uv.xMax(), uv.y, -uv.width, uv.height} : uv, c);
            break;
    }
}

// Draws a 3 × 3 grid whose corners keep their border size while the edges and middle stretch. Draw
// has already checked the texture. A left and right border of 16 on a width of 100 puts the
// columns at 0, 16, 84 and 100.
void UIImage::DrawSliced(UIBatch& batch, const Sprite& sprite, const Rect& rect,
                         const UIMapping& map, Color color) {
    const Texture* tex = sprite.texture().get();
    const float tw = static_cast<float>(std::max(1, tex->width()));
    const float th = static_cast<float>(std::max(1, tex->height()));
    const RectInt& sr = sprite.rect();
    // Edges shrink together when the rectangle is smaller than both borders.
    float l = border_.left, r = border_.right, t = border_.top, b = border_.bottom;
    // Borders of 20 + 20 in a width of 20 give k = 0.5, so each becomes 10 and the middle column
    // vanishes.
    if (l + r > rect.width && l + r > 0) {
        const float k = rect.width / (l + r);
        l *= k;
        r *= k;
    }
    if (t + b > rect.height && t + b > 0) {
        const float k = rect.height / (t + b);
        t *= k;
        b *= k;
    }
    const float xs[4] = {rect.x, rect.x + l, rect.xMax() - r, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + t, rect.yMax() - b, rect.yMax()};
    // Uses the unscaled borders, so a shrunken corner still shows its whole artwork. A 64-wide
    // sprite at x = 0 in a 128-wide texture with borders of 16 gives 0, 0.125, 0.375 and 0.5.
    const float us[4] = {sr.x / tw, (sr.x + border_.left) / tw,
                         (sr.x + sr.width - border_.right) / tw, (sr.x + sr.width) / tw};
    const float vs[4] = {sr.y / th, (sr.y + border_.top) / th,
                         (sr.y + sr.height - border_.bottom) / th, (sr.y + sr.height) / th};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            if (cell.width <= 0 || cell.height <= 0) continue;
            const Rect uv{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
            batch.AddQuad(tex, map.Apply(cell), uv, color);
        }
    }
}

bool UIImage::GetAnimatedProperty(int hash, float& value) const {
    if (hash == kFillAmount) {
        value = fillAmount_;
        return true;
    }
    return Graphic::GetAnimatedProperty(hash, value);
}

// Goes through SetFillAmount, so a curve that overshoots is still clamped to 0..1.
void UIImage::SetAnimatedProperty(int hash, float value) {
    if (hash == kFillAmount)
        SetFillAmount(value);
    else
        Graphic::SetAnimatedProperty(hash, value);
}

void UIImage::Deserialize(ComponentReader& reader) {
    DeserializeGraphic(reader);
    std::string path;
    if (reader.Read("sprite", path)) SetSprite(std::string_view(path));
    ui_detail::ReadEnum<ImageType>(reader, "imageType",
                                   {{"Simple", ImageType::Simple},
                                    {"Sliced", ImageType::Sliced},
                                    {"Filled", ImageType::Filled}},
                                   type_);
    int method = 0;
    ui_detail::ReadEnum<int>(reader, "fillMethod", {{"Horizontal", 0}}, method);
    ui_detail::ReadEnum<FillOrigin>(reader, "fillOrigin",
                                    {{"Left", FillOrigin::Left}, {"Right", FillOrigin::Right}},
                                    fillOrigin_);
    // The value is read straight into the field, then passed through the setter to clamp it.
    if (reader.Read("fillAmount", fillAmount_)) SetFillAmount(fillAmount_);
    reader.Read("preserveAspect", preserveAspect_);
    reader.Read("flipX", flipX_);
    reader.Read("border", border_);
}

}  // namespace engine
