#pragma once
// An object template: a JSON tree of nodes with their components, instantiated by Resources.
// Load one with Resources::Instance().Load<Template>("Effects/HitSpark"), or read one from a
// component field with reader.ReadAsset("template", field). The format is in docs/resources.md.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Template : public std::enable_shared_from_this<Template> {
  public:
    // Null (with one log line) when the root is not a JSON object.
    static std::shared_ptr<Template> FromJson(const nlohmann::json& json, std::string_view path);

    // The resource path it was loaded from; empty for a template built from an in-memory tree.
    const std::string& path() const { return path_; }
    // The root node's name: its "name", else the last segment of the path, else "GameObject".
    const std::string& name() const { return name_; }
    // What identifies the template in a pool: the path, or the name when there is no path.
    const std::string& key() const { return path_.empty() ? name_ : path_; }
    const nlohmann::json& tree() const { return *tree_; }

    Template(nlohmann::json tree, std::string path);

  private:
    // Held apart so that this header needs only the JSON declarations.
    std::shared_ptr<const nlohmann::json> tree_;
    std::string path_;
    std::string name_;
};

}  // namespace engine
