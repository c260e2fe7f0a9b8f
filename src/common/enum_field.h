#pragma once
// Enumeration fields of templates by name ("CLICK") or by number (4), for the enumerations that
// have EnumNames. A name or number the enumeration does not have is one error line naming the
// field; the field keeps its value.
#include <string>
#include <string_view>

#include "common/enum_names.h"
#include "engine/resources/component_registry.h"

namespace auraduel {

template <NamedEnum E>
bool ReadEnumField(engine::ComponentReader& reader, std::string_view key, E& out) {
    const nlohmann::json* j = reader.Raw(key);
    if (!j) return false;
    std::optional<E> value;
    if (j->is_string()) {
        value = EnumFromString<E>(j->get<std::string>());
    } else if (j->is_number_integer()) {
        value = EnumFromInt<E>(j->get<long long>());
    }
    if (!value) {
        reader.Fail(key, "must be a " + std::string(EnumNames<E>::type) + " name or value");
        return false;
    }
    out = *value;
    return true;
}

}  // namespace auraduel
