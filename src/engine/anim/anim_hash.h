#pragma once
// The name hash of animator states and animated properties: 32-bit FNV-1a read as a signed int.
// It is constexpr so that tables of state hashes can be built in constant initialisers; the
// values never leave the program, so only stability within a build matters.
#include <cstdint>
#include <string_view>

namespace engine {

constexpr int HashAnimationName(std::string_view name) {
    uint32_t h = 2166136261u;
    for (const char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);  // modular conversion (C++20)
}

}  // namespace engine
