#pragma once
// Component types that templates can name, and the reader through which a component takes its
// serialized fields.
//
//   class BoxCollider2D : public engine::Component {
//     public:
//       void Deserialize(engine::ComponentReader& r) {
//           r.Read("size", size);            // int, float, bool, string, Vector2/3, enums, vectors
//           r.ReadRef("owner", owner);       // {"$node": "BODY"}: a node of the same template
//           r.ReadAsset("info", info);       // {"$asset": "CharacterInfo/hero"}: another asset
//       }
//       engine::Vector2 size{1, 1};
//       engine::Ref<engine::GameObject> owner;
//       std::shared_ptr<const CharacterInfo> info;
//   };
//   engine::ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");   // once, at boot
//
// A field that is absent keeps the value the constructor gave it. A field of the wrong shape is
// left alone too, with one error line naming the template, node, component and field; a field
// that nothing read gets a warning (usually a typo). Node references are resolved after the
// whole tree is built, so they may point forwards; all of it happens before any Awake.
//
// Registration with ENGINE_REGISTER_COMPONENT(T) at namespace scope in T's .cpp also works, but
// a static library drops an object file nothing else refers to, registrar and all: a component
// that only templates create must be registered from code that is linked for certain (a
// Register...Components() function called at boot).
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/resources/resources.h"

namespace engine {

class ComponentReader;

// Extension point for value types the reader does not know (a colour, say):
//   template <> struct engine::FieldReader<Color> {
//       static bool Read(const nlohmann::json& j, Color& out, std::string& error);
//   };
// Return false and describe the problem in `error` when `j` is not a valid value.
template <class T>
struct FieldReader;

namespace detail {
struct BuildState;

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
concept HasDeserialize = requires(T& t, ComponentReader& r) {
    t.Deserialize(r);
};
template <class T>
concept HasFieldReader = requires(const nlohmann::json& j, T& t, std::string& e) {
    { FieldReader<T>::Read(j, t, e) } -> std::convertible_to<bool>;
};

// What a node reference may be stored in.
template <class T>
concept NodeTarget =
    std::same_as<T, GameObject*> || std::same_as<T, Transform*> ||
    std::same_as<T, Ref<GameObject>> ||
    (std::is_pointer_v<T>&& std::is_base_of_v<Component, std::remove_pointer_t<T>>) ||
    (IsRef<T>::value && std::is_base_of_v<Component, typename IsRef<T>::Target>);

// Stores `node` (or the component of the target's type on it) in `out`; false when the node has
// no such component.
template <NodeTarget T>
bool AssignNode(T& out, GameObject* node) {
    if constexpr (std::is_same_v<T, GameObject*> || std::is_same_v<T, Ref<GameObject>>) {
        out = node;
        return true;
    } else if constexpr (std::is_same_v<T, Transform*>) {
        out = &node->transform();
        return true;
    } else if constexpr (std::is_pointer_v<T>) {
        out = node->GetComponent<std::remove_pointer_t<T>>();
        return out != nullptr;
    } else {
        auto* c = node->GetComponent<typename IsRef<T>::Target>();
        out = c;
        return c != nullptr;
    }
}
}  // namespace detail

class ComponentReader {
  public:
    // A reader over a JSON object outside any template (a data asset's records, tools): node
    // references are refused there. `context` starts every log line ("CharacterInfo 'x'").
    ComponentReader(const nlohmann::json& object, std::string context);
    // Used by the template builder.
    ComponentReader(const nlohmann::json& object, std::string context, detail::BuildState* build,
                    std::string prefix = {});
    ComponentReader(const ComponentReader&) = delete;
    ComponentReader& operator=(const ComponentReader&) = delete;

    bool Has(std::string_view key) const;
    // The raw value of a field (marks it read), or null when absent.
    const nlohmann::json* Raw(std::string_view key);
    const nlohmann::json& object() const { return object_; }
    const std::string& context() const { return context_; }

    // Reads the field into `out`. False when absent or unusable (`out` is then unchanged, except
    // that a vector keeps its readable elements).
    template <class T>
    bool Read(std::string_view key, T& out) {
        const nlohmann::json* j = Raw(key);
        if (!j) return false;
        return ReadValue(*j, out, Label(key));
    }

    // A reference to a node of the same template: {"$node": "BODY/HitBox"} or the bare path
    // string, relative to the template root ("" or "." is the root). `out` is a GameObject*,
    // Transform*, Ref<GameObject>, a component pointer or Ref (the node's component of that
    // type), or a vector of one of these. null leaves it empty.
    template <class T>
    bool ReadRef(std::string_view key, T& out) {
        const nlohmann::json* j = Raw(key);
        if (!j) return false;
        return ReadRefValue(*j, out, Label(key));
    }

    // Another asset by resource path: {"$asset": "CharacterInfo/hero"} or the bare path string,
    // loaded through Resources::Load<T>. null leaves it empty.
    template <class T>
    bool ReadAsset(std::string_view key, std::shared_ptr<const T>& out) {
        const nlohmann::json* j = Raw(key);
        if (!j) return false;
        return ReadAssetValue(*j, out, Label(key));
    }
    template <class T>
    bool ReadAsset(std::string_view key, std::vector<std::shared_ptr<const T>>& out) {
        const nlohmann::json* j = Raw(key);
        if (!j) return false;
        const std::string label = Label(key);
        if (!j->is_array()) {
            Fail(label, "must be an array of asset paths");
            return false;
        }
        out.assign(j->size(), nullptr);
        bool ok = true;
        for (size_t i = 0; i < j->size(); ++i)
            ok = ReadAssetValue((*j)[i], out[i], label + "[" + std::to_string(i) + "]") && ok;
        return ok;
    }

    // One error line about field `label`: "<context>: field '<label>' <message>".
    void Fail(std::string_view label, std::string_view message) const;
    // One warning line about every field nobody read (names starting with '$' and the component
    // keys "type" and "enabled" excepted).
    void ReportUnread() const;

    // Converts one JSON value (public for FieldReader specialisations that nest).
    template <class T>
    bool ReadValue(const nlohmann::json& j, T& out, const std::string& label);

  private:
    std::string Label(std::string_view key) const;
    bool ReadAssetPath(const nlohmann::json& j, const std::string& label, std::string& path);
    bool ReadNodePath(const nlohmann::json& j, const std::string& label, std::string& path,
                      bool& isNull);
    void AddPendingRef(std::string nodePath, std::string label,
                       std::function<bool(GameObject*)> assign);
    void WarnAsset(const std::string& label, const std::string& path) const;
    bool ReadNumber(const nlohmann::json& j, double& out, const std::string& label);
    bool ReadInteger(const nlohmann::json& j, long double lo, long double hi, int64_t& out,
                     uint64_t& uout, bool& isUnsigned, const std::string& label);

    template <class T>
    bool ReadRefValue(const nlohmann::json& j, T& out, const std::string& label);
    template <class T>
    bool ReadAssetValue(const nlohmann::json& j, std::shared_ptr<const T>& out,
                        const std::string& label);

    const nlohmann::json& object_;
    std::string context_;
    detail::BuildState* build_ = nullptr;
    std::string prefix_;
    std::vector<std::string> read_;
};

template <class T>
bool ComponentReader::ReadValue(const nlohmann::json& j, T& out, const std::string& label) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) {
            Fail(label, "must be true or false");
            return false;
        }
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadValue(j, raw, label)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        int64_t s = 0;
        uint64_t u = 0;
        bool isUnsigned = false;
        if (!ReadInteger(j, static_cast<long double>(std::numeric_limits<T>::min()),
                         static_cast<long double>(std::numeric_limits<T>::max()), s, u, isUnsigned,
                         label))
            return false;
        out = isUnsigned ? static_cast<T>(u) : static_cast<T>(s);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        double d = 0;
        if (!ReadNumber(j, d, label)) return false;
        out = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) {
            Fail(label, "must be a string");
            return false;
        }
        out = j.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3>) {
        constexpr bool three = std::is_same_v<T, Vector3>;
        double v[3] = {0, 0, 0};
        const char* shape = three ? "must be [x, y] or [x, y, z]" : "must be [x, y]";
        if (j.is_array()) {
            if (j.size() < 2 || j.size() > (three ? 3u : 2u)) {
                Fail(label, shape);
                return false;
            }
            for (size_t i = 0; i < j.size(); ++i) {
                if (!ReadNumber(j[i], v[i], label)) return false;
            }
        } else if (j.is_object()) {
            const char* names[3] = {"x", "y", "z"};
            for (size_t i = 0; i < (three ? 3u : 2u); ++i) {
                auto it = j.find(names[i]);
                if (it != j.end() && !ReadNumber(*it, v[i], label)) return false;
            }
        } else {
            Fail(label, shape);
            return false;
        }
        if constexpr (three) {
            out = Vector3(static_cast<float>(v[0]), static_cast<float>(v[1]),
                          static_cast<float>(v[2]));
        } else {
            out = Vector2(static_cast<float>(v[0]), static_cast<float>(v[1]));
        }
        return true;
    } else if constexpr (detail::IsVector<T>::value) {
        if (!j.is_array()) {
            Fail(label, "must be an array");
            return false;
        }
        out.clear();
        out.resize(j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i)
            ok = ReadValue(j[i], out[i], label + "[" + std::to_string(i) + "]") && ok;
        return ok;
    } else if constexpr (detail::HasFieldReader<T>) {
        std::string error;
        if (!FieldReader<T>::Read(j, out, error)) {
            Fail(label, error.empty() ? std::string_view("has the wrong shape") : error);
            return false;
        }
        return true;
    } else if constexpr (detail::HasDeserialize<T>) {
        if (!j.is_object()) {
            Fail(label, "must be an object");
            return false;
        }
        ComponentReader sub(j, context_, build_, label + ".");
        out.Deserialize(sub);
        sub.ReportUnread();
        return true;
    } else {
        static_assert(sizeof(T) == 0,
                      "no reader for this field type: give it Deserialize(ComponentReader&) or a "
                      "FieldReader specialisation");
        return false;
    }
}

template <class T>
bool ComponentReader::ReadRefValue(const nlohmann::json& j, T& out, const std::string& label) {
    if constexpr (detail::IsVector<T>::value) {
        if (!j.is_array()) {
            Fail(label, "must be an array of node references");
            return false;
        }
        out.clear();
        out.resize(j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i)
            ok = ReadRefValue(j[i], out[i], label + "[" + std::to_string(i) + "]") && ok;
        return ok;
    } else {
        static_assert(detail::NodeTarget<T>,
                      "a node reference is stored in GameObject*, Transform*, Ref<GameObject>, "
                      "or a component pointer or Ref");
        std::string path;
        bool isNull = false;
        if (!ReadNodePath(j, label, path, isNull)) return false;
        if (isNull) return true;
        T* target = &out;
        AddPendingRef(std::move(path), label,
                      [target](GameObject* node) { return detail::AssignNode(*target, node); });
        return true;
    }
}

template <class T>
bool ComponentReader::ReadAssetValue(const nlohmann::json& j, std::shared_ptr<const T>& out,
                                     const std::string& label) {
    if (j.is_null()) return true;
    std::string path;
    if (!ReadAssetPath(j, label, path)) return false;
    std::shared_ptr<const T> loaded = Resources::Instance().Load<T>(path);
    if (!loaded) {
        WarnAsset(label, path);
        return false;
    }
    out = std::move(loaded);
    return true;
}

class ComponentRegistry {
  public:
    using Factory = std::unique_ptr<Component> (*)();
    using Loader = void (*)(Component&, ComponentReader&);
    struct Entry {
        std::string name;
        std::type_index type;
        Factory create;
        Loader load;  // null when the type reads no fields
    };

    static ComponentRegistry& Instance();

    // Makes `name` usable as a template component "type". Registering the same type again is
    // harmless; a name already taken by another type is replaced, with a warning.
    template <class T>
    static bool Register(std::string_view name) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(std::is_default_constructible_v<T>,
                      "template components are made with their default constructor");
        Loader load = nullptr;
        if constexpr (detail::HasDeserialize<T>) {
            load = [](Component& c, ComponentReader& r) { static_cast<T&>(c).Deserialize(r); };
        }
        return Instance().Add(
            Entry{std::string(name), std::type_index(typeid(T)),
                  []() -> std::unique_ptr<Component> { return std::make_unique<T>(); }, load});
    }

    bool Add(Entry entry);
    bool Remove(std::string_view name);
    const Entry* Find(std::string_view name) const;
    // The name a type was registered under, or empty.
    std::string_view NameOf(std::type_index type) const;
    std::vector<std::string> Names() const;

  private:
    ComponentRegistry() = default;
    std::map<std::string, Entry, std::less<>> entries_;
};

#define ENGINE_REGISTRY_CONCAT_(a, b) a##b
#define ENGINE_REGISTRY_CONCAT(a, b) ENGINE_REGISTRY_CONCAT_(a, b)
#define ENGINE_REGISTER_COMPONENT_AS(Type, Name)                                              \
    [[maybe_unused]] static const bool ENGINE_REGISTRY_CONCAT(kEngineRegistered_, __LINE__) = \
        ::engine::ComponentRegistry::Register<Type>(Name)
#define ENGINE_REGISTER_COMPONENT(Type) ENGINE_REGISTER_COMPONENT_AS(Type, #Type)

}  // namespace engine
