/*
 * Stores named colour references as raw JSON and works out a colour when asked. Entries are not
 * checked when they are set, so a malformed one fails at the Resolve that reaches it. Resolve
 * starts ResolveDepth, which calls itself for a named entry, for the base of a colour object and
 * for its mix colour, passing a depth that ends circular names. A failure returns no colour and
 * leaves its reason in `why`.
 */
#include "engine/art/art_palette.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/math.h"

namespace engine {
namespace {

// A null `why` is accepted, for callers that do not need the reason.
void SetWhy(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

// Blends alpha along with the channels and does not limit t, so an amount outside 0..1 is passed
// on as it is.
Color Mix(Color a, Color b, float t) {
    return {LerpUnclamped(a.r, b.r, t), LerpUnclamped(a.g, b.g, t), LerpUnclamped(a.b, b.b, t),
            LerpUnclamped(a.a, b.a, t)};
}

}  // namespace

std::optional<ArtPalette> ArtPalette::FromJson(const nlohmann::json& json, std::string* why) {
    if (!json.is_object()) {
        SetWhy(why, "a palette must be an object of named colours");
        return std::nullopt;
    }
    ArtPalette p;
    for (auto it = json.begin(); it != json.end(); ++it) p.Set(it.key(), it.value());
    return p;
}

void ArtPalette::Set(std::string name, nlohmann::json reference) {
    entries_[std::move(name)] = std::move(reference);
}

void ArtPalette::Merge(const ArtPalette& over) {
    for (const auto& [name, ref] : over.entries_) entries_[name] = ref;
}

std::optional<Color> ArtPalette::Resolve(const nlohmann::json& reference, std::string* why) const {
    return ResolveDepth(reference, 0, why);
}

std::optional<Color> ArtPalette::ResolveDepth(const nlohmann::json& ref, int depth,
                                              std::string* why) const {
    // Each hop to another entry, to an object's base or to its mix colour adds one. With "a"
    // naming "b" and "b" naming "a" the count passes 16 and stops; a chain that deep without a
    // loop is refused too.
    if (depth > 16) {
        SetWhy(why, "colour names refer to each other in a loop");
        return std::nullopt;
    }
    if (ref.is_string()) {
        std::string text = ref.get<std::string>();
        float alpha = 1.0f;
        if (const size_t at = text.find('@'); at != std::string::npos) {
            const std::string num = text.substr(at + 1);
            char* end = nullptr;
            alpha = std::strtof(num.c_str(), &end);
            // strtof stops at the first character it cannot use, so "0.5x" is caught by end
            // falling short. The empty string needs its own test, as there end equals the end of
            // the text.
            if (num.empty() || end != num.c_str() + num.size()) {
                SetWhy(why, "colour '" + text + "' has a bad alpha after '@'");
                return std::nullopt;
            }
            text.resize(at);
        }
        std::optional<Color> c;
        // Tested before the palette, so an entry name starting with '#' is never looked up.
        if (!text.empty() && text[0] == '#') {
            c = Color::FromHex(text);
            if (!c) {
                SetWhy(why, "colour '" + text + "' is not #RRGGBB or #RRGGBBAA");
                return std::nullopt;
            }
        } else if (auto it = entries_.find(text); it != entries_.end()) {
            c = ResolveDepth(it->second, depth + 1, why);
            if (!c) return std::nullopt;
        } else if (text == "white") {
            c = Color::white();
        } else if (text == "black") {
            c = Color::black();
        } else if (text == "clear") {
            c = Color::clear();
        } else {
            SetWhy(why, "no colour named '" + text + "' in the palette");
            return std::nullopt;
        }
        c->a *= alpha;
        return c;
    }
    if (ref.is_array()) {
        std::string reason;
        std::optional<Color> c = ColorFromJson(ref, &reason);
        if (!c) SetWhy(why, "colour " + ref.dump() + ": " + reason);
        return c;
    }
    if (ref.is_object()) {
        auto base = ref.find("color");
        if (base == ref.end()) {
            SetWhy(why, "colour object " + ref.dump() + " has no \"color\"");
            return std::nullopt;
        }
        std::optional<Color> c = ResolveDepth(*base, depth + 1, why);
        if (!c) return std::nullopt;
        // An absent field counts as success and leaves the default in `out`; a field of the wrong
        // type makes the whole reference fail.
        auto number = [&](const char* key, float& out) {
            auto it = ref.find(key);
            if (it == ref.end()) return true;
            if (!it->is_number()) {
                SetWhy(why, std::string("colour field '") + key + "' must be a number");
                return false;
            }
            out = it->get<float>();
            return true;
        };
        float lighten = 0, darken = 0, alpha = 1;
        if (!number("lighten", lighten) || !number("darken", darken) || !number("alpha", alpha))
            return std::nullopt;
        // The white and black targets take the colour's own alpha, so these two steps leave alpha
        // alone. Order matters: grey 0.5 with lighten 0.2 and darken 0.5 goes to 0.6 and then 0.3,
        // while darkening first would give 0.4.
        if (lighten != 0) *c = Mix(*c, {1, 1, 1, c->a}, lighten);
        if (darken != 0) *c = Mix(*c, {0, 0, 0, c->a}, darken);
        if (auto mix = ref.find("mix"); mix != ref.end()) {
            if (!mix->is_array() || mix->size() != 2 || !(*mix)[1].is_number()) {
                SetWhy(why, "colour field 'mix' must be [colour, amount]");
                return std::nullopt;
            }
            // Unlike lighten and darken, mixing also blends the alphas of the two colours.
            std::optional<Color> other = ResolveDepth((*mix)[0], depth + 1, why);
            if (!other) return std::nullopt;
            *c = Mix(*c, *other, (*mix)[1].get<float>());
        }
        c->a *= alpha;
        return c;
    }
    SetWhy(why, "colour " + ref.dump() + " is not a name, #hex, array or object");
    return std::nullopt;
}

// Covers the references as written, not the colours they resolve to, so "white" and "#FFFFFF" give
// different values. The map is sorted by name, so the order in which entries were set does not
// matter.
uint64_t ArtPalette::Fingerprint() const {
    // FNV-1a over the entries in name order.
    uint64_t h = 1469598103934665603ULL;
    auto feed = [&h](std::string_view s) {
        for (unsigned char ch : s) {
            h ^= ch;
            h *= 1099511628211ULL;
        }
        // Ends each string with a byte that UTF-8 text cannot contain; without it "ab" then "c"
        // would feed the same bytes as "a" then "bc".
        h ^= 0xff;
        h *= 1099511628211ULL;
    };
    for (const auto& [name, ref] : entries_) {
        feed(name);
        feed(ref.dump());
    }
    return h;
}

}  // namespace engine
