// Template instantiation: builds the tree inactive, reads every component's fields, resolves the
// node references, and only then applies the active flags, so that Awake sees a finished object.
#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/component_registry.h"
#include "engine/resources/resource_text.h"
#include "engine/resources/resources.h"
#include "engine/resources/template_build.h"

namespace engine {
namespace {

// Limits that keep a damaged or hostile template from exhausting the stack or the memory.
constexpr int kMaxDepth = 64;
constexpr int kMaxNodes = 20000;

// Builds one object tree from one JSON tree. BuildNode creates the nodes depth first while the
// readers queue node references in state_.pending, Resolve then works that list off, and Build
// activates the root last. The node count and the pending list belong to a single build, so each
// instantiation makes its own Builder.
class Builder {
  public:
    explicit Builder(std::string label) : label_(std::move(label)) {}

    // defaultName names the root when the tree has no "name". With activate false the root stays
    // inactive whatever its "active" says, and the caller has to wake it.
    GameObject* Build(const nlohmann::json& tree, std::string_view defaultName, Transform* parent,
                      bool activate) {
        if (!tree.is_object()) {
            Log::Error("[Resources] " + label_ + ": the root must be a JSON object, not " +
                       tree.type_name());
            return nullptr;
        }
        GameObject* root = nullptr;
        try {
            bool rootActive = true;
            root = BuildNode(tree, parent, "", defaultName, 0, &rootActive);
            // References can point at nodes later in the tree than the component that holds them,
            // so they wait until BuildNode has returned.
            Resolve(root);
            if (rootActive && activate) root->SetActive(true);
        } catch (const std::exception& e) {
            // Only a fault of the builder itself gets here; no hook has run on the partial tree.
            Log::Error("[Resources] " + label_ + ": instantiation failed: " + e.what());
            if (root) DestroyImmediate(root);
            return nullptr;
        }
        return root;
    }

  private:
    std::string NodeContext(const std::string& logPath) const {
        // The log path includes the root's name, as in 'HitSpark/Ball', unlike the paths Resolve
        // looks up, which start below the root.
        return label_ + ", node '" + PrintableText(logPath) + "'";
    }

    // `rootActive` is non-null for the root: its flag is applied by the caller, last.
    GameObject* BuildNode(const nlohmann::json& node, Transform* parent,
                          const std::string& parentLogPath, std::string_view defaultName, int depth,
                          bool* rootActive) {
        ++nodes_;
        // The name is taken straight from the JSON because the reader needs it for its log
        // context. A wrong type is kept in nameError until the reader exists to report it, and the
        // node goes on with defaultName.
        std::string name(defaultName);
        std::string nameError;
        if (auto it = node.find("name"); it != node.end()) {
            if (it->is_string()) {
                name = it->get<std::string>();
            } else {
                nameError = "must be a string";
            }
        }
        const std::string logPath = parentLogPath.empty() ? name : parentLogPath + "/" + name;
        ComponentReader r(node, NodeContext(logPath), &state_);
        if (r.Raw("name") && !nameError.empty()) r.Fail("name", nameError);

        GameObject* go = GameObject::Create(name, parent);
        if (rootActive) go->SetActive(false);  // nothing may wake before the tree is finished

        std::string tag;
        if (r.Read("tag", tag)) go->SetTag(std::move(tag));
        int layer = 0;
        // An out-of-range layer is reported and not set; the node is still built.
        if (r.Read("layer", layer)) {
            if (layer < 0 || layer > 31) {
                r.Fail("layer", "must be 0..31");
            } else {
                go->SetLayer(layer);
            }
        }
        Vector3 position;
        if (r.Read("position", position)) go->transform().SetLocalPosition(position);
        float rotation = 0.0f;
        if (r.Read("rotation", rotation)) go->transform().SetLocalRotation(rotation);
        if (const nlohmann::json* s = r.Raw("scale")) ReadScale(r, *s, go->transform());
        bool active = true;
        r.Read("active", active);
        // The root's flag goes back to Build, which applies it after Resolve; setting it here
        // would wake the root before its components and children exist.
        if (rootActive) {
            *rootActive = active;
        } else if (!active) {
            go->SetActive(false);  // under an inactive root: no hook runs
        }

        if (const nlohmann::json* list = r.Raw("components")) {
            if (!list->is_array()) {
                r.Fail("components", "must be an array");
            } else {
                for (size_t i = 0; i < list->size(); ++i) AddComponent(*go, (*list)[i], i, logPath);
            }
        }
        if (const nlohmann::json* list = r.Raw("children")) {
            if (!list->is_array()) {
                // The root has depth 0, so nodes at depth 63 are still built but their children
                // are not, which gives 64 levels in all.
                r.Fail("children", "must be an array");
            } else if (depth + 1 >= kMaxDepth) {
                r.Fail("children", "nests deeper than " + std::to_string(kMaxDepth) +
                                       " levels; the deeper nodes are left out");
            } else {
                for (size_t i = 0; i < list->size(); ++i) {
                    const nlohmann::json& child = (*list)[i];
                    // nodes_ counts the whole tree with the root, not this list, so once the limit
                    // is reached each enclosing list stops at its next child too.
                    if (nodes_ >= kMaxNodes) {
                        r.Fail("children", "more than " + std::to_string(kMaxNodes) +
                                               " nodes; the rest are left out");
                        break;
                    }
                    if (!child.is_object()) {
                        r.Fail("children[" + std::to_string(i) + "]", "must be a node object");
                        continue;
                    }
                    BuildNode(child, &go->transform(), logPath, "GameObject", depth + 1, nullptr);
                }
            }
        }
        r.ReportUnread();
        return go;
    }

    // A single number scales all three axes, so 2 gives (2, 2, 2), while [2, 3] gives (2, 3, 1)
    // and [2, 3, 4] is kept. If the value cannot be read, the scale is left as it was.
    static void ReadScale(ComponentReader& r, const nlohmann::json& s, Transform& t) {
        if (s.is_number()) {
            float k = 1.0f;
            if (r.ReadValue(s, k, "scale")) t.SetLocalScale({k, k, k});
            return;
        }
        Vector3 v;
        if (!r.ReadValue(s, v, "scale")) return;
        // A 2D scale leaves depth alone: [x, y] means z = 1, not a flattened object.
        const bool hasZ = (s.is_array() && s.size() == 3) || (s.is_object() && s.contains("z"));
        if (!hasZ) v.z = 1.0f;
        t.SetLocalScale(v);
    }

    // Adds one component and fills its fields. An entry that is no object, has no type string or
    // names an unregistered type costs only that component: it is logged with its index or type,
    // and the node goes on.
    void AddComponent(GameObject& go, const nlohmann::json& entry, size_t index,
                      const std::string& logPath) {
        const std::string where = NodeContext(logPath);
        if (!entry.is_object()) {
            Log::Error("[Resources] " + where + ": components[" + std::to_string(index) +
                       "] must be an object with a \"type\"");
            return;
        }
        auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) {
            Log::Error("[Resources] " + where + ": components[" + std::to_string(index) +
                       "] has no \"type\" string; skipped");
            return;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        const ComponentRegistry::Entry* reg = ComponentRegistry::Instance().Find(typeName);
        if (!reg) {
            Log::Error("[Resources] " + where + ": unknown component type '" +
                       PrintableText(typeName) + "' (not registered); skipped");
            return;
        }
        // The reader shares state_, so node references read by reg->load land in the list that
        // Resolve handles.
        ComponentReader reader(entry, where + ", " + typeName, &state_);
        Component* c = go.AddComponent(reg->create());
        // The flag is applied before the fields are loaded; the tree is inactive at this point.
        if (auto en = entry.find("enabled"); en != entry.end()) {
            if (en->is_boolean()) {
                c->SetEnabled(en->get<bool>());
            } else {
                reader.Fail("enabled", "must be true or false");
            }
        }
        if (reg->load) {
            try {
                reg->load(*c, reader);
            } catch (const std::exception& e) {
                // The component stays on the object with the fields set before the throw, and the
                // build goes on instead of being given up in Build's catch.
                Log::Error("[Resources] " + where + ", " + typeName +
                           ": reading the fields failed: " + e.what());
            }
        }
        reader.ReportUnread();
    }

    // Hands each queued field its target. A missing node or a refused assign costs a warning and
    // does not fail the build.
    void Resolve(GameObject* root) {
        for (detail::PendingRef& p : state_.pending) {
            GameObject* target = nullptr;
            if (p.nodePath.empty() || p.nodePath == ".") {
                target = root;
            } else if (Transform* t = root->transform().Find(p.nodePath)) {
                target = &t->gameObject();
            }
            if (!target) {
                Log::Warning("[Resources] " + p.context + ": field '" + PrintableText(p.label) +
                             "' refers to node '" + PrintableText(p.nodePath) +
                             "', which the template does not have (left empty)");
                continue;
            }
            if (!p.assign(target)) {
                Log::Warning("[Resources] " + p.context + ": field '" + PrintableText(p.label) +
                             "': node '" + PrintableText(p.nodePath) +
                             "' has no component of the field's type (left empty)");
            }
        }
        state_.pending.clear();
    }

    std::string label_;
    detail::BuildState state_;
    int nodes_ = 0;
};

}  // namespace

GameObject* Resources::Instantiate(std::string_view templatePath, Transform* parent) {
    std::shared_ptr<const Template> tmpl = Load<Template>(templatePath);
    if (!tmpl) return nullptr;
    return Instantiate(*tmpl, parent);
}

// Wraps the tree in a Template with an empty path, which makes the log speak of an inline template
// and name it by its root.
GameObject* Resources::Instantiate(const nlohmann::json& tree, Transform* parent) {
    if (!tree.is_object()) {
        Log::Error(
            std::string("[Resources] Inline template: the root must be a JSON object, not ") +
            tree.type_name());
        return nullptr;
    }
    // A shared owner is needed here: the building overload records an origin only when
    // weak_from_this can be locked, and cloning by object depends on that origin.
    const auto tmpl = std::make_shared<const Template>(tree, std::string());
    return Instantiate(*tmpl, parent);
}

// The path, JSON and clone overloads end here. A runtime must exist before any object is created.
GameObject* Resources::Instantiate(const Template& tmpl, Transform* parent, bool activate) {
    if (!Runtime::HasCurrent()) {
        Log::Error("[Resources] Cannot instantiate '" + tmpl.name() + "': no runtime exists");
        return nullptr;
    }
    const std::string label = tmpl.path().empty() ? "Inline template '" + tmpl.name() + "'"
                                                  : "Template '" + tmpl.path() + "'";
    Builder builder(label);
    GameObject* root = builder.Build(tmpl.tree(), tmpl.name(), parent, activate);
    if (root) {
        // The lock gives null for a template that no shared_ptr owns; the object is still
        // returned, just without a recorded origin.
        if (auto shared = tmpl.weak_from_this().lock()) RememberOrigin(root, std::move(shared));
    }
    return root;
}

// Builds a fresh object from the original's template, so changes made to the original since its
// creation are not carried over.
GameObject* Resources::Instantiate(GameObject* original, Transform* parent) {
    std::shared_ptr<const Template> tmpl = TemplateOf(original);
    if (!tmpl) {
        Log::Error("[Resources] Cannot clone '" +
                   (original ? PrintableText(original->name()) : std::string("null")) +
                   "': it was not made from a template");
        return nullptr;
    }
    return Instantiate(*tmpl, parent);
}

}  // namespace engine
