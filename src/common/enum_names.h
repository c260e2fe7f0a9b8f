#pragma once
// Names of enumerators, for data files and log lines. An enumeration opts in by specialising
// EnumNames<E> with a constexpr `type` (its name) and `values` (name/value pairs, in declaration
// order); the helpers below then convert both ways.
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace auraduel {

template <class E>
struct EnumNames;  // specialised next to each enumeration

template <class E>
concept NamedEnum = requires {
    EnumNames<E>::type;
    EnumNames<E>::values;
};

// The enumerator's name, or "" for a value that has none.
template <NamedEnum E>
constexpr std::string_view EnumToString(E value) {
    for (const auto& [name, v] : EnumNames<E>::values) {
        if (v == value) return name;
    }
    return {};
}

template <NamedEnum E>
constexpr std::optional<E> EnumFromString(std::string_view name) {
    for (const auto& [n, v] : EnumNames<E>::values) {
        if (n == name) return v;
    }
    return std::nullopt;
}

// Only declared values convert: an integer the enumeration does not name gives none.
template <NamedEnum E>
constexpr std::optional<E> EnumFromInt(long long number) {
    for (const auto& [n, v] : EnumNames<E>::values) {
        if (static_cast<long long>(v) == number) return v;
    }
    return std::nullopt;
}

}  // namespace auraduel
