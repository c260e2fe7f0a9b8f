/*
 * Builds paths under two directories fixed at compile time by macros, reads whole files into
 * strings and counts log lines for the config tests.
 */
#pragma once
// Reading table files for the config tests.
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace auraduel::testing {

// A file that cannot be opened gives an empty string, not an error.
inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::string FixturePath(const std::string& name) {
    std::string path = AURADUEL_TEST_FIXTURES;
    return path.append("/tables/").append(name);
}

inline std::string AssetTablePath(const std::string& table) {
    return std::string(AURADUEL_ASSETS) + "/DataTable/" + table + ".json";
}

// Counts newline characters, so "a\nb" gives 1.
inline int CountLines(const std::string& text) {
    int n = 0;
    for (char c : text) n += (c == '\n');
    return n;
}

}  // namespace auraduel::testing
