/*
 * Turns resource paths into files under one root, parses them as JSON and keeps the results in
 * shared caches. A load checks the path's syntax, then where its file really lies, and only then
 * reads and parses it; typed assets and templates are built from that parsed JSON. Failures end as
 * a log line and an empty result, and a separate set of paths keeps repeated read and parse
 * failures quiet. Cached entries are shared pointers, so dropping one never takes the asset from a
 * holder. A side table links instantiated objects to their templates and outlives a full unload.
 * Nothing here locks, so calls must come from one thread.
 */
#include "engine/resources/resources.h"
#include "engine/resources/template_base.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/file_read.h"
#include "engine/core/game_object.h"
#include "engine/resources/resource_text.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Compares whole path elements, not characters: with root /data/assets, the file
// /data/assets2/x.json differs at the third name and is refused. The root itself is not inside,
// because something must remain of `file` once the root is used up. Both paths must already be
// canonical, since ".." is not interpreted here.
bool IsInside(const fs::path& root, const fs::path& file) {
    auto r = root.begin();
    auto f = file.begin();
    for (; r != root.end(); ++r, ++f) {
        // A trailing separator shows up as an empty last element.
        if (r->empty() && std::next(r) == root.end()) break;
        if (f == file.end() || *r != *f) return false;
    }
    return f != file.end();
}
}  // namespace

std::string PrintableText(std::string_view text) {
    constexpr size_t kMax = 160;
    std::string out;
    out.reserve(std::min(text.size(), kMax) + 3);
    for (size_t i = 0; i < text.size() && i < kMax; ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control bytes;
        // the cast keeps UTF-8 text intact. The cut counts bytes, so it can split a multi-byte
        // character.
        const auto c = static_cast<unsigned char>(text[i]);
        out.push_back(c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c));
    }
    if (text.size() > kMax) out += "...";
    return out;
}

Resources& Resources::Instance() {
    static Resources instance;
    return instance;
}

void Resources::SetRoot(fs::path root) {
    root_ = std::move(root);
    std::error_code ec;
    // Resolve compares canonical file paths with this one, so symlinks in the root must be
    // resolved here too. If that fails, the root is only normalised as text.
    canonicalRoot_ = root_.empty() ? fs::path() : fs::weakly_canonical(fs::absolute(root_, ec), ec);
    if (ec) canonicalRoot_ = root_.lexically_normal();
    // Cached entries are keyed by relative path alone, so those from the old root would otherwise
    // answer for the new one.
    UnloadAll();
}

// The returned reason is a phrase that completes the caller's "Refused resource path ...:" line.
std::optional<std::string> Resources::CheckPathSyntax(std::string_view path) {
    if (path.empty()) return "it is empty";
    if (path.find('\0') != std::string_view::npos) return "it contains a NUL byte";
    if (path.find('\\') != std::string_view::npos) return "it contains a backslash";
    if (path.front() == '/') return "it is absolute";
    size_t start = 0;
    // The bound includes path.size() so that a trailing slash is caught: for "Map/", start becomes
    // 4, the size, and the last part is empty.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty()) return "it has an empty segment";
        if (part == "..") return "it contains \"..\"";
        if (part == ".") return "it contains \".\"";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return std::nullopt;
}

std::optional<fs::path> Resources::Resolve(std::string_view path) const {
    if (auto why = CheckPathSyntax(path)) {
        Log::Error("[Resources] Refused resource path '" + PrintableText(path) + "': " + *why);
        return std::nullopt;
    }
    if (root_.empty()) {
        Log::Error("[Resources] No resource root set; cannot load '" + std::string(path) + "'");
        return std::nullopt;
    }
    // The extension is appended, not replaced, so "a.b" names a.b.json.
    fs::path file = root_ / fs::path(std::string(path) + ".json");
    std::error_code ec;
    // The syntax check cannot see symlinks, so the resolved location is tested as well.
    // weakly_canonical accepts a tail that does not exist, which lets a missing file through for
    // the caller to report.
    const fs::path canonical = fs::weakly_canonical(fs::absolute(file, ec), ec);
    if (ec || !IsInside(canonicalRoot_, canonical)) {
        Log::Error("[Resources] Refused resource path '" + std::string(path) +
                   "': it resolves outside the resource root");
        return std::nullopt;
    }
    return file;
}

bool Resources::Exists(std::string_view path) const {
    // Tested before Resolve, which would log a malformed path or an unset root. A path that
    // resolves outside the root is still logged.
    if (CheckPathSyntax(path) || root_.empty()) return false;
    const auto file = Resolve(path);
    std::error_code ec;
    return file && fs::is_regular_file(*file, ec);
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(std::string_view path) {
    if (auto it = json_.find(path); it != json_.end()) return it->second;
    const auto file = Resolve(path);
    if (!file) return nullptr;
    // One line is logged per path, whatever the kind of failure, until a load succeeds or the path
    // is unloaded. Refusals by Resolve return before this and are logged on each call. Failures
    // are not cached, so each call tries the file again.
    const bool firstFailure = reported_.find(path) == reported_.end();
    auto fail = [&](LogLevel level, const std::string& text) {
        if (!firstFailure) return;
        reported_.emplace(path);
        Log::Write(level, text);
    };

    FileRead read = ReadFileBounded(*file);
    if (read.status == FileRead::Status::Missing) {
        fail(LogLevel::Warning, "[Resources] No resource '" + std::string(path) + "' (" +
                                    file->filename().string() + " not found under the root)");
        return nullptr;
    }
    if (!read.ok()) {
        fail(LogLevel::Error, "[Resources] Resource '" + std::string(path) + "' (" +
                                  file->filename().string() + ") " + read.why);
        return nullptr;
    }
    const std::string& text = read.bytes;
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> the part
        // after the exception id.
        std::string what = e.what();
        if (const size_t close = what.find("] "); close != std::string::npos)
            what = what.substr(close + 2);
        fail(LogLevel::Error, "[Resources] Resource '" + std::string(path) +
                                  "' is not valid JSON (byte " + std::to_string(e.byte) +
                                  "): " + what);
        return nullptr;
    } catch (const std::exception& e) {
        fail(LogLevel::Error,
             "[Resources] Resource '" + std::string(path) + "' could not be parsed: " + e.what());
        return nullptr;
    }
    auto shared = std::make_shared<const nlohmann::json>(std::move(parsed));
    json_.emplace(std::string(path), shared);
    // Lets a later failure be logged again, for example after an unload when the file has since
    // been damaged.
    reported_.erase(std::string(path));
    return shared;
}

// Each branch either accepts or sets the end of the error line, as in "is not a CharacterInfo: it
// is a JSON array". The string test must come before get_ref, which throws on another type.
bool Resources::CheckAssetType(const nlohmann::json& json, std::string_view type,
                               std::string_view path) {
    std::string found;
    if (!json.is_object()) {
        found = std::string("a JSON ") + json.type_name();
    } else if (auto it = json.find("$type"); it == json.end()) {
        found = "no \"$type\"";
    } else if (!it->is_string()) {
        found = "a \"$type\" that is not a string";
    } else if (it->get_ref<const std::string&>() == type) {
        return true;
    } else {
        found = "a " + PrintableText(it->get_ref<const std::string&>()) + " asset";
    }
    Log::Error("[Resources] Resource '" + std::string(path) + "' is not a " + std::string(type) +
               ": it is " + found);
    return false;
}

// The type is part of the key, so one path can be cached as several types, and Load can cast the
// untyped pointer back to T.
std::shared_ptr<const void> Resources::FindTyped(std::type_index type,
                                                 std::string_view path) const {
    auto it = typed_.find(TypedKey{type, std::string(path)});
    return it == typed_.end() ? nullptr : it->second;
}

void Resources::StoreTyped(std::type_index type, std::string_view path,
                           std::shared_ptr<const void> asset) {
    typed_[TypedKey{type, std::string(path)}] = std::move(asset);
}

void Resources::ReportLoaderFailure(std::string_view path, const char* what) const {
    Log::Error("[Resources] Resource '" + std::string(path) +
               "' was refused by its loader: " + PrintableText(what));
}

void Resources::Unload(std::string_view path) {
    if (auto it = json_.find(path); it != json_.end()) json_.erase(it);
    // The map is ordered by type first, so entries for one path are scattered and the whole map is
    // scanned.
    for (auto it = typed_.begin(); it != typed_.end();) {
        it = it->first.path == path ? typed_.erase(it) : std::next(it);
    }
    if (auto it = reported_.find(path); it != reported_.end()) reported_.erase(it);
}

void Resources::UnloadUnusedAssets() {
    // Typed assets first: dropping one may leave its JSON unused too. A typed asset can hold
    // another (a template field pointing at a data asset), so repeat until nothing moves.
    bool dropped = true;
    while (dropped) {
        dropped = false;
        for (auto it = typed_.begin(); it != typed_.end();) {
            // A count of 1 means that only the cache holds the asset. If a template holds a data
            // asset visited before it, the first pass drops the template, the second the data
            // asset, and the third finds nothing and ends the loop.
            if (it->second.use_count() == 1) {
                it = typed_.erase(it);
                dropped = true;
            } else {
                ++it;
            }
        }
    }
    for (auto it = json_.begin(); it != json_.end();) {
        it = it->second.use_count() == 1 ? json_.erase(it) : std::next(it);
    }
    for (auto it = origins_.begin(); it != origins_.end();) {
        it = it->second.object ? std::next(it) : origins_.erase(it);
    }
}

// The origins stay, so TemplateOf still answers for objects already instantiated.
void Resources::UnloadAll() {
    json_.clear();
    typed_.clear();
    reported_.clear();
}

void Resources::RememberOrigin(GameObject* object, std::shared_ptr<const Template> tmpl) {
    if (origins_.size() >= originsPruneAt_) {
        for (auto it = origins_.begin(); it != origins_.end();) {
            it = it->second.object ? std::next(it) : origins_.erase(it);
        }
        // The limit grows with the survivors, so many live objects do not cause a sweep on each
        // insertion: 50 survivors give 100, while 10 give the minimum of 64.
        originsPruneAt_ = std::max<size_t>(64, origins_.size() * 2);
    }
    origins_[object] = Origin{Ref<GameObject>(object), std::move(tmpl)};
}

std::shared_ptr<const Template> Resources::TemplateOf(const GameObject* object) const {
    auto it = origins_.find(object);
    // The key is a bare address, which a new object may reuse after the old one is gone; the
    // stored Ref must still yield this very object.
    if (it == origins_.end() || it->second.object.get() != object) return nullptr;
    return it->second.tmpl;
}

// The name comes from a string "name" field, else from the last path segment ("Map/Stage1" gives
// "Stage1"), else it is a fixed default.
Template::Template(nlohmann::json tree, std::string path)
    : tree_(std::make_shared<const nlohmann::json>(std::move(tree))), path_(std::move(path)) {
    if (auto it = tree_->find("name"); it != tree_->end() && it->is_string()) {
        name_ = it->get<std::string>();
    } else if (!path_.empty()) {
        const size_t slash = path_.rfind('/');
        name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    } else {
        name_ = "GameObject";
    }
}

std::shared_ptr<Template> Template::FromJson(const nlohmann::json& json, std::string_view path) {
    if (!json.is_object()) {
        Log::Error("[Resources] Template '" + std::string(path) + "' must be a JSON object, not " +
                   json.type_name());
        return nullptr;
    }
    // "$type" is optional for a template, but any value other than the string "Template" is
    // refused.
    if (auto it = json.find("$type"); it != json.end() && *it != "Template") {
        Log::Error("[Resources] Resource '" + std::string(path) +
                   "' is a data asset, not a template");
        return nullptr;
    }
    if (json.contains("$base")) {
        nlohmann::json resolved;
        std::string error;
        if (!ResolveTemplateBase(json, path, resolved, error)) {
            Log::Error("[Resources] Template " + error);
            return nullptr;
        }
        return std::make_shared<Template>(std::move(resolved), std::string(path));
    }
    // The tree is copied, so a template does not keep the cached JSON in use and
    // UnloadUnusedAssets can drop it.
    return std::make_shared<Template>(json, std::string(path));
}

}  // namespace engine
