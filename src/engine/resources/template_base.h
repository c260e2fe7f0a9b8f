#pragma once
// Templates that start from another template: a root key "$base" names the template (resource
// path) whose tree this one is laid over, so that many variants of one object (a ki blast per
// fighter form, say) are each a few lines of what differs.
//
//   {"$base": "Skills/base/ki_blast", "name": "ember_shot",
//    "components": [{"type": "KiBlast", "moveSpeed": 900}],
//    "children": [{"name": "Ball", "components": [{"type": "SpriteRenderer", "color":
//    "#FF8040"}]}]}
//
// How the trees combine (MergeTemplateTrees):
// - objects merge key by key, recursively; any other value (numbers, strings, plain arrays)
//   replaces the base's;
// - "components" entries pair with the base's first not yet paired entry of the same "type",
//   "children" with the base's child of the same "name"; paired entries merge, the others are
//   appended in order; an entry with "$remove": true deletes its partner instead;
// - "$base" itself is not kept.
// A base may have a base of its own (up to kMaxTemplateBaseDepth levels); a chain that loops or
// names a template that cannot be loaded is refused with one line.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

inline constexpr int kMaxTemplateBaseDepth = 8;

// `over` laid over `base` by the rules above.
nlohmann::json MergeTemplateTrees(const nlohmann::json& base, const nlohmann::json& over);

// The tree with its "$base" chain resolved through Resources::LoadJson. On a fault returns
// false and says why in `error` (the chain, then what is wrong).
bool ResolveTemplateBase(const nlohmann::json& tree, std::string_view path, nlohmann::json& out,
                         std::string& error);

}  // namespace engine
