#pragma once
// Assets by resource path: JSON data assets, typed data assets and object templates.
//
// A resource path names a file under the resource root without its extension:
// "DataTable/ConfigWarrior" is <root>/DataTable/ConfigWarrior.json. Paths are relative and
// '/'-separated; anything that could reach outside the root (absolute paths, "..", backslashes,
// NUL, a symlink that resolves elsewhere) is refused with one log line. Nothing here throws: a
// missing, refused or damaged asset is none, and the caller goes on.
//
//   auto& res = engine::Resources::Instance();
//   res.SetRoot(assetsFolder);
//   std::shared_ptr<const CharacterInfo> info = res.Load<CharacterInfo>("CharacterInfo/hero");
//   engine::GameObject* stage = res.Instantiate("Map/Stage1");
//
// Everything runs on the game thread. See docs/resources.md for the template format, and
// engine/resources/component_registry.h for how components take their fields.
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/resources/template.h"

namespace engine {

class GameObject;
class Transform;

class Resources {
  public:
    static Resources& Instance();

    // Sets the folder resource paths are relative to, and empties every cache.
    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }

    // Why `path` is not a well-formed resource path, or none when it is (syntax only).
    static std::optional<std::string> CheckPathSyntax(std::string_view path);
    // The file behind `path` when the path is well formed and its file, symlinks resolved, lies
    // inside the root; none (with one log line) otherwise. The file need not exist.
    std::optional<std::filesystem::path> Resolve(std::string_view path) const;
    // True when the asset's file exists (no log line when it does not).
    bool Exists(std::string_view path) const;

    // The parsed file, cached per path. None when the path is refused, the file is missing (one
    // warning per path) or is not valid JSON (one error naming the path and the parse position).
    // Files may hold // and /* */ comments.
    std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path);

    // A typed data asset, cached per (type, path). T provides
    //   static std::shared_ptr<T> FromJson(const nlohmann::json& json, std::string_view path);
    // which returns null (with its own log line) when the JSON is not a T. A FromJson that
    // throws counts as a refusal and is logged here.
    template <class T>
    std::shared_ptr<const T> Load(std::string_view path);

    // The data-asset type convention: a typed asset's JSON is an object whose "$type" names its
    // type ("$type": "CharacterInfo"). True when it does; otherwise one error line naming the
    // path, the expected type and what was found. FromJson implementations call it first.
    static bool CheckAssetType(const nlohmann::json& json, std::string_view type,
                               std::string_view path);

    // Drops the cached entries of `path` (every type). Holders keep what they have.
    void Unload(std::string_view path);
    // Drops every cached asset nobody else holds. The game calls it between scenes.
    void UnloadUnusedAssets();
    // Drops every cache entry.
    void UnloadAll();
    size_t cachedCount() const { return json_.size() + typed_.size(); }

    // Templates. The object is built inactive; fields are read and node references resolved
    // before the template's active flags apply, so Awake already sees every field. `parent`
    // null: the root of the active scene. Returns the root object, or none when the template is
    // missing or its root is not a JSON object. With `activate` false the root stays inactive
    // whatever the template says (the pool parks instances this way).
    GameObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);
    GameObject* Instantiate(const char* templatePath, Transform* parent = nullptr) {
        return Instantiate(std::string_view(templatePath), parent);
    }
    GameObject* Instantiate(const std::string& templatePath, Transform* parent = nullptr) {
        return Instantiate(std::string_view(templatePath), parent);
    }
    GameObject* Instantiate(const nlohmann::json& tree, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr,
                            bool activate = true);
    // A fresh instance of the template `original` was made from (its current state is not
    // copied); none, with a log line, when `original` was not made from a template.
    GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
    // The template an object was instantiated from, or none.
    std::shared_ptr<const Template> TemplateOf(const GameObject* object) const;

  private:
    Resources() = default;
    struct TypedKey {
        std::type_index type;
        std::string path;
        bool operator<(const TypedKey& o) const {
            return type != o.type ? type < o.type : path < o.path;
        }
    };
    std::shared_ptr<const void> FindTyped(std::type_index type, std::string_view path) const;
    void StoreTyped(std::type_index type, std::string_view path, std::shared_ptr<const void> a);
    void ReportLoaderFailure(std::string_view path, const char* what) const;
    void RememberOrigin(GameObject* object, std::shared_ptr<const Template> tmpl);

    std::filesystem::path root_;
    std::filesystem::path canonicalRoot_;
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> json_;
    std::map<TypedKey, std::shared_ptr<const void>> typed_;
    std::set<std::string, std::less<>> reported_;  // paths whose failure was logged already
    struct Origin {
        Ref<GameObject> object;
        std::shared_ptr<const Template> tmpl;
    };
    std::unordered_map<const GameObject*, Origin> origins_;
    size_t originsPruneAt_ = 64;
};

template <class T>
std::shared_ptr<const T> Resources::Load(std::string_view path) {
    if (auto cached = FindTyped(std::type_index(typeid(T)), path))
        return std::static_pointer_cast<const T>(cached);
    std::shared_ptr<const nlohmann::json> json = LoadJson(path);
    if (!json) return nullptr;
    std::shared_ptr<T> made;
    try {
        made = T::FromJson(*json, path);
    } catch (const std::exception& e) {
        ReportLoaderFailure(path, e.what());
        return nullptr;
    } catch (...) {
        ReportLoaderFailure(path, "unknown exception");
        return nullptr;
    }
    if (!made) return nullptr;
    StoreTyped(std::type_index(typeid(T)), path, made);
    return made;
}

}  // namespace engine
