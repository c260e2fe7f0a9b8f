#pragma once
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace fighter_test {

inline std::string FixturePath(const std::string& name) {
    std::string path = AURADUEL_TEST_FIXTURES;
    return path.append("/fighter/").append(name);
}

inline std::string AssetPath(const std::string& resource) {
    return std::string(AURADUEL_ASSETS) + "/" + resource + ".json";
}

// The parsed file, or a discarded value when it is missing or not JSON.
inline nlohmann::json ReadJsonFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return nlohmann::json(nlohmann::json::value_t::discarded);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return nlohmann::json::parse(buffer.str(), nullptr, false);
}

}  // namespace fighter_test
