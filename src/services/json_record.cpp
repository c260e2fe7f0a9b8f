/*
 * Parses the text of a saved record and reads its integers with range checks, reporting bad input
 * through return values.
 */
#include "services/json_record.h"

namespace auraduel {

std::optional<RecordJson> ParseRecordObject(const std::string& text, std::string& problem) {
    // With exceptions off, malformed text comes back as a discarded value instead of a throw.
    RecordJson doc = RecordJson::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        problem = "not JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    return doc;
}

bool ReadRecordInt(const RecordJson& value, int min, int max, int& out) {
    if (!value.is_number_integer()) return false;
    // Large unsigned values are refused before the signed read, where 2^64 - 1 would turn into -1
    // and could pass the range test.
    if (value.is_number_unsigned()) {
        if (value.get<unsigned long long>() > static_cast<unsigned long long>(max)) return false;
    }
    const long long n = value.get<long long>();
    if (n < min || n > max) return false;
    out = static_cast<int>(n);
    return true;
}

}  // namespace auraduel
