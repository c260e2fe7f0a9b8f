// Renders an art description to PNG, for authors (docs/art.md).
//
//   art_preview Art/Effects/hit_spark out.png                 an ArtSprite
//   art_preview Art/Fighters/ryvan out.png                    every form, full body, side by side
//   art_preview Art/Fighters/ryvan out.png --form ryvan_ember --still avatar
//   art_preview Art/Fighters/ryvan out.png --parts            every part of every form
//   art_preview Art/Catalog out.png --atlas avatars           an atlas the catalog builds
// Options: --assets DIR (default: the source tree's assets), --scale K, --background #RRGGBB.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/art_library.h"
#include "art/puppet.h"
#include "engine/art/art_sprite.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

using namespace engine;
using namespace auraduel;

namespace {

// Lays pictures out in one row on a background, bottoms aligned.
Image Row(const std::vector<Image>& images, Rgba8 background, int gap = 8) {
    // The width starts with one gap and each picture adds its own width plus a gap, so there is a
    // margin at both ends. Two pictures 10 and 20 wide with a gap of 8 give 8 + 18 + 28 = 54.
    int w = gap, h = 0;
    for (const Image& i : images) {
        w += i.width() + gap;
        h = std::max(h, i.height());
    }
    h += 2 * gap;
    Image out(w, h, background);
    int x = gap;
    for (const Image& i : images) {
        // The height already holds a gap above and below, so pictures 30 and 20 high in a row of
        // 46 start at 8 and 18 and both end at 38. Blending, not copying, lets the background show
        // through transparent pixels.
        for (int yy = 0; yy < i.height(); ++yy)
            for (int xx = 0; xx < i.width(); ++xx)
                out.BlendPixel(x + xx, h - gap - i.height() + yy, i.GetPixel(xx, yy));
        x += i.width() + gap;
    }
    return out;
}

// Returns 2, so a caller can tell a bad command line from a failed load, render or save, which
// gives 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: art_preview <resource path> <out.png> [--form F] [--still NAME] "
                 "[--parts] [--atlas NAME] [--scale K] [--background #RRGGBB] [--assets DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = AURADUEL_ASSETS_DIR;
    std::string path, out, form, still = "fullbody", atlas;
    float scale = 1.0f;
    bool parts = false;
    Rgba8 background{60, 66, 84, 255};
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps i past the value so that the loop doesn't take it for a path. At the end of the
        // line it gives an empty string: a trailing --scale then reads as 0 and is refused below.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--assets")
            assets = next();
        else if (a == "--form")
            form = next();
        else if (a == "--still")
            still = next();
        else if (a == "--atlas")
            atlas = next();
        else if (a == "--parts")
            parts = true;
        else if (a == "--scale")
            scale = std::strtof(next().c_str(), nullptr);
        else if (a == "--background") {
            // A colour that doesn't parse leaves the default background in place.
            if (auto c = Color::FromHex(next())) background = Rgba8::FromColor(*c);
        } else
            positional.push_back(a);
    }
    // Written as a negated test so that NaN, which strtof accepts, is refused along with zero,
    // negatives and text that isn't a number.
    if (positional.size() != 2 || !(scale > 0)) return Usage();
    path = positional[0];
    out = positional[1];
    // The root has to be set before the first load below, since paths are resource paths under it.
    Resources::Instance().SetRoot(assets);

    // An atlas name takes over the whole run: the path is then read as a catalog, and the form,
    // still, parts and scale options have no effect.
    if (!atlas.empty()) {
        auto catalog = Resources::Instance().Load<ArtCatalog>(path);
        if (!catalog) return 1;
        ArtLibrary library;
        library.Build(*catalog);
        auto a = library.atlas(atlas);
        if (!a) {
            std::fprintf(stderr, "the catalog builds no atlas '%s'\n", atlas.c_str());
            return 1;
        }
        // The first sprite is only a way to reach the texture, whose whole image is drawn, not
        // just that sprite's part of it.
        std::shared_ptr<const Sprite> any = a->GetSprite(a->SpriteNames().front());
        Image img = Row({any->texture()->image()}, background);
        return img.SavePng(out) ? 0 : 1;
    }

    // Load needs its type at compile time, so the raw JSON is read first to choose between them. A
    // missing $type reads as an empty string and ends in the error at the bottom.
    auto json = Resources::Instance().LoadJson(path);
    if (!json) return 1;
    const std::string type = json->value("$type", "");
    std::vector<Image> images;
    std::string why;
    if (type == "ArtSprite") {
        auto sprite = Resources::Instance().Load<ArtSprite>(path);
        if (!sprite) return 1;
        auto pic = sprite->Render(nullptr, scale, &why);
        if (!pic) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return 1;
        }
        images.push_back(std::move(pic->image));
    } else if (type == "Puppet") {
        auto puppet = Resources::Instance().Load<Puppet>(path);
        if (!puppet) return 1;
        std::vector<std::string> forms = puppet->formOrder();
        // A named form replaces the full list, so the loop below serves both one form and all of
        // them.
        if (!form.empty()) forms = {form};
        for (const std::string& f : forms) {
            // The parts of all chosen forms go into the same single row, and the still's name is
            // not looked up.
            if (parts) {
                auto ps = puppet->RenderParts(f, scale, &why);
                if (!ps) {
                    std::fprintf(stderr, "%s\n", why.c_str());
                    return 1;
                }
                for (auto& p : *ps) images.push_back(std::move(p.picture.image));
                continue;
            }
            // The still is looked up again for each form and held by value, so the scaling below
            // doesn't build up from one form to the next.
            std::optional<PuppetStill> s = puppet->FindStill(still);
            if (!s) {
                std::fprintf(stderr, "no still '%s'\n", still.c_str());
                return 1;
            }
            // Scaling both values keeps their ratio and so the framing: 64 pixels per unit and a
            // width of 128 become 128 and 256 at scale 2. A size whose x isn't above zero is left
            // as it is.
            s->pixelsPerUnit *= scale;
            if (s->size.x > 0) s->size = s->size * scale;
            auto pic = puppet->RenderStill(f, *s, &why);
            if (!pic) {
                std::fprintf(stderr, "%s\n", why.c_str());
                return 1;
            }
            images.push_back(std::move(pic->image));
        }
    } else {
        std::fprintf(stderr, "'%s' is a '%s', not an ArtSprite or Puppet\n", path.c_str(),
                     type.c_str());
        return 1;
    }
    // Each failure above has already returned, so the file is written only when every requested
    // picture was rendered.
    return Row(images, background).SavePng(out) ? 0 : 1;
}
