// The painting cache of ArtLibrary (SetPaintingCache): a folder per key holding each page of
// pixels as raw RGBA8 ("<n>.rgba") and an "index.json" with the atlases, their sprites (page,
// rectangle, pivot, pixels per unit) and the failures of the painting. An entry is written
// under a temporary name and renamed into place, so a test that reads it never sees half of
// one.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "art/art_library.h"
#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/resources/resources.h"

namespace auraduel {

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
    void Add(std::string_view s) {
        Add(s.data(), s.size());
        const char end = 0;  // so that "ab"+"c" and "a"+"bc" differ
        Add(&end, 1);
    }
};

void AddFile(Fnv& fnv, const fs::path& file, const fs::path& root) {
    fnv.Add(file.lexically_relative(root).generic_string());
    std::ifstream in(file, std::ios::binary);
    char buf[1 << 14];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        fnv.Add(buf, static_cast<size_t>(in.gcount()));
    }
}

std::streamsize Bytes(int w, int h) {
    return static_cast<std::streamsize>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
}

}  // namespace

void ArtLibrary::SetPaintingCache(fs::path folder, std::string painterVersion) {
    cacheFolder_ = std::move(folder);
    painterVersion_ = std::move(painterVersion);
}

std::string ArtLibrary::PaintingKey(std::string_view path) const {
    Fnv fnv;
    fnv.Add(painterVersion_);
    fnv.Add(path);
    const fs::path root = Resources::Instance().root();
    std::vector<fs::path> files;
    std::error_code ec;
    // Every asset, not only those the catalog names: a few hundred small files, read in
    // milliseconds, and nothing the painting reads can be missed.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) AddFile(fnv, f, root);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv.h));
    return hex;
}

bool ArtLibrary::RestorePainted(const fs::path& entry, const ArtCatalog& catalog) {
    std::ifstream indexFile(entry / "index.json");
    if (!indexFile) return false;
    const nlohmann::json index = nlohmann::json::parse(indexFile, nullptr, false);
    const auto damaged = [&entry](const char* what) {
        Log::Warning("[Art] painting cache " + entry.string() + " " + what + "; painting anew");
        return false;
    };
    if (!index.is_object() || !index.contains("pages") || !index.contains("atlases") ||
        !index.contains("failures")) {
        return damaged("is damaged");
    }
    std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> atlases;
    try {
        std::vector<std::shared_ptr<Texture>> pages;
        for (const auto& p : index["pages"]) {
            const int w = p["width"].get<int>(), h = p["height"].get<int>();
            Image image(w, h);
            std::ifstream pixels(entry / p["file"].get<std::string>(), std::ios::binary);
            if (!pixels.read(reinterpret_cast<char*>(image.data()), Bytes(w, h))) {
                return damaged("lacks pixels");
            }
            pages.push_back(Texture::Create(std::move(image), p["name"].get<std::string>()));
        }
        for (const auto& a : index["atlases"]) {
            const std::string name = a["name"].get<std::string>();
            auto atlas = std::make_shared<SpriteAtlas>(name);
            for (const auto& s : a["sprites"]) {
                const size_t page = s[1].get<size_t>();
                if (page >= pages.size()) return damaged("is damaged");
                atlas->Add(
                    s[0].get<std::string>(), pages[page],
                    RectInt{s[2].get<int>(), s[3].get<int>(), s[4].get<int>(), s[5].get<int>()},
                    Vector2{s[6].get<float>(), s[7].get<float>()}, s[8].get<float>());
            }
            atlases[name] = std::move(atlas);
        }
    } catch (const nlohmann::json::exception&) {
        return damaged("is damaged");
    }

    atlases_ = std::move(atlases);
    puppets_.clear();
    partCache_.clear();
    // The puppets themselves are data, quick to read; a puppet that did not load is among the
    // failures below already.
    for (const std::string& path : catalog.puppets) {
        if (auto p = Resources::Instance().Load<Puppet>(path)) puppets_.push_back(p);
    }
    if (auto fighters = atlas(catalog.fighterAtlas)) {
        // A form whose parts failed to paint has none in the atlas: it is left to be painted
        // on demand, as after a painting.
        for (const auto& puppet : puppets_) {
            for (const std::string& form : puppet->formOrder()) {
                if (LinkPartSprites(puppet, form, *fighters) == 0) {
                    partCache_.erase(PartKey(puppet.get(), form));
                }
            }
        }
    }
    for (const auto& f : index["failures"]) Fail(f.get<std::string>());
    return true;
}

void ArtLibrary::SavePainted(const fs::path& entry, size_t firstFailure) const {
    std::error_code ec;
    if (fs::exists(entry / "index.json", ec)) return;
    // The process id as well: test programs started side by side may hold their library at the
    // same address when addresses are not randomised.
    const fs::path temp = entry.string() + ".tmp" + std::to_string(::getpid()) + "-" +
                          std::to_string(reinterpret_cast<uintptr_t>(this));
    fs::remove_all(temp, ec);
    fs::create_directories(temp, ec);
    nlohmann::json index;
    const std::vector<std::string>& failures = *failures_;
    index["failures"] = std::vector<std::string>(
        failures.begin() + static_cast<std::ptrdiff_t>(std::min(firstFailure, failures.size())),
        failures.end());
    index["pages"] = nlohmann::json::array();
    index["atlases"] = nlohmann::json::array();
    std::map<const Texture*, size_t> pageOf;
    const auto fail = [&] {
        Log::Warning("[Art] cannot write the painting cache in " + temp.string());
        fs::remove_all(temp, ec);
    };
    for (const auto& [name, a] : atlases_) {
        nlohmann::json sprites = nlohmann::json::array();
        for (const std::string& s : a->SpriteNames()) {
            const auto sprite = a->GetSprite(s);
            const Texture* tex = sprite->texture().get();
            if (!tex) continue;
            auto [it, added] = pageOf.emplace(tex, pageOf.size());
            if (added) {
                const Image& image = tex->image();
                const std::string file = std::to_string(it->second) + ".rgba";
                std::ofstream out(temp / file, std::ios::binary);
                out.write(reinterpret_cast<const char*>(image.data()),
                          Bytes(image.width(), image.height()));
                if (!out) return fail();
                index["pages"].push_back({{"name", tex->name()},
                                          {"file", file},
                                          {"width", image.width()},
                                          {"height", image.height()}});
            }
            const RectInt r = sprite->rect();
            sprites.push_back({s, it->second, r.x, r.y, r.width, r.height, sprite->pivot().x,
                               sprite->pivot().y, sprite->pixelsPerUnit()});
        }
        index["atlases"].push_back({{"name", name}, {"sprites", std::move(sprites)}});
    }
    {
        std::ofstream out(temp / "index.json");
        out << index.dump();
        if (!out) return fail();
    }
    fs::rename(temp, entry, ec);
    // Another process may have put the same entry in place first; either copy is the same.
    if (ec) fs::remove_all(temp, ec);
}

}  // namespace auraduel
