/*
 * Paints a catalog's art into sprite atlases and keeps them, along with caches of puppet parts and
 * single sprites. LoadCatalog restores a stored painting or runs Build, which draws fighter parts,
 * portraits and named atlases; PackPictures lays each set out on one texture page. Atlases whose
 * sprite names have a group before a dot are painted group by group when asked for. Failures are
 * logged and collected in failures_, and a catalog entry or portrait that cannot be drawn gets a
 * placeholder picture under its own name.
 */
#include "art/art_library.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace auraduel {

using namespace engine;

namespace {

// Stands in for a picture that could not be painted. A width of 0 or less means no size is wanted
// and returns the authored picture as it is; without an authored one, the missing sprite's picture
// is used whatever the size.
ArtPicture PlaceholderPicture(const ArtPicture* authored, Vector2 size) {
    if (authored && !authored->image.empty()) {
        if (size.x <= 0) return *authored;
        // The authored placeholder scaled (nearest) into the wanted size, centred.
        const Image& src = authored->image;
        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        // The smaller ratio keeps the whole picture inside: a 64 by 64 source in 200 by 128 gives
        // k = min(3.125, 2) = 2, then ox = (200 - 128) * 0.5 = 36 and oy = 0.
        const float k =
            std::min(static_cast<float>(w) / src.width(), static_cast<float>(h) / src.height());
        Image out(w, h);
        const float ox = (w - src.width() * k) * 0.5f, oy = (h - src.height() * k) * 0.5f;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Maps the centre of an output pixel back to a source texel. With k = 2 and ox =
                // 36, x = 36 gives floor(0.25) = 0 and x = 35 gives floor(-0.25) = -1, outside the
                // source. A plain cast would turn -0.25 into 0 and widen the edge texel into the
                // margin.
                const int sx = static_cast<int>(std::floor((x + 0.5f - ox) / k));
                const int sy = static_cast<int>(std::floor((y + 0.5f - oy) / k));
                out.SetPixel(x, y, src.GetPixel(sx, sy));
            }
        ArtPicture pic;
        pic.image = std::move(out);
        // The same picture now spans k times as many pixels, so this factor keeps its size in
        // world units.
        pic.pixelsPerUnit = authored->pixelsPerUnit * k;
        return pic;
    }
    const std::shared_ptr<const Sprite> missing = ArtLibrary::MissingSprite();
    ArtPicture pic;
    pic.image = missing->texture()->image();
    pic.pixelsPerUnit = missing->pixelsPerUnit();
    return pic;
}

// The picture without its wholly transparent margins, the pivot kept on the same texel: the
// back limbs, say, are painted on canvases mostly empty around them. For pictures whose size
// means nothing to their users (fighter parts, hung on joints by their pivots).
void TrimToContent(ArtPicture& pic) {
    const Image& img = pic.image;
    // The box around all texels with some alpha, its corners inclusive. It starts inside out, so
    // x1 stays -1 if there is no such texel.
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y) {
        const Rgba8* row = img.Row(y);
        for (int x = 0; x < img.width(); ++x) {
            if (row[x].a == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    // A wholly transparent picture and one without margins are both left as they are.
    if (x1 < 0 || (x0 == 0 && y0 == 0 && x1 == img.width() - 1 && y1 == img.height() - 1)) return;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    Image out(w, h);
    for (int y = 0; y < h; ++y) std::copy_n(img.Row(y0 + y) + x0, w, out.Row(y));
    // Pivot in pixels from the left and from the bottom, then normalised in the new rectangle.
    const float px = pic.pivot.x * img.width() - x0;
    // Rows count from the top but the pivot from the bottom, so the empty rows below the content
    // come off. Height 100, y0 = 40, y1 = 79 and pivot 0.5 give 50 - 20 = 30, and 30 / 40 = 0.75.
    // A pivot that lay in a trimmed margin ends up outside 0..1, which is what keeps it on its
    // texel.
    const float py = pic.pivot.y * img.height() - (img.height() - 1 - y1);
    pic.pivot = {px / w, py / h};
    // Replaced last, because img refers to pic.image and the pivot sums need the old size.
    pic.image = std::move(out);
}

// One catalog entry painted, or the placeholder with one failure line.
ArtPicture PaintEntry(const std::string& atlasName, const ArtCatalog::Entry& e,
                      const ArtPicture* placeholder, std::vector<std::string>& failures);

// An atlas whose sprites are named "<group>.<name>" (the stages' layers: "verdant_hollow.sky")
// paints a whole group into a page of its own when the first of its sprites is asked for, so a
// battle holds the pictures of its own stage only.
struct PendingGroups {
    std::string atlasName;
    // Entries not painted yet, by the part of their name before the first dot.
    std::map<std::string, std::vector<ArtCatalog::Entry>, std::less<>> groups;
    // A copy, since painting can happen after Build and its own placeholder are gone.
    std::optional<ArtPicture> placeholder;
    // The library's own list, so that failures of a late painting are reported with the others.
    std::shared_ptr<std::vector<std::string>> failures;

    // Run by the atlas's resolver with the name asked for. A name without a dot, or of a group
    // that is unknown or already painted, adds nothing.
    void Resolve(SpriteAtlas& atlas, std::string_view sprite) {
        const size_t dot = sprite.find('.');
        if (dot == std::string_view::npos) return;
        auto it = groups.find(sprite.substr(0, dot));
        if (it == groups.end()) return;
        // The entries are taken out and the group erased before any painting, so a second request
        // for it finds nothing and the group is painted once at most. The name is copied first
        // because erase destroys the key.
        const std::vector<ArtCatalog::Entry> entries = std::move(it->second);
        const std::string group = it->first;
        groups.erase(it);
        std::vector<std::pair<std::string, ArtPicture>> pictures;
        for (const ArtCatalog::Entry& e : entries)
            pictures.emplace_back(
                e.name, PaintEntry(atlasName, e, placeholder ? &*placeholder : nullptr, *failures));
        auto page = PackPictures(atlasName + ":" + group, std::move(pictures));
        // All sprites of the page are added, not just the one asked for, since the group will not
        // be painted again.
        for (const std::string& name : page->SpriteNames()) atlas.Add(page->GetSprite(name));
    }
};

// 'text' for log lines (built by appending: g++ 12 misreads "'" + std::string at -O2).
std::string Quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    out += text;
    out += '\'';
    return out;
}

ArtPicture PaintEntry(const std::string& atlasName, const ArtCatalog::Entry& e,
                      const ArtPicture* placeholder, std::vector<std::string>& failures) {
    std::string why;
    std::shared_ptr<const ArtSprite> desc;
    // A string is the path of a sprite asset; anything else is read as a description written in
    // the catalog itself.
    if (e.sprite.is_string()) {
        desc = Resources::Instance().Load<ArtSprite>(e.sprite.get<std::string>());
        if (!desc) why = Quote(e.sprite.get<std::string>()) + " did not load";
    } else {
        desc = ArtSprite::Parse(e.sprite, &why);
    }
    std::optional<ArtPicture> pic;
    if (desc) {
        std::optional<ArtPalette> pal;
        if (e.palette.is_object()) pal = ArtPalette::FromJson(e.palette, &why);
        pic = desc->Render(pal ? &*pal : nullptr, e.scale, &why);
    }
    if (pic) return std::move(*pic);
    const std::string text = atlasName + "/" + e.name + ": " + why;
    Log::Error("[Art] " + text);
    failures.push_back(text);
    // {0, 0} asks for the placeholder at its own size, as no size is known for an entry that did
    // not paint.
    return PlaceholderPicture(placeholder, {0, 0});
}

}  // namespace

// Replaces each {field} in the pattern with the record's value: "{id}_{form}" with id 7 and form
// "ember" gives "7_ember". Strings and integers are accepted. An unclosed brace, a missing field
// or another type returns false, and `out` may then hold the part built so far.
bool FormatRecordName(std::string_view pattern, const nlohmann::json& record, std::string& out) {
    out.clear();
    size_t i = 0;
    while (i < pattern.size()) {
        const size_t open = pattern.find('{', i);
        if (open == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        const size_t close = pattern.find('}', open);
        if (close == std::string_view::npos) return false;
        out.append(pattern.substr(i, open - i));
        const std::string field(pattern.substr(open + 1, close - open - 1));
        // Tested only once a field is met, so a pattern without braces succeeds for any record.
        if (!record.is_object()) return false;
        auto it = record.find(field);
        if (it == record.end()) return false;
        if (it->is_string())
            out += it->get<std::string>();
        else if (it->is_number_integer())
            out += std::to_string(it->get<long long>());
        else
            return false;
        i = close + 1;
    }
    return true;
}

// Checks the asset type, then lets Parse do the work and logs its reason together with the path.
std::shared_ptr<ArtCatalog> ArtCatalog::FromJson(const nlohmann::json& json,
                                                 std::string_view path) {
    if (!Resources::CheckAssetType(json, "ArtCatalog", path)) return nullptr;
    std::string why;
    auto c = Parse(json, &why);
    if (!c) Log::Error("ArtCatalog '" + std::string(path) + "': " + why);
    return c;
}

// Returns null with a reason in `why`, which may itself be null, at the first value of the wrong
// kind, so a catalog is accepted whole or not at all. Optional keys that are absent leave the
// defaults of ArtCatalog in place.
std::shared_ptr<ArtCatalog> ArtCatalog::Parse(const nlohmann::json& json, std::string* why) {
    auto fail = [&](const std::string& text) -> std::shared_ptr<ArtCatalog> {
        if (why) *why = text;
        return nullptr;
    };
    if (!json.is_object()) return fail("a catalog must be a JSON object");
    auto c = std::make_shared<ArtCatalog>();
    // An absent key counts as success and leaves `out` alone, so a required value needs its own
    // test for empty, as portraits.table has.
    auto str = [&](const nlohmann::json& j, const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    if (!str(json, "placeholder", c->placeholder)) return fail("placeholder must be a path");
    if (!str(json, "fighterAtlas", c->fighterAtlas)) return fail("fighterAtlas must be a name");
    if (auto it = json.find("fighterScale"); it != json.end()) {
        if (!it->is_number() || it->get<float>() <= 0) return fail("fighterScale must be > 0");
        c->fighterScale = it->get<float>();
    }
    if (auto it = json.find("puppets"); it != json.end()) {
        if (!it->is_array()) return fail("puppets must be an array of paths");
        for (const auto& p : *it) {
            if (!p.is_string()) return fail("puppets must be an array of paths");
            c->puppets.push_back(p.get<std::string>());
        }
    }
    if (auto it = json.find("portraits"); it != json.end()) {
        if (!it->is_object()) return fail("portraits must be an object");
        Portraits p;
        if (!str(*it, "table", p.table) || p.table.empty())
            return fail("portraits.table must name a table");
        if (!str(*it, "name", p.name) || !str(*it, "form", p.form) ||
            !str(*it, "placeholderName", p.placeholderName))
            return fail("portraits.name, form and placeholderName must be strings");
        auto atl = it->find("atlases");
        if (atl == it->end() || !atl->is_object() || atl->empty())
            return fail("portraits.atlases must be {atlas: still}");
        for (auto a = atl->begin(); a != atl->end(); ++a) {
            if (!a->is_string())
                return fail("portraits.atlases." + a.key() + " must be a still name");
            p.atlases.emplace_back(a.key(), a->get<std::string>());
        }
        c->portraits = std::move(p);
    }
    if (auto it = json.find("atlases"); it != json.end()) {
        if (!it->is_object()) return fail("atlases must be {atlas: {sprite: description}}");
        // nlohmann::json keeps the keys of an object sorted, so atlases and their sprites come in
        // name order and not in the order of the file.
        for (auto a = it->begin(); a != it->end(); ++a) {
            if (!a->is_object()) return fail("atlases." + a.key() + " must be an object");
            std::vector<Entry> entries;
            for (auto e = a->begin(); e != a->end(); ++e) {
                Entry entry;
                entry.name = e.key();
                const std::string where = "atlases." + a.key() + "." + e.key();
                // A bare path keeps the default palette and scale. The object form must have
                // "sprite", whose content is not checked here but when PaintEntry reads it.
                if (e->is_string()) {
                    entry.sprite = *e;
                } else if (e->is_object() && e->contains("sprite")) {
                    entry.sprite = (*e)["sprite"];
                    if (auto p = e->find("palette"); p != e->end()) {
                        if (!p->is_object()) return fail(where + ".palette must be an object");
                        entry.palette = *p;
                    }
                    if (auto s = e->find("scale"); s != e->end()) {
                        if (!s->is_number() || s->get<float>() <= 0)
                            return fail(where + ".scale must be > 0");
                        entry.scale = s->get<float>();
                    }
                } else {
                    return fail(where + " must be a path or {\"sprite\": ...}");
                }
                entries.push_back(std::move(entry));
            }
            c->atlases.emplace_back(a.key(), std::move(entries));
        }
    }
    return c;
}

ArtLibrary& ArtLibrary::Instance() {
    static ArtLibrary library;
    return library;
}

// Looks up "form.part" in a packed atlas for each part of the rig and stores the set in
// partCache_, where PuppetSprites finds it. Parts the atlas lacks are left out of the set; the
// return value counts those found. The puppet must not be null.
size_t ArtLibrary::LinkPartSprites(const std::shared_ptr<const Puppet>& puppet,
                                   const std::string& form, const SpriteAtlas& atlas) {
    auto sprites = std::make_shared<PartSprites>();
    sprites->rig = puppet->rig();
    for (const auto& part : puppet->rig()->parts())
        if (auto s = atlas.GetSprite(form + "." + part.name)) sprites->parts[part.name] = s;
    const size_t found = sprites->parts.size();
    partCache_[PartKey(puppet.get(), form)] = std::move(sprites);
    return found;
}

// The address tells apart puppets that have a form of the same name. An address can be used again
// after its puppet is destroyed, so Build and Clear empty partCache_ together with puppets_.
std::string ArtLibrary::PartKey(const Puppet* puppet, std::string_view form) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p|", static_cast<const void*>(puppet));
    return std::string(buf) + std::string(form);
}

void ArtLibrary::Fail(std::string text) {
    Log::Error("[Art] " + text);
    failures_->push_back(std::move(text));
}

void ArtLibrary::Clear() {
    atlases_.clear();
    puppets_.clear();
    partCache_.clear();
    spriteCache_.clear();
    // Emptied in place rather than replaced, because the resolvers of grouped atlases share this
    // list.
    failures_->clear();
}

// Drawn on the first call and shared from then on: a 16 by 16 chequer of 4-pixel squares, black at
// (0, 0) and magenta at (4, 0).
std::shared_ptr<const Sprite> ArtLibrary::MissingSprite() {
    static const std::shared_ptr<const Sprite> sprite = [] {
        Image img(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                img.SetPixel(
                    x, y, ((x / 4) + (y / 4)) % 2 ? Rgba8{255, 0, 255, 255} : Rgba8{0, 0, 0, 255});
        auto tex = Texture::Create(std::move(img), "art_missing");
        return std::make_shared<const Sprite>("missing", tex, RectInt{}, Vector2{0.5f, 0.5f}, 0.4f);
    }();
    return sprite;
}

// Returns false only when the catalog itself does not load; art that fails to paint still gives
// true and shows up in failures_. Without a cache folder it simply paints. With one, a stored
// painting is used if RestorePainted accepts it, and otherwise all is painted and saved.
bool ArtLibrary::LoadCatalog(std::string_view path, bool registerAtlases) {
    auto catalog = Resources::Instance().Load<ArtCatalog>(path);
    if (!catalog) return false;
    if (cacheFolder_.empty()) {
        Build(*catalog, registerAtlases);
        return true;
    }
    const std::filesystem::path entry = cacheFolder_ / PaintingKey(path);
    if (!RestorePainted(entry, *catalog)) {
        // Build does not empty the failure list, so this index marks where the failures of this
        // painting begin.
        const size_t firstFailure = failures_->size();
        // Not registered yet: the loop at the end does that for restored and newly painted atlases
        // alike.
        Build(*catalog, false);
        // What would paint on request is painted now, so that the cache holds all of it.
        for (const auto& [name, entries] : catalog->atlases) {
            if (!IsGroupedAtlas(entries)) continue;
            // Asking for a sprite makes the resolver paint its group, so the first name of each
            // group does the work and the rest are already there.
            if (auto a = atlas(name)) {
                for (const ArtCatalog::Entry& e : entries) a->GetSprite(e.name);
            }
        }
        SavePainted(entry, firstFailure);
    }
    if (registerAtlases)
        for (const auto& [name, atlas] : atlases_) SpriteLibrary::Instance().RegisterAtlas(atlas);
    return true;
}

// Lays the pictures out on one texture page and returns an atlas with a sprite for each. maxWidth
// limits the widths tried, but a picture wider than that still gets a row to itself and widens the
// page. No pictures gives an empty atlas without a page.
std::shared_ptr<SpriteAtlas> PackPictures(const std::string& atlasName,
                                          std::vector<std::pair<std::string, ArtPicture>> pictures,
                                          int maxWidth) {
    auto atlas = std::make_shared<SpriteAtlas>(atlasName);
    if (pictures.empty()) return atlas;
    std::vector<size_t> order(pictures.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int ha = pictures[a].second.image.height(), hb = pictures[b].second.image.height();
        // Tallest first keeps the rows tight. Equal heights go by name, so pictures with distinct
        // names pack the same way whatever order they arrive in.
        return ha != hb ? ha > hb : pictures[a].first < pictures[b].first;
    });
    // Shelves of falling height; of the widths that fit every picture, the one giving the
    // smallest page (a page twice the pictures' area is memory no one looks at).
    constexpr int kGap = 2;
    int widest = 0;
    for (const auto& [name, pic] : pictures) widest = std::max(widest, pic.image.width());
    // Fills rows from left to right with a gap around each picture, and reports the page size in w
    // and h, outer gaps included. With limit 100 and three pictures 40 wide, x is 2, then 44, then
    // 86; 86 + 40 + 2 passes 100, so the third starts a new row.
    auto layout = [&](int limit, std::vector<RectInt>& out, int& w, int& h) {
        int x = kGap, y = kGap, rowH = 0;
        w = 0;
        for (size_t i : order) {
            const Image& img = pictures[i].second.image;
            // The first picture of a row is never wrapped: that would only add an empty row, and
            // it would fit no better in the next.
            if (x > kGap && x + img.width() + kGap > limit) {
                x = kGap;
                y += rowH + kGap;
                rowH = 0;
            }
            out[i] = {x, y, img.width(), img.height()};
            x += img.width() + kGap;
            rowH = std::max(rowH, img.height());
            w = std::max(w, x);
        }
        h = y + rowH + kGap;
    };
    std::vector<RectInt> rects(pictures.size()), trial(pictures.size());
    int width = 0, height = 0;
    // The layout to beat, and the one that stands if no other limit qualifies.
    layout(maxWidth, rects, width, height);
    std::vector<int> limits;
    for (int limit = 128; limit < maxWidth; limit *= 2) limits.push_back(limit);
    // With a widest picture of 60, k = 3 gives 3 * 62 + 2 = 188: three pictures and the four gaps
    // around them.
    for (int k = 1; k <= 16; ++k) limits.push_back(k * (widest + kGap) + kGap);  // k widest a row
    for (int limit : limits) {
        // Anything narrower than the widest picture with a gap on both sides would be overrun by
        // it.
        if (limit < widest + 2 * kGap || limit > maxWidth) continue;
        int w = 0, h = 0;
        layout(limit, trial, w, h);
        // The areas are compared as long long because the product can pass the range of int. On a
        // tie the earlier layout stays.
        if (static_cast<long long>(w) * h < static_cast<long long>(width) * height) {
            // A swap will do, since the next layout writes every element of trial afresh.
            rects.swap(trial);
            width = w;
            height = h;
        }
    }
    Image page(width, height);
    for (size_t i = 0; i < pictures.size(); ++i)
        page.Blit(pictures[i].second.image, rects[i].x, rects[i].y);
    auto tex = Texture::Create(std::move(page), atlasName);
    for (size_t i = 0; i < pictures.size(); ++i)
        atlas->Add(pictures[i].first, tex, rects[i], pictures[i].second.pivot,
                   pictures[i].second.pixelsPerUnit);
    return atlas;
}

// Empties the caller's pictures by moving them out, and stores the atlas under its name in place
// of any earlier one.
std::shared_ptr<SpriteAtlas> ArtLibrary::Pack(
    const std::string& atlasName, std::vector<std::pair<std::string, ArtPicture>>& pictures) {
    auto atlas = PackPictures(atlasName, std::move(pictures));
    atlases_[atlasName] = atlas;
    return atlas;
}

// Paints all that a catalog asks for, dropping the atlases, puppets and part sprites held before;
// spriteCache_ and failures_ are kept. Puppets are loaded first because both the fighter parts and
// the portraits are drawn from them.
void ArtLibrary::Build(const ArtCatalog& catalog, bool registerAtlases) {
    atlases_.clear();
    puppets_.clear();
    partCache_.clear();

    std::optional<ArtPicture> placeholder;
    if (!catalog.placeholder.empty()) {
        std::string why;
        if (auto desc = Resources::Instance().Load<ArtSprite>(catalog.placeholder)) {
            placeholder = desc->Render(nullptr, 1.0f, &why);
            if (!placeholder) Fail("placeholder '" + catalog.placeholder + "': " + why);
        } else {
            Fail("placeholder '" + catalog.placeholder + "' did not load");
        }
    }
    // Null when the catalog names no placeholder or it failed to paint; PlaceholderPicture then
    // falls back on the missing sprite.
    const ArtPicture* authoredPlaceholder = placeholder ? &*placeholder : nullptr;

    for (const std::string& path : catalog.puppets) {
        if (auto p = Resources::Instance().Load<Puppet>(path))
            puppets_.push_back(p);
        else
            Fail("puppet '" + path + "' did not load");
    }
    // Steps of the work, for the progress: each form, each portrait atlas, each atlas.
    size_t steps =
        catalog.atlases.size() + (catalog.portraits ? catalog.portraits->atlases.size() : 0);
    // Two puppets of 5 forms, 2 portrait atlases and 3 other atlases make 15 steps, so each
    // finished one moves the progress by 1/15.
    for (const auto& puppet : puppets_) steps += puppet->formOrder().size();
    size_t stepsDone = 0;
    const auto step = [&] {
        ++stepsDone;
        if (progress && steps > 0)
            progress(static_cast<float>(stepsDone) / static_cast<float>(steps));
    };

    // Part sprites of every form.
    {
        std::vector<std::pair<std::string, ArtPicture>> pictures;
        std::vector<std::pair<std::shared_ptr<const Puppet>, std::string>> forms;
        for (const auto& puppet : puppets_) {
            for (const std::string& form : puppet->formOrder()) {
                std::string why;
                auto parts = puppet->RenderParts(form, catalog.fighterScale, &why);
                if (!parts) {
                    Fail("form '" + form + "': " + why);
                    continue;
                }
                for (auto& p : *parts) {
                    TrimToContent(p.picture);
                    // The parts of all forms share one atlas, so the form goes into the name;
                    // LinkPartSprites puts together the same "form.part" to find them.
                    pictures.emplace_back(form + "." + p.part, std::move(p.picture));
                }
                forms.emplace_back(puppet, form);
                step();
            }
        }
        auto atlas = Pack(catalog.fighterAtlas, pictures);
        // Linking has to wait for the packing, which creates the sprites. Forms that failed are
        // not in the list, so PuppetSprites tries them again when they are asked for.
        for (const auto& [puppet, form] : forms) LinkPartSprites(puppet, form, *atlas);
    }

    if (catalog.portraits) {
        const ArtCatalog::Portraits& pc = *catalog.portraits;
        auto table = Resources::Instance().LoadJson(pc.table);
        // Points into `table`, and stays null if that is unusable; each portrait atlas is then
        // made with its placeholder alone.
        const nlohmann::json* records = nullptr;
        if (!table)
            Fail("portrait table '" + pc.table + "' did not load");
        else if (auto it = table->find("records"); it == table->end() || !it->is_array())
            Fail("portrait table '" + pc.table + "' has no \"records\" array");
        else
            records = &*it;
        for (const auto& [atlasName, stillName] : pc.atlases) {
            std::vector<std::pair<std::string, ArtPicture>> pictures;
            // The size of the last still found, which gives placeholders the size of the portraits
            // around them. Until one is found, {0, 0} leaves a placeholder at its own size.
            Vector2 stillSize{0, 0};
            for (size_t i = 0; records && i < records->size(); ++i) {
                const nlohmann::json& rec = (*records)[i];
                std::string name, form;
                if (!FormatRecordName(pc.name, rec, name) ||
                    !FormatRecordName(pc.form, rec, form)) {
                    Fail(pc.table + " record " + std::to_string(i) + " lacks a field of '" +
                         pc.name + "' or '" + pc.form + "'");
                    continue;
                }
                std::optional<ArtPicture> pic;
                // The reason if no puppet is found; the branches below put their own in its place.
                std::string why = "no puppet has the form '" + form + "'";
                if (auto puppet = FindPuppetOfForm(form)) {
                    if (auto still = puppet->FindStill(stillName)) {
                        stillSize = still->size;
                        pic = puppet->RenderStill(form, *still, &why);
                    } else {
                        why = "the puppet has no still '" + stillName + "'";
                    }
                }
                if (!pic) {
                    Fail(atlasName + "/" + name + ": " + why);
                    pic = PlaceholderPicture(authoredPlaceholder, stillSize);
                }
                pictures.emplace_back(name, std::move(*pic));
            }
            // Comes after the records because they are what sets stillSize.
            pictures.emplace_back(pc.placeholderName,
                                  PlaceholderPicture(authoredPlaceholder, stillSize));
            Pack(atlasName, pictures);
            step();
        }
    }

    for (const auto& [atlasName, entries] : catalog.atlases) {
        if (IsGroupedAtlas(entries)) {
            AddGroupedAtlas(atlasName, entries, placeholder);
            // Counts as done although its groups are painted later, on request.
            step();
            continue;
        }
        std::vector<std::pair<std::string, ArtPicture>> pictures;
        for (const ArtCatalog::Entry& e : entries)
            pictures.emplace_back(e.name,
                                  PaintEntry(atlasName, e, authoredPlaceholder, *failures_));
        Pack(atlasName, pictures);
        step();
    }

    if (registerAtlases)
        for (const auto& [name, atlas] : atlases_) SpriteLibrary::Instance().RegisterAtlas(atlas);
}

// A single name without a dot has the whole atlas painted at once, since Resolve would never find
// that sprite. The test for empty is needed because all_of is true for no entries.
bool ArtLibrary::IsGroupedAtlas(const std::vector<ArtCatalog::Entry>& entries) {
    return !entries.empty() && std::all_of(entries.begin(), entries.end(), [](const auto& e) {
        return e.name.find('.') != std::string::npos;
    });
}

// Sorts the entries into groups, "verdant_hollow.sky" under "verdant_hollow", and stores an atlas
// that is still empty. The lambda's shared pointer keeps the pending groups alive for as long as
// the atlas has its resolver.
void ArtLibrary::AddGroupedAtlas(const std::string& atlasName,
                                 const std::vector<ArtCatalog::Entry>& entries,
                                 const std::optional<ArtPicture>& placeholder) {
    auto pending = std::make_shared<PendingGroups>();
    pending->atlasName = atlasName;
    pending->placeholder = placeholder;
    pending->failures = failures_;
    for (const ArtCatalog::Entry& e : entries)
        pending->groups[e.name.substr(0, e.name.find('.'))].push_back(e);
    auto atlas = std::make_shared<SpriteAtlas>(atlasName);
    atlas->SetResolver(
        [pending](SpriteAtlas& a, std::string_view sprite) { pending->Resolve(a, sprite); });
    atlases_[atlasName] = atlas;
}

std::shared_ptr<SpriteAtlas> ArtLibrary::atlas(std::string_view name) const {
    auto it = atlases_.find(name);
    return it == atlases_.end() ? nullptr : it->second;
}

std::vector<std::string> ArtLibrary::atlasNames() const {
    std::vector<std::string> out;
    for (const auto& [name, a] : atlases_) out.push_back(name);
    return out;
}

// If several puppets have the form, the one loaded first wins.
std::shared_ptr<const Puppet> ArtLibrary::FindPuppetOfForm(std::string_view form) const {
    for (const auto& p : puppets_)
        if (p->FindForm(form)) return p;
    return nullptr;
}

// Gives the part sprites of a form, painting them at scale 1 if neither Build nor an earlier call
// has stored them. A null puppet or a form it does not have returns null. If painting fails, each
// part of the rig gets the missing sprite, and that set is cached too, so the failure is not
// repeated on every call.
std::shared_ptr<const ArtLibrary::PartSprites> ArtLibrary::PuppetSprites(
    const std::shared_ptr<const Puppet>& puppet, std::string_view form) {
    if (!puppet || !puppet->FindForm(form)) return nullptr;
    const std::string key = PartKey(puppet.get(), form);
    if (auto it = partCache_.find(key); it != partCache_.end()) return it->second;
    auto sprites = std::make_shared<PartSprites>();
    sprites->rig = puppet->rig();
    std::string why;
    auto parts = puppet->RenderParts(form, 1.0f, &why);
    if (!parts) {
        Fail("form '" + std::string(form) + "': " + why);
        for (const auto& part : puppet->rig()->parts()) sprites->parts[part.name] = MissingSprite();
    } else {
        std::vector<std::pair<std::string, ArtPicture>> pictures;
        for (auto& p : *parts) {
            TrimToContent(p.picture);
            // No form in the name here, as this page holds one form only.
            pictures.emplace_back(p.part, std::move(p.picture));
        }
        auto atlas = PackPictures("puppet_" + std::string(form), std::move(pictures));
        for (const auto& part : puppet->rig()->parts())
            if (auto s = atlas->GetSprite(part.name)) sprites->parts[part.name] = s;
    }
    partCache_[key] = sprites;
    return sprites;
}

// Returns a sprite in every case: a cached one, a new one on a texture of its own, or the missing
// sprite. Failures are cached as well, so a bad path is not tried again until Clear.
std::shared_ptr<const Sprite> ArtLibrary::RenderSprite(std::string_view path,
                                                       const ArtPalette* palette, float scale) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "|%.4f|%llx", static_cast<double>(scale),
                  static_cast<unsigned long long>(palette ? palette->Fingerprint() : 0));
    // A path "a" at scale 1.5 without a palette becomes "a|1.5000|0". Scales that differ only
    // after the fourth decimal share one entry.
    const std::string key = std::string(path) + buf;
    if (auto it = spriteCache_.find(key); it != spriteCache_.end()) return it->second;
    std::shared_ptr<const Sprite> sprite;
    std::string why = "did not load";
    if (auto desc = Resources::Instance().Load<ArtSprite>(path)) {
        if (auto pic = desc->Render(palette, scale, &why)) {
            auto tex = Texture::Create(std::move(pic->image), std::string(path));
            sprite = std::make_shared<const Sprite>(std::string(path), tex, RectInt{}, pic->pivot,
                                                    pic->pixelsPerUnit);
        }
    }
    if (!sprite) {
        Fail(Quote(std::string(path)) + ": " + why);
        sprite = MissingSprite();
    }
    spriteCache_[key] = sprite;
    return sprite;
}

}  // namespace auraduel
