/*
 * Gives textures their identity and version, cuts sprites out of them, and finds sprites by atlas
 * and name. A lookup goes from the library to an atlas and its sprite map, then to the atlas's
 * resolver when the name is missing. Adding or removing an atlas or sprite raises one generation
 * counter in the library, which lets a holder of an unresolved name skip lookups until something
 * has changed. Ownership is shared, so a sprite removed by name lives on for whoever still holds
 * it.
 */
#include "engine/render/sprite.h"

#include "engine/render/render_device.h"

namespace engine {

namespace {
// Ids start at 1, so 0 never names a texture.
uint64_t NextTextureId() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

std::shared_ptr<Texture> Texture::Create(Image image, std::string name) {
    return std::make_shared<Texture>(std::move(image), std::move(name));
}

Texture::Texture(Image image, std::string name)
    : name_(std::move(name)), id_(NextTextureId()), image_(std::move(image)) {}

Texture::~Texture() {
    RenderDevice::ForgetTextureEverywhere(id_);
}

void Texture::SetImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

void Texture::SetFilter(TextureFilter filter) {
    // Setting the same filter again must not raise the version, or an unchanged texture would look
    // new to the devices.
    if (filter_ == filter) return;
    filter_ = filter;
    ++version_;
}

Sprite::Sprite(std::string name, std::shared_ptr<const Texture> texture, RectInt rect,
               Vector2 pivot, float pixelsPerUnit)
    : name_(std::move(name)),
      texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f) {
    // A rectangle with either side zero or negative is replaced whole, its x and y included.
    // Without a texture it stays as given.
    if ((rect_.width <= 0 || rect_.height <= 0) && texture_)
        rect_ = {0, 0, texture_->width(), texture_->height()};
}

// With a 64 × 64 rectangle, 100 pixels per unit and pivot (0.5, 0.5), the size is 0.64 and the
// result runs from -0.32 to 0.32 on both axes.
Rect Sprite::bounds() const {
    const Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void SpriteAtlas::Add(std::shared_ptr<const Sprite> sprite) {
    if (!sprite) return;
    std::string key = sprite->name();
    sprites_.insert_or_assign(std::move(key), std::move(sprite));
    SpriteLibrary::Instance().Touch();
}

std::shared_ptr<const Sprite> SpriteAtlas::Add(std::string spriteName,
                                               std::shared_ptr<const Texture> texture, RectInt rect,
                                               Vector2 pivot, float pixelsPerUnit) {
    auto sprite = std::make_shared<const Sprite>(std::move(spriteName), std::move(texture), rect,
                                                 pivot, pixelsPerUnit);
    Add(sprite);
    return sprite;
}

bool SpriteAtlas::Remove(std::string_view spriteName) {
    auto it = sprites_.find(spriteName);
    if (it == sprites_.end()) return false;
    sprites_.erase(it);
    SpriteLibrary::Instance().Touch();
    return true;
}

std::shared_ptr<const Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
    auto it = sprites_.find(spriteName);
    if (it != sprites_.end()) return it->second;
    // While the resolver runs, a lookup of a missing name answers null instead of calling it
    // again, so a resolver may ask this atlas for sprites without recursing.
    if (!resolver_ || resolving_) return nullptr;
    // Atlases live in shared_ptr<SpriteAtlas> (never const objects): making a sprite on
    // request is a lookup's business.
    resolving_ = true;
    resolver_(const_cast<SpriteAtlas&>(*this), spriteName);
    resolving_ = false;
    // The resolver may have added the name, so the search is repeated.
    it = sprites_.find(spriteName);
    return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteAtlas::SpriteNames() const {
    std::vector<std::string> names;
    names.reserve(sprites_.size());
    for (const auto& [name, sprite] : sprites_) names.push_back(name);
    return names;
}

SpriteLibrary& SpriteLibrary::Instance() {
    static SpriteLibrary library;
    return library;
}

void SpriteLibrary::RegisterAtlas(std::shared_ptr<SpriteAtlas> atlas) {
    if (!atlas) return;
    std::string key = atlas->name();
    atlases_.insert_or_assign(std::move(key), std::move(atlas));
    Touch();
}

bool SpriteLibrary::RemoveAtlas(std::string_view atlasName) {
    auto it = atlases_.find(atlasName);
    if (it == atlases_.end()) return false;
    atlases_.erase(it);
    Touch();
    return true;
}

void SpriteLibrary::Clear() {
    atlases_.clear();
    Touch();
}

std::shared_ptr<SpriteAtlas> SpriteLibrary::GetAtlas(std::string_view atlasName) const {
    auto it = atlases_.find(atlasName);
    return it == atlases_.end() ? nullptr : it->second;
}

std::shared_ptr<const Sprite> SpriteLibrary::FindSprite(std::string_view atlasName,
                                                        std::string_view spriteName) const {
    auto it = atlases_.find(atlasName);
    return it == atlases_.end() ? nullptr : it->second->GetSprite(spriteName);
}

std::shared_ptr<const Sprite> SpriteLibrary::FindSprite(std::string_view path) const {
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos) return nullptr;
    // Only the first slash splits: "A/B/C" looks for sprite "B/C" in atlas "A".
    return FindSprite(path.substr(0, slash), path.substr(slash + 1));
}

std::vector<std::string> SpriteLibrary::AtlasNames() const {
    std::vector<std::string> names;
    names.reserve(atlases_.size());
    for (const auto& [name, atlas] : atlases_) names.push_back(name);
    return names;
}

}  // namespace engine
