/*
 * Stores a material's named parameters, derives the texture offset, scale and hue from them, and
 * reads the whole material from JSON. Each parameter type has its own list, searched by FindParam
 * and extended by SetParam; the main colour is the exception and lives in its own field.
 * Deserialize passes enums and tables through small wrapper types, whose FieldReader
 * specialisations parse them, and then applies the results through the ordinary setters.
 */
#include "engine/render/material.h"

#include <nlohmann/json.hpp>

#include "engine/anim/anim_hash.h"
#include "engine/render/render_fields.h"
#include "engine/resources/component_registry.h"

namespace engine {

// A linear search that compares the integer hash first, so most mismatches cost no string
// comparison; the name check then settles hash collisions. The returned pointer goes stale once
// the list grows.
template <class T>
const Material::Param<T>* Material::FindParam(const std::vector<Param<T>>& list,
                                              std::string_view name) {
    const int hash = HashAnimationName(name);
    for (const Param<T>& p : list) {
        if (p.hash == hash && p.name == name) return &p;
    }
    return nullptr;
}

template <class T>
void Material::SetParam(std::vector<Param<T>>& list, std::string_view name, T value) {
    // The list itself is not const here, so casting away the const added by FindParam is
    // legitimate. It lets setter and getters share one search.
    if (auto* p = const_cast<Param<T>*>(FindParam(list, name))) {
        p->value = value;
        return;
    }
    // Only a new name reaches this point and pays for a string copy; the hash must come from the
    // same function FindParam uses.
    list.push_back(Param<T>{HashAnimationName(name), std::string(name), value});
}

void Material::SetColor(std::string_view name, Color value) {
    // "_Color" goes to the field that color() reads, so both ways of setting it agree and the list
    // never holds a second copy.
    if (name == "_Color") {
        color_ = value;
        return;
    }
    SetParam(colors_, name, value);
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    // The main colour always exists, so the fallback plays no part for it.
    if (name == "_Color") return color_;
    const auto* p = FindParam(colors_, name);
    return p ? p->value : fallback;
}

bool Material::HasColor(std::string_view name) const {
    return name == "_Color" || FindParam(colors_, name) != nullptr;
}

void Material::SetFloat(std::string_view name, float value) {
    SetParam(floats_, name, value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    const auto* p = FindParam(floats_, name);
    return p ? p->value : fallback;
}

bool Material::HasFloat(std::string_view name) const {
    return FindParam(floats_, name) != nullptr;
}

void Material::SetInt(std::string_view name, int value) {
    SetParam(ints_, name, value);
}

int Material::GetInt(std::string_view name, int fallback) const {
    const auto* p = FindParam(ints_, name);
    return p ? p->value : fallback;
}

bool Material::HasInt(std::string_view name) const {
    return FindParam(ints_, name) != nullptr;
}

// A missing parameter counts as 0 here and as 1 for the scale below, so each leaves the base value
// unchanged. A scale of 2 with a zoom of 1.5 gives 3.
Vector2 Material::EffectiveTextureOffset() const {
    return {offset_.x + GetFloat("OffsetUV_X_1", 0.0f), offset_.y + GetFloat("OffsetUV_Y_1", 0.0f)};
}

Vector2 Material::EffectiveTextureScale() const {
    return {scale_.x * GetFloat("OffsetUV_ZoomX_1", 1.0f),
            scale_.y * GetFloat("OffsetUV_ZoomY_1", 1.0f)};
}

int Material::hueShift() const {
    // In C++ the remainder keeps the sign of the dividend, so negatives are lifted by a full turn:
    // -30 becomes 330, 725 becomes 5. The result lies in 0..359.
    const int h = GetInt("_ColorHSV_Hue_1", 0) % 360;
    return h < 0 ? h + 360 : h;
}

namespace {
// Wrappers so that the generic reader (which names the field with its full path in any error
// line) hands these fields to the readers below.
template <class E>
struct NamedEnum {
    E value;
};
template <class T>
struct ParamTable {
    std::vector<std::pair<std::string, T>> entries;
};

// Order matters in these two tables, because ReadEnumName also accepts an integer as a position in
// them: 1 selects "Outline" here and "Additive" in the blend table. Inserting an entry in the
// middle would change what numeric values mean.
constexpr std::pair<const char*, MaterialShader> kShaders[] = {
    {"Sprite", MaterialShader::Sprite}, {"Outline", MaterialShader::Outline}};
constexpr std::pair<const char*, BlendMode> kBlends[] = {{"Alpha", BlendMode::Alpha},
                                                         {"Additive", BlendMode::Additive},
                                                         {"Multiply", BlendMode::Multiply},
                                                         {"Opaque", BlendMode::Opaque}};

// Accepts an exact, case-sensitive name or a table position, and leaves the output untouched on
// failure. N is deduced from the table, so the range check and the list of names in the error
// message follow its length.
template <class E, size_t N>
bool ReadEnumName(const nlohmann::json& j, E& out, std::string& error,
                  const std::pair<const char*, E> (&names)[N]) {
    if (j.is_string()) {
        for (const auto& [name, value] : names) {
            if (j.get<std::string>() == name) {
                out = value;
                return true;
            }
        }
    } else if (j.is_number_integer()) {
        const auto v = j.get<int64_t>();
        // Checked as a 64-bit value before indexing, so neither negative nor huge numbers reach
        // the table.
        if (v >= 0 && static_cast<size_t>(v) < N) {
            out = names[v].second;
            return true;
        }
    }
    error = "must be one of";
    for (size_t i = 0; i < N; ++i) error += std::string(i ? ", " : " ") + names[i].first;
    return false;
}

// Stops at the first value of the wrong kind. Entries gathered before it stay in the output, so
// callers must apply the table only on success.
template <class T>
bool ReadTable(const nlohmann::json& j, ParamTable<T>& out, std::string& error) {
    if (!j.is_object()) {
        error = "must be an object of name: value";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        T value{};
        bool ok = false;
        if constexpr (std::is_same_v<T, Color>) {
            std::optional<Color> c = ColorFromJson(it.value());
            ok = c.has_value();
            if (ok) value = *c;
        } else if constexpr (std::is_same_v<T, int>) {
            // Integer parameters take only JSON integers, so 3.0 is refused, whereas a float table
            // accepts both 3 and 1.5.
            ok = it.value().is_number_integer();
            if (ok) value = it.value().template get<int>();
        } else {
            ok = it.value().is_number();
            if (ok) value = it.value().template get<T>();
        }
        if (!ok) {
            error = "has a value of the wrong kind for '" + it.key() + "'";
            return false;
        }
        out.entries.emplace_back(it.key(), value);
    }
    return true;
}
}  // namespace

// These specialisations must stand before Deserialize, whose Read calls need them; without that
// the compiler would pick the general template.
template <>
struct FieldReader<NamedEnum<MaterialShader>> {
    static bool Read(const nlohmann::json& j, NamedEnum<MaterialShader>& out, std::string& e) {
        return ReadEnumName(j, out.value, e, kShaders);
    }
};
template <>
struct FieldReader<NamedEnum<BlendMode>> {
    static bool Read(const nlohmann::json& j, NamedEnum<BlendMode>& out, std::string& e) {
        return ReadEnumName(j, out.value, e, kBlends);
    }
};
template <class T>
struct FieldReader<ParamTable<T>> {
    static bool Read(const nlohmann::json& j, ParamTable<T>& out, std::string& e) {
        return ReadTable(j, out, e);
    }
};

void Material::Deserialize(ComponentReader& r) {
    r.Read("name", name_);
    // Starts from the current value, and the member is assigned only when the read succeeds.
    NamedEnum<MaterialShader> shader{shader_};
    if (r.Read("shader", shader)) shader_ = shader.value;
    NamedEnum<BlendMode> blend{blend_};
    if (r.Read("blend", blend)) blend_ = blend.value;
    r.Read("color", color_);
    r.Read("offset", offset_);
    r.Read("scale", scale_);
    ParamTable<Color> colors;
    // Applied after "color", so a "_Color" entry in this table overrides that field. The tables
    // add to or overwrite existing parameters; names they do not mention keep their values.
    if (r.Read("colors", colors))
        for (const auto& [name, value] : colors.entries) SetColor(name, value);
    ParamTable<float> floats;
    if (r.Read("floats", floats))
        for (const auto& [name, value] : floats.entries) SetFloat(name, value);
    ParamTable<int> ints;
    if (r.Read("ints", ints))
        for (const auto& [name, value] : ints.entries) SetInt(name, value);
}

}  // namespace engine
