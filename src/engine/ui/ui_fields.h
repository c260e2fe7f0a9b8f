/*
 * Turns JSON values into UI component fields: four-number arrays into image borders and grid
 * paddings, and names or indices into enums. The FieldReader specialisations gather pointers to
 * the four members and hand them to ReadFour, which answers with a bool and an error text.
 * ReadEnum instead fetches the value from the ComponentReader and reports a bad one on its key.
 */
#pragma once
// Template field readers shared by the UI components (internal to the module).
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/render/render_fields.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout.h"

namespace engine::ui_detail {

// Reads four numbers [a, b, c, d] into the fields pointed at.
inline bool ReadFour(const nlohmann::json& j, float* out[4], std::string& error) {
    if (!j.is_array() || j.size() != 4) {
        error = "must be [left, top, right, bottom]";
        return false;
    }
    // All four elements are checked before the first is written, so a bad last one leaves the
    // fields as they were.
    for (int i = 0; i < 4; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) {
            error = "must be [left, top, right, bottom] of numbers";
            return false;
        }
    }
    for (int i = 0; i < 4; ++i) *out[i] = j[static_cast<size_t>(i)].get<float>();
    return true;
}

// An enum field by name ("Left") or by number; a name not in `names` is an error on that field.
template <class E>
bool ReadEnum(ComponentReader& reader, std::string_view key,
              std::initializer_list<std::pair<std::string_view, E>> names, E& out) {
    const nlohmann::json* j = reader.Raw(key);
    // No value under the key raises no failure here; `out` keeps what it had.
    if (!j) return false;
    if (j->is_string()) {
        const std::string& s = j->get_ref<const std::string&>();
        for (const auto& [name, value] : names) {
            if (name == s) {
                out = value;
                return true;
            }
        }
        std::string choices;
        for (const auto& [name, value] : names) {
            if (!choices.empty()) choices += ", ";
            choices += name;
        }
        reader.Fail(key, "must be one of " + choices);
        return false;
    }
    if (j->is_number_integer()) {
        const auto v = j->get<long long>();
        // The index is cast straight to the enum, so the values must run 0, 1, 2 in the order of
        // `names`. With three names, 2 is taken and 3 fails.
        if (v >= 0 && v < static_cast<long long>(names.size())) {
            out = static_cast<E>(v);
            return true;
        }
    }
    reader.Fail(key, "must be a name or an index");
    return false;
}

}  // namespace engine::ui_detail

namespace engine {

template <>
struct FieldReader<ImageBorder> {
    static bool Read(const nlohmann::json& j, ImageBorder& out, std::string& error) {
        float* f[4] = {&out.left, &out.top, &out.right, &out.bottom};
        ImageBorder keep = out;
        if (!ui_detail::ReadFour(j, f, error)) {
            out = keep;
            return false;
        }
        return true;
    }
};

template <>
struct FieldReader<GridPadding> {
    static bool Read(const nlohmann::json& j, GridPadding& out, std::string& error) {
        float* f[4] = {&out.left, &out.top, &out.right, &out.bottom};
        return ui_detail::ReadFour(j, f, error);
    }
};

}  // namespace engine
