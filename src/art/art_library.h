#pragma once
// Generated art, by name: builds the atlases an art catalog describes, caches them, and
// registers them with the SpriteLibrary.
//
// "$type": "ArtCatalog" (assets/Art/Catalog.json) lists the puppets, the still pictures made
// from them for every record of a table ("{avatar}_{id}" in the atlases "avatars" and
// "fullbody", plus the placeholder "000000"), the puppets' part sprites (atlas "fighters",
// sprites "{form}.{Part}"), and atlases of plain descriptions (effects, stage scenery). See
// docs/art.md.
//
//   ArtLibrary::Instance().LoadCatalog("Art/Catalog");   // at boot, after SetRoot
//   auto s = engine::SpriteLibrary::Instance().FindSprite("avatars", "ryvan_10000000");
//
// A description that does not load or paint gives one log line and the visible placeholder
// sprite in its place; nothing stops the build. Game thread only.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "art/puppet.h"
#include "engine/art/art_sprite.h"
#include "engine/render/sprite.h"

namespace auraduel {

using engine::Sprite;
using engine::SpriteAtlas;

class ArtCatalog {
  public:
    // A named picture of an atlas: a description (path or inline), a palette over its own and
    // a render scale.
    struct Entry {
        std::string name;
        nlohmann::json sprite;
        nlohmann::json palette;
        float scale = 1.0f;
    };
    // Still pictures for every record of a table.
    struct Portraits {
        std::string table;
        std::string name = "{avatar}_{id}";
        std::string form = "{config_asset}";
        std::string placeholderName = "000000";
        // atlas name → still name in the puppets
        std::vector<std::pair<std::string, std::string>> atlases;
    };

    static std::shared_ptr<ArtCatalog> FromJson(const nlohmann::json& json, std::string_view path);
    static std::shared_ptr<ArtCatalog> Parse(const nlohmann::json& json, std::string* why);

    std::vector<std::string> puppets;  // resource paths
    std::string placeholder;           // description of the placeholder picture
    std::string fighterAtlas = "fighters";
    float fighterScale = 1.0f;
    std::optional<Portraits> portraits;
    std::vector<std::pair<std::string, std::vector<Entry>>> atlases;
};

// Fills "{field}" in `pattern` from a table record's fields (strings as they are, numbers in
// decimal). False when a field is absent.
bool FormatRecordName(std::string_view pattern, const nlohmann::json& record, std::string& out);

class ArtLibrary {
  public:
    ArtLibrary() = default;
    ArtLibrary(const ArtLibrary&) = delete;
    ArtLibrary& operator=(const ArtLibrary&) = delete;
    // The game's library (what PuppetSkin and the boot code use).
    static ArtLibrary& Instance();

    // Loads the catalog at `path`, builds everything and registers the atlases with the
    // SpriteLibrary. False when the catalog itself does not load (the failures of single
    // descriptions only log and leave placeholders).
    bool LoadCatalog(std::string_view path, bool registerAtlases = true);
    void Build(const ArtCatalog& catalog, bool registerAtlases = true);
    // Told how far Build has come (0..1) after each fighter form and each picture set it
    // painted, so a loading picture can move its bar; none: not told.
    std::function<void(float done)> progress;

    // An atlas built here, or none.
    std::shared_ptr<SpriteAtlas> atlas(std::string_view name) const;
    std::vector<std::string> atlasNames() const;

    // The part sprites of a puppet's form, rendered on first use and cached (by puppet and
    // form). Parts whose pictures failed are the placeholder; an unknown form gives none.
    struct PartSprites {
        std::shared_ptr<const PuppetRig> rig;
        std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> parts;
    };
    std::shared_ptr<const PartSprites> PuppetSprites(const std::shared_ptr<const Puppet>& puppet,
                                                     std::string_view form);
    // Puppets of the loaded catalog that have a form of this name; null when none.
    std::shared_ptr<const Puppet> FindPuppetOfForm(std::string_view form) const;

    // A description rendered alone into a sprite of its own texture, cached by (path, palette,
    // scale). The placeholder when it fails.
    std::shared_ptr<const Sprite> RenderSprite(std::string_view path,
                                               const ArtPalette* palette = nullptr,
                                               float scale = 1.0f);

    // Keeps what LoadCatalog paints in `folder` and takes it from there the next time the same
    // catalog is loaded (an atlas that paints its groups on request has them all painted at the
    // load then): the key is a hash of `painterVersion` (what the painting code is, e.g.
    // a hash of its sources), the catalog's path and every file under the resource root. Atlases,
    // sprite rectangles and the failures (logged again) come back as painted. For tests, which load
    // the shipped catalog many times at -O0; an empty folder turns it off. A cache that cannot be
    // read or written is painted anew, with a warning.
    void SetPaintingCache(std::filesystem::path folder, std::string painterVersion);

    // Magenta and black squares: what a failed description shows. Always available.
    static std::shared_ptr<const Sprite> MissingSprite();
    // Every failure logged since the last Clear (tests, the asset checker).
    const std::vector<std::string>& failures() const { return *failures_; }
    void Clear();

  private:
    void Fail(std::string text);
    std::string PaintingKey(std::string_view path) const;
    bool RestorePainted(const std::filesystem::path& entry, const ArtCatalog& catalog);
    void SavePainted(const std::filesystem::path& entry, size_t firstFailure) const;
    // An atlas whose sprite names all read "group.name" paints a group when it is first asked
    // for one of its sprites.
    static bool IsGroupedAtlas(const std::vector<ArtCatalog::Entry>& entries);
    void AddGroupedAtlas(const std::string& atlasName,
                         const std::vector<ArtCatalog::Entry>& entries,
                         const std::optional<ArtPicture>& placeholder);
    // The key of a puppet's form in partCache_.
    static std::string PartKey(const Puppet* puppet, std::string_view form);
    // Puts a form's part sprites, cut from `atlas`, in partCache_; returns how many it found.
    size_t LinkPartSprites(const std::shared_ptr<const Puppet>& puppet, const std::string& form,
                           const SpriteAtlas& atlas);
    std::shared_ptr<SpriteAtlas> Pack(const std::string& atlasName,
                                      std::vector<std::pair<std::string, ArtPicture>>& pictures);

    std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> atlases_;
    std::vector<std::shared_ptr<const Puppet>> puppets_;
    std::map<std::string, std::shared_ptr<const PartSprites>, std::less<>> partCache_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> spriteCache_;
    // Shared with the atlases that paint groups on request, which may outlive a Build.
    std::shared_ptr<std::vector<std::string>> failures_ =
        std::make_shared<std::vector<std::string>>();
    std::filesystem::path cacheFolder_;
    std::string painterVersion_;
};

// Packs pictures into one texture (rows of decreasing height, 2 transparent pixels between
// them, at the width up to `maxWidth` that gives the smallest page) and returns an atlas of
// sprites cut from it. Deterministic for the same input.
std::shared_ptr<SpriteAtlas> PackPictures(const std::string& atlasName,
                                          std::vector<std::pair<std::string, ArtPicture>> pictures,
                                          int maxWidth = 4096);

}  // namespace auraduel
