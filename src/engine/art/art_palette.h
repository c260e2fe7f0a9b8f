#pragma once
// Named colours for art descriptions, so one description renders in several palettes (a
// fighter's forms differ by palette).
//
// A colour reference, wherever a description takes a colour, is one of:
//   "#RRGGBB" or "#RRGGBBAA"            a literal colour
//   "skin"                              a palette entry (entries may name other entries)
//   "skin@0.5"                          an entry or literal with its alpha multiplied
//   [r, g, b] or [r, g, b, a]           channels 0..1
//   {"color": ref, "lighten": 0.2, "darken": 0.3, "mix": [ref, 0.5], "alpha": 0.8}
//                                       a reference changed step by step in that order
// "white", "black" and "clear" exist in every palette unless it names them itself.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/color.h"

namespace engine {

class ArtPalette {
  public:
    ArtPalette() = default;

    // {"name": reference, ...}. None, with the reason in `why`, when it is not an object.
    static std::optional<ArtPalette> FromJson(const nlohmann::json& json, std::string* why);

    void Set(std::string name, nlohmann::json reference);
    // Entries of `over` replace this palette's entries of the same name.
    void Merge(const ArtPalette& over);
    bool Has(std::string_view name) const { return entries_.count(std::string(name)) > 0; }
    size_t size() const { return entries_.size(); }
    const std::map<std::string, nlohmann::json, std::less<>>& entries() const { return entries_; }

    // The colour a reference means here; none (with the reason) for an unknown name, a loop of
    // names or a malformed reference.
    std::optional<Color> Resolve(const nlohmann::json& reference, std::string* why) const;

    // Changes whenever an entry does: part of the generated art's cache key.
    uint64_t Fingerprint() const;

  private:
    std::optional<Color> ResolveDepth(const nlohmann::json& reference, int depth,
                                      std::string* why) const;
    std::map<std::string, nlohmann::json, std::less<>> entries_;
};

}  // namespace engine
