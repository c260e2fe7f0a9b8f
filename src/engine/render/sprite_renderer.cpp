/*
 * Holds what is needed to draw a sprite (picture, tint, flips, order, material) and keeps a global
 * list of the renderers alive. A sprite given by path is looked up at once, then again from
 * sprite() while it is missing, at most once per library generation; once found it is kept without
 * further lookups. The material is either the renderer's own or shared, and ownsMaterial_ decides
 * whether material() must copy it before handing it out for changes.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/anim_hash.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_fields.h"
#include "engine/resources/component_registry.h"

namespace engine {

namespace {
std::vector<SpriteRenderer*>& Registry() {
    static std::vector<SpriteRenderer*> renderers;
    return renderers;
}
uint64_t NextRendererIndex() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

SpriteRenderer::SpriteRenderer()
    : material_(std::make_shared<Material>()), creationIndex_(NextRendererIndex()) {
    auto& all = Registry();
    slot_ = all.size();
    all.push_back(this);
}

SpriteRenderer::~SpriteRenderer() {
    // Swap-remove: the list's order means nothing, the draw order has its own keys.
    auto& all = Registry();
    // Removing A from [A, B, C] moves C into slot 0, giving [C, B]; C's slot_ must follow, or its
    // own removal would hit the wrong entry. The last renderer in the list is simply copied onto
    // itself and popped.
    SpriteRenderer* last = all.back();
    all[slot_] = last;
    last->slot_ = slot_;
    all.pop_back();
}

const std::vector<SpriteRenderer*>& SpriteRenderer::All() {
    return Registry();
}

const std::shared_ptr<const Sprite>& SpriteRenderer::sprite() const {
    if (!sprite_ && !spritePath_.empty()) ResolveSprite();
    return sprite_;
}

void SpriteRenderer::SetSprite(std::shared_ptr<const Sprite> sprite) {
    sprite_ = std::move(sprite);
    // Without a path sprite() has nothing to look up, so a null sprite set here stays null.
    spritePath_.clear();
}

void SpriteRenderer::SetSprite(std::string_view libraryPath) {
    sprite_.reset();
    spritePath_.assign(libraryPath);
    // The library's generation starts at 1 and rises, so 0 forces the lookup below.
    resolvedGeneration_ = 0;
    warnedMissing_ = false;
    ResolveSprite();
}

void SpriteRenderer::ResolveSprite() const {
    const SpriteLibrary& lib = SpriteLibrary::Instance();
    if (resolvedGeneration_ == lib.generation()) return;
    // Taken before the lookup, because a resolver that adds sprites raises the generation during
    // it; a name still missing is then tried again on the next call.
    resolvedGeneration_ = lib.generation();
    sprite_ = lib.FindSprite(spritePath_);
    // A sprite of an atlas not registered yet waits quietly: its art may be made later, or
    // never in a run that makes no pictures (a headless battle). Once its atlas is there
    // and still lacks it, the name is wrong, which is said once.
    if (!sprite_ && !warnedMissing_) {
        const std::string_view atlas =
            std::string_view(spritePath_).substr(0, spritePath_.find('/'));
        if (lib.GetAtlas(atlas)) {
            warnedMissing_ = true;
            Log::Warning("SpriteRenderer: sprite '" + spritePath_ +
                         "' is not in its atlas (yet); it stays blank until it is");
        }
    }
}

Material& SpriteRenderer::material() {
    if (!ownsMaterial_ || !material_) {
        material_ =
            material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *material_;
}

void SpriteRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (material) {
        material_ = std::move(material);
        ownsMaterial_ = false;
    } else {
        material_ = std::make_shared<Material>();
        ownsMaterial_ = true;
    }
}

void SpriteRenderer::SetMaterial(const Material& material) {
    material_ = std::make_shared<Material>(material);
    ownsMaterial_ = true;
}

Rect SpriteRenderer::WorldBounds() const {
    const auto& s = sprite();
    if (!s) return {};
    Rect local = s->bounds();
    // A flip mirrors the picture about the pivot.
    if (flipX_) local.x = -local.xMax();
    // The new minimum is the old maximum negated: y from -0.2 to 0.44 becomes -0.44 to 0.2, with
    // the height unchanged.
    if (flipY_) local.y = -local.yMax();
    const Affine2D m = transform().LocalToWorldMatrix();
    // Under rotation any corner can be the extreme one, so the box is taken around all four; a
    // unit square turned 45 degrees gives a box about 1.41 wide.
    const Vector3 corners[4] = {
        m.MultiplyPoint({local.x, local.y}), m.MultiplyPoint({local.xMax(), local.y}),
        m.MultiplyPoint({local.xMax(), local.yMax()}), m.MultiplyPoint({local.x, local.yMax()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool SpriteRenderer::GetAnimatedProperty(int hash, float& value) const {
    const float* channel = AnimatedColorChannel(color_, hash);
    if (!channel) return false;
    value = *channel;
    return true;
}

void SpriteRenderer::SetAnimatedProperty(int hash, float value) {
    if (float* channel = AnimatedColorChannel(color_, hash)) *channel = value;
}

void SpriteRenderer::Deserialize(ComponentReader& r) {
    std::string path;
    if (r.Read("sprite", path)) SetSprite(path);
    r.Read("color", color_);
    r.Read("flipX", flipX_);
    r.Read("flipY", flipY_);
    r.Read("sortingLayer", sortingLayer_);
    r.Read("sortingOrder", sortingOrder_);
    if (r.Has("material")) {
        // Read into a fresh material first, so a failed read leaves the renderer's present one in
        // place.
        Material m;
        if (r.Read("material", m)) SetMaterial(m);
    }
}

void RegisterRenderComponents() {
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<Camera>("Camera");
}

}  // namespace engine
