#pragma once
// The reading every saved record shares: the document must be a JSON object, and an integer
// member must fit the field it goes into.
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace auraduel {

using RecordJson = nlohmann::ordered_json;

// The object in `text`; none with the problem ("not JSON", "not a JSON object") otherwise.
std::optional<RecordJson> ParseRecordObject(const std::string& text, std::string& problem);

// An integer member in [min, max]; false (`out` untouched) when it is something else.
bool ReadRecordInt(const RecordJson& value, int min, int max, int& out);
inline bool ReadRecordInt(const RecordJson& value, int& out) {
    return ReadRecordInt(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                         out);
}

}  // namespace auraduel
