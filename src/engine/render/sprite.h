#pragma once
// Textures, sprites (a region of a texture with a pivot and a size in world units), atlases of
// named sprites, and the library through which game code finds atlases and sprites by name.
//
//   auto tex = engine::Texture::Create(std::move(image), "fighters");
//   auto atlas = std::make_shared<engine::SpriteAtlas>("Avatars");
//   atlas->Add(std::make_shared<engine::Sprite>("ryvan_1", tex, engine::RectInt{0, 0, 64, 64}));
//   engine::SpriteLibrary::Instance().RegisterAtlas(atlas);
//   auto s = engine::SpriteLibrary::Instance().FindSprite("Avatars", "ryvan_1");
//   auto same = engine::SpriteLibrary::Instance().FindSprite("Avatars/ryvan_1");
//
// A texture keeps its pixels on the CPU; a render device uploads it on first use and again
// whenever its version changes (SetImage), so art can be made before any device exists.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/image.h"

namespace engine {

// Pixel rectangle; (x, y) is its top-left corner in image coordinates (y down).
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    constexpr bool operator==(const RectInt&) const = default;
};

// Rectangle in world or screen units; (x, y) is its minimum corner.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    constexpr bool operator==(const Rect&) const = default;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < xMax() && p.y < yMax(); }
};

enum class TextureFilter { Nearest, Linear };

class Texture {
  public:
    static std::shared_ptr<Texture> Create(Image image, std::string name = {});
    Texture(Image image, std::string name);
    ~Texture();  // devices drop their copies at once
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return name_; }
    uint64_t id() const { return id_; }  // unique for the life of the program
    uint32_t version() const { return version_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const Image& image() const { return image_; }
    // Replaces the pixels; devices upload them again before the next draw that uses them.
    void SetImage(Image image);
    TextureFilter filter() const { return filter_; }
    void SetFilter(TextureFilter filter);

  private:
    std::string name_;
    uint64_t id_;
    uint32_t version_ = 1;
    Image image_;
    TextureFilter filter_ = TextureFilter::Nearest;
};

class Sprite {
  public:
    // `pivot` is normalised within the rectangle with (0, 0) its bottom-left corner and (1, 1)
    // its top-right (y up, like the world). The sprite's size in world units is its rectangle's
    // size divided by pixelsPerUnit. An empty rectangle means the whole texture.
    Sprite(std::string name, std::shared_ptr<const Texture> texture, RectInt rect = {},
           Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    const std::string& name() const { return name_; }
    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    const RectInt& rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in world units.
    Vector2 size() const {
        return {static_cast<float>(rect_.width) / pixelsPerUnit_,
                static_cast<float>(rect_.height) / pixelsPerUnit_};
    }
    // Local-space rectangle of the sprite (pivot at the origin), world units.
    Rect bounds() const;

  private:
    std::string name_;
    std::shared_ptr<const Texture> texture_;
    RectInt rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
};

// Named sprites. Names are unique within an atlas; adding a name again replaces the sprite.
//
// An atlas may make sprites on request: when a name is not there, its resolver (if any) is asked
// and may Add it, and others with it (a stage's layers, all painted when the stage first asks
// for one). Names it does not know cost one call. SpriteNames and spriteCount tell what exists
// so far.
class SpriteAtlas {
  public:
    using Resolver = std::function<void(SpriteAtlas& atlas, std::string_view spriteName)>;

    explicit SpriteAtlas(std::string name) : name_(std::move(name)) {}
    void SetResolver(Resolver resolver) { resolver_ = std::move(resolver); }

    const std::string& name() const { return name_; }
    void Add(std::shared_ptr<const Sprite> sprite);
    // Adds a sprite cut from `texture`.
    std::shared_ptr<const Sprite> Add(std::string spriteName,
                                      std::shared_ptr<const Texture> texture, RectInt rect,
                                      Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
    bool Remove(std::string_view spriteName);
    // None when absent (after asking the resolver).
    std::shared_ptr<const Sprite> GetSprite(std::string_view spriteName) const;
    bool Contains(std::string_view spriteName) const { return GetSprite(spriteName) != nullptr; }
    size_t spriteCount() const { return sprites_.size(); }
    // Names in sorted order.
    std::vector<std::string> SpriteNames() const;

  private:
    std::string name_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
    Resolver resolver_;
    mutable bool resolving_ = false;
};

// The atlases of the running game, by name. Game thread only.
class SpriteLibrary {
  public:
    static SpriteLibrary& Instance();

    // Registering a name again replaces the atlas.
    void RegisterAtlas(std::shared_ptr<SpriteAtlas> atlas);
    bool RemoveAtlas(std::string_view atlasName);
    void Clear();
    std::shared_ptr<SpriteAtlas> GetAtlas(std::string_view atlasName) const;
    // None when the atlas or the sprite is absent (no log line: callers decide).
    std::shared_ptr<const Sprite> FindSprite(std::string_view atlasName,
                                             std::string_view spriteName) const;
    // "Atlas/Sprite": the part before the first '/' names the atlas.
    std::shared_ptr<const Sprite> FindSprite(std::string_view path) const;
    // Changes whenever an atlas is registered or removed or a sprite is added to a registered
    // atlas, so holders of unresolved names know when to look again.
    uint64_t generation() const { return generation_; }
    void Touch() { ++generation_; }
    std::vector<std::string> AtlasNames() const;

  private:
    SpriteLibrary() = default;
    std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> atlases_;
    uint64_t generation_ = 1;
};

}  // namespace engine
