#pragma once
// Small pieces the measuring tools share: whole-number arguments and the game's input layout
// for reading input scripts.
#include <charconv>
#include <string>

namespace auraduel::tools {

// The whole text as a number; false for anything else (a sign, digits, nothing more).
inline bool ParseInt(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace auraduel::tools
