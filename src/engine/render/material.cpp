#include "engine/render/material.h"

#include <nlohmann/json.hpp>

#include "engine/anim/anim_hash.h"
#include "engine/render/render_fields.h"
#include "engine/resources/component_registry.h"

namespace engine {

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
    if (auto* p = const_cast<Param<T>*>(FindParam(list, name))) {
        p->value = value;
        return;
    }
    list.push_back(Param<T>{HashAnimationName(name), std::string(name), value});
}

void Material::SetColor(std::string_view name, Color value) {
    if (name == "_Color") {
        color_ = value;
        return;
    }
    SetParam(colors_, name, value);
}

Color Material::GetColor(std::string_view name, Color fallback) const {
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

Vector2 Material::EffectiveTextureOffset() const {
    return {offset_.x + GetFloat("OffsetUV_X_1", 0.0f), offset_.y + GetFloat("OffsetUV_Y_1", 0.0f)};
}

Vector2 Material::EffectiveTextureScale() const {
    return {scale_.x * GetFloat("OffsetUV_ZoomX_1", 1.0f),
            scale_.y * GetFloat("OffsetUV_ZoomY_1", 1.0f)};
}

int Material::hueShift() const {
    const int h = GetInt("_ColorHSV_Hue_1", 0) % 360;
    return h < 0 ? h + 360 : h;
}

namespace {
template <class E, size_t N>
bool ReadNamedEnum(ComponentReader& r, std::string_view key, E& out,
                   const std::pair<const char*, E> (&names)[N]) {
    const nlohmann::json* j = r.Raw(key);
    if (!j) return false;
    if (j->is_string()) {
        const std::string s = j->get<std::string>();
        for (const auto& [name, value] : names) {
            if (s == name) {
                out = value;
                return true;
            }
        }
    } else if (j->is_number_integer()) {
        const auto v = j->get<int64_t>();
        if (v >= 0 && static_cast<size_t>(v) < N) {
            out = names[v].second;
            return true;
        }
    }
    std::string choices;
    for (const auto& [name, value] : names)
        choices += (choices.empty() ? "" : ", ") + std::string(name);
    r.Fail(key, "must be one of " + choices);
    return false;
}

template <class T>
void ReadParamTable(ComponentReader& r, std::string_view key, Material& m,
                    void (Material::*set)(std::string_view, T)) {
    const nlohmann::json* j = r.Raw(key);
    if (!j) return;
    if (!j->is_object()) {
        r.Fail(key, "must be an object of name: value");
        return;
    }
    for (auto it = j->begin(); it != j->end(); ++it) {
        T value{};
        if (r.ReadValue(it.value(), value, std::string(key) + "." + it.key()))
            (m.*set)(it.key(), value);
    }
}
}  // namespace

void Material::Deserialize(ComponentReader& r) {
    r.Read("name", name_);
    static constexpr std::pair<const char*, MaterialShader> kShaders[] = {
        {"Sprite", MaterialShader::Sprite}, {"Outline", MaterialShader::Outline}};
    static constexpr std::pair<const char*, BlendMode> kBlends[] = {
        {"Alpha", BlendMode::Alpha},
        {"Additive", BlendMode::Additive},
        {"Multiply", BlendMode::Multiply},
        {"Opaque", BlendMode::Opaque}};
    ReadNamedEnum(r, "shader", shader_, kShaders);
    ReadNamedEnum(r, "blend", blend_, kBlends);
    r.Read("color", color_);
    r.Read("offset", offset_);
    r.Read("scale", scale_);
    ReadParamTable<Color>(r, "colors", *this, &Material::SetColor);
    ReadParamTable<float>(r, "floats", *this, &Material::SetFloat);
    ReadParamTable<int>(r, "ints", *this, &Material::SetInt);
}

}  // namespace engine
