#pragma once
// Template field reader for Color: either JSON form of engine/core/color.h. Include this header
// (never a second specialisation) wherever a component reads a colour field. Enum fields such as
// BlendMode read as numbers through the generic reader; Material reads its own by name.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/color.h"
#include "engine/render/material.h"
#include "engine/resources/component_registry.h"

namespace engine {

template <>
struct FieldReader<Color> {
    static bool Read(const nlohmann::json& j, Color& out, std::string& error) {
        std::optional<Color> c = ColorFromJson(j, &error);
        if (!c) return false;
        out = *c;
        return true;
    }
};

}  // namespace engine
