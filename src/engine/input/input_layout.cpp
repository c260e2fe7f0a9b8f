/*
 * Gives axis and button names stable ids by storing them in two vectors, where a name's position
 * is its id. Adding and finding share IndexOf, an exact, case-sensitive comparison, so a name
 * added twice keeps its first id. Axis 0 and button 0 can both exist and have nothing to do with
 * each other.
 */
#include "engine/input/input_layout.h"

namespace engine {
namespace {
// Layouts hold a dozen names, so a linear scan beats any map and never allocates.
std::int32_t IndexOf(const std::vector<std::string>& names, std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<std::int32_t>(i);
    }
    return -1;
}

// Only appends, because removing or reordering names would change the meaning of ids already
// handed out.
std::int32_t Add(std::vector<std::string>& names, std::string_view name) {
    if (name.empty()) return -1;
    std::int32_t index = IndexOf(names, name);
    if (index >= 0) return index;
    names.emplace_back(name);
    return static_cast<std::int32_t>(names.size() - 1);
}

std::string_view NameAt(const std::vector<std::string>& names, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return {};
    return names[static_cast<std::size_t>(index)];
}
}  // namespace

AxisId InputLayout::AddAxis(std::string_view name) {
    return AxisId{Add(axes_, name)};
}
ButtonId InputLayout::AddButton(std::string_view name) {
    return ButtonId{Add(buttons_, name)};
}
AxisId InputLayout::FindAxis(std::string_view name) const {
    return AxisId{IndexOf(axes_, name)};
}
ButtonId InputLayout::FindButton(std::string_view name) const {
    return ButtonId{IndexOf(buttons_, name)};
}
std::string_view InputLayout::AxisName(AxisId id) const {
    return NameAt(axes_, id.index);
}
std::string_view InputLayout::ButtonName(ButtonId id) const {
    return NameAt(buttons_, id.index);
}

}  // namespace engine
