/*
 * Resolves a template's "$base" chain into one JSON tree. ResolveTemplateBase follows the keys
 * from the given tree through the loaded bases, then starts from the last base and lays each
 * nearer tree over it, the given one last. MergeTemplateTrees does each laying and hands component
 * and child lists to MergeKeyedList, which calls it back for paired entries, so the two recurse
 * down the tree together.
 */
#include "engine/resources/template_base.h"

#include <vector>

#include "engine/resources/resources.h"

namespace engine {

namespace {

constexpr std::string_view kBaseKey = "$base";
constexpr std::string_view kRemoveKey = "$remove";

// Only a boolean true counts: an entry with "$remove": 1 is merged or appended like an ordinary
// one.
bool IsRemoval(const nlohmann::json& entry) {
    if (!entry.is_object()) return false;
    auto it = entry.find(kRemoveKey);
    return it != entry.end() && it->is_boolean() && it->get<bool>();
}

// Merges a list whose entries pair by the string member `key` ("type" or "name").
nlohmann::json MergeKeyedList(const nlohmann::json& base, const nlohmann::json& over,
                              std::string_view key) {
    // Entries keep their base index until the end, since paired and removed are addressed by it;
    // removals are therefore only marked here and dropped in the final loop. With base types [A,
    // B, A] and overlay [A, A, C], the first A merges into index 0, the second into index 2, and C
    // follows at the end.
    nlohmann::json out = base;
    std::vector<bool> paired(out.size(), false);
    std::vector<bool> removed(out.size(), false);
    nlohmann::json appended = nlohmann::json::array();
    for (const nlohmann::json& entry : over) {
        size_t match = out.size();
        if (entry.is_object()) {
            auto k = entry.find(key);
            if (k != entry.end() && k->is_string()) {
                for (size_t i = 0; i < out.size(); ++i) {
                    if (paired[i] || !out[i].is_object()) continue;
                    auto bk = out[i].find(key);
                    if (bk != out[i].end() && *bk == *k) {
                        match = i;
                        break;
                    }
                }
            }
        }
        if (match == out.size()) {
            // A removal without a partner is dropped, so its marker does not end up in the result
            // as an entry.
            if (!IsRemoval(entry)) appended.push_back(entry);
            continue;
        }
        // A removed entry counts as paired too, so a second entry with the same key goes on to the
        // next match.
        paired[match] = true;
        if (IsRemoval(entry)) {
            removed[match] = true;
        } else {
            out[match] = MergeTemplateTrees(out[match], entry);
        }
    }
    nlohmann::json result = nlohmann::json::array();
    for (size_t i = 0; i < out.size(); ++i) {
        if (!removed[i]) result.push_back(std::move(out[i]));
    }
    for (nlohmann::json& e : appended) result.push_back(std::move(e));
    return result;
}

}  // namespace

nlohmann::json MergeTemplateTrees(const nlohmann::json& base, const nlohmann::json& over) {
    if (!base.is_object() || !over.is_object()) return over;
    nlohmann::json out = base;
    out.erase(std::string(kBaseKey));
    for (auto it = over.begin(); it != over.end(); ++it) {
        const std::string& key = it.key();
        if (key == kBaseKey) continue;
        auto existing = out.find(key);
        if (existing == out.end()) {
            out[key] = it.value();
        } else if ((key == "components" || key == "children") && existing->is_array() &&
                   it.value().is_array()) {
            *existing =
                MergeKeyedList(*existing, it.value(), key == "components" ? "type" : "name");
        } else if (existing->is_object() && it.value().is_object()) {
            *existing = MergeTemplateTrees(*existing, it.value());
        } else {
            *existing = it.value();
        }
    }
    return out;
}

bool ResolveTemplateBase(const nlohmann::json& tree, std::string_view path, nlohmann::json& out,
                         std::string& error) {
    // The chain from this template down to the last base, each step's tree kept.
    std::vector<std::string> chain{std::string(path)};
    std::vector<std::shared_ptr<const nlohmann::json>> trees;
    const nlohmann::json* current = &tree;
    while (true) {
        auto it = current->find(kBaseKey);
        if (it == current->end()) break;
        if (!it->is_string()) {
            error = "'" + chain.back() + "': \"$base\" must be a template's resource path";
            return false;
        }
        const std::string next = it->get<std::string>();
        for (const std::string& seen : chain) {
            if (seen == next) {
                error = "'" + chain.back() + "': \"$base\" chain loops back to '" + next + "'";
                return false;
            }
        }
        // chain also holds the starting path, so its size is the number of bases so far plus one:
        // eight bases make it 9, and a ninth is refused.
        if (static_cast<int>(chain.size()) > kMaxTemplateBaseDepth) {
            error = "'" + std::string(path) + "': \"$base\" chain deeper than " +
                    std::to_string(kMaxTemplateBaseDepth);
            return false;
        }
        std::shared_ptr<const nlohmann::json> loaded = Resources::Instance().LoadJson(next);
        if (!loaded || !loaded->is_object()) {
            error =
                "'" + chain.back() + "': its \"$base\" '" + next + "' is not a template that loads";
            return false;
        }
        chain.push_back(next);
        // current points into this tree, so the shared pointer must be held while the walk goes on
        // and for the merge after it.
        trees.push_back(loaded);
        current = loaded.get();
    }
    if (trees.empty()) {
        out = tree;
        return true;
    }
    // Lay the chain over its last base, innermost first.
    nlohmann::json merged = *trees.back();
    merged.erase(std::string(kBaseKey));
    // The last tree is already in merged, so the index starts one below it: with three bases
    // trees[1] is laid on first, then trees[0]. With one base the loop does not run.
    for (size_t i = trees.size() - 1; i-- > 0;) merged = MergeTemplateTrees(merged, *trees[i]);
    out = MergeTemplateTrees(merged, tree);
    // The root's name is the template's own: a variant without one is named by its path.
    if (!tree.contains("name")) out.erase("name");
    return true;
}

}  // namespace engine
