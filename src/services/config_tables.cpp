/*
 * Turns parsed JSON into typed record tables and rejects a table at its first fault.
 * LoadConfigTableText parses text and hands the value to LoadConfigTable, which checks the outer
 * shape and then runs ReadField over the record type's Fields() list for each array element.
 * Errors travel up as text until Fail logs them with the source name and returns null. A table is
 * returned only after every record has passed, so callers never see a partly filled one.
 */
#include "services/config_tables.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/number_text.h"

namespace auraduel {
namespace {

using nlohmann::json;

const char* JsonTypeName(const json& v) {
    return v.type_name();
}

using engine::FormatNumber;

// Reads one field into the record; returns an error text, or nothing when the value fits its
// type and its bounds.
template <class R>
std::optional<std::string> ReadField(const json& object, const RecordField<R>& field, R& record) {
    // Fields are looked up by name, so their order inside the JSON object does not matter.
    auto it = object.find(std::string(field.name));
    if (it == object.end()) return "missing field \"" + std::string(field.name) + "\"";
    const json& v = *it;
    const std::string quoted = "field \"" + std::string(field.name) + "\"";
    auto wrongType = [&](const char* expected) {
        return std::optional<std::string>(quoted + " should be " + expected + ", is " +
                                          JsonTypeName(v));
    };
    // Both bounds are inclusive: with 0..4, the values 0 and 4 pass and 5 gives "outside 0..4".
    auto outside = [&](double value) -> std::optional<std::string> {
        if (value >= field.min && value <= field.max) return std::nullopt;
        return quoted + " is " + FormatNumber(value) + ", outside " + FormatNumber(field.min) +
               ".." + FormatNumber(field.max);
    };
    // The field holds one of several member pointer types. The visit picks the branch for the
    // actual type at compile time, so each branch assigns only to a member of its own type.
    return std::visit(
        [&](auto member) -> std::optional<std::string> {
            using M = std::remove_reference_t<decltype(record.*member)>;
            if constexpr (std::is_same_v<M, int>) {
                // A number written as 5.0 is a floating-point value in the JSON library and is
                // refused here, even though it is whole.
                if (!v.is_number_integer()) return wrongType("an integer");
                // Both signed and unsigned JSON integers must fit an int.
                if (v.is_number_unsigned()) {
                    // The parser stores non-negative literals as unsigned and negative ones as
                    // signed, so each is read in its own 64-bit type before narrowing. For example
                    // 3000000000 is above 2147483647 and is reported instead of wrapping to a
                    // negative int.
                    auto u = v.get<std::uint64_t>();
                    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                        return quoted + " is out of range";
                    }
                    record.*member = static_cast<int>(u);
                } else {
                    auto n = v.get<std::int64_t>();
                    if (n < std::numeric_limits<int>::min() ||
                        n > std::numeric_limits<int>::max()) {
                        return quoted + " is out of range";
                    }
                    record.*member = static_cast<int>(n);
                }
                // The member is already written when this check fails; that does no harm because
                // LoadConfigTable drops the whole record on an error.
                return outside(record.*member);
            } else if constexpr (std::is_same_v<M, float>) {
                // Integers are accepted too, so authors may write 5 for a float field.
                if (!v.is_number()) return wrongType("a number");
                const double d = v.get<double>();
                // Outside float range the conversion itself would be undefined.
                if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
                    return quoted + " is " + FormatNumber(d) + ", out of range";
                }
                // Bounds are tested on the double, before rounding to float. With a maximum of
                // 100000, the value 100000.001 is refused, although as a float it would round to
                // exactly 100000.
                if (auto e = outside(d)) return e;
                record.*member = static_cast<float>(d);
                return std::nullopt;
            } else if constexpr (std::is_same_v<M, bool>) {
                if (!v.is_boolean()) return wrongType("a boolean");
                record.*member = v.get<bool>();
                return std::nullopt;
            } else {
                // A record member of a type not handled above stops the build here instead of
                // being read wrongly.
                static_assert(std::is_same_v<M, std::string>);
                if (!v.is_string()) return wrongType("a string");
                record.*member = v.get<std::string>();
                return std::nullopt;
            }
        },
        field.member);
}

// Single exit for every rejected table: one log line, then null, so callers can return its result
// directly.
template <class Table>
std::shared_ptr<Table> Fail(std::string_view source, const std::string& why) {
    engine::Log::Error("[ConfigTable] " + std::string(source) + " is not a " +
                       std::string(Table::Record::kTypeName) + " table: " + why);
    return nullptr;
}

}  // namespace

// Linear scan; with duplicate ids the first record wins. The pointer refers into `records`, so it
// is valid only while this table lives and its vector is not changed.
const ConfigWarriorRecord* ConfigWarrior::GetWarriorById(int id) const {
    for (const ConfigWarriorRecord& record : records) {
        if (record.id == id) return &record;
    }
    return nullptr;
}

template <class Table>
std::shared_ptr<Table> LoadConfigTable(const json& value, std::string_view source) {
    using R = typename Table::Record;
    if (!value.is_object()) return Fail<Table>(source, "the file is not a JSON object");
    auto key = value.find("primaryKeyName");
    // The key name only has to be a string here; it is not compared with the record's field names.
    if (key == value.end() || !key->is_string()) {
        return Fail<Table>(source, "\"primaryKeyName\" is missing or not a string");
    }
    auto list = value.find("records");
    if (list == value.end() || !list->is_array()) {
        return Fail<Table>(source, "\"records\" is missing or not an array");
    }
    auto table = std::make_shared<Table>();
    table->primaryKeyName = key->template get<std::string>();
    // An empty array is accepted and gives a table without records.
    table->records.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& item = (*list)[i];
        if (!item.is_object()) {
            return Fail<Table>(source, "record " + std::to_string(i) + " is not an object");
        }
        // A fresh record for each element, so no value carries over from the one before.
        R record;
        bool idRead = false;
        for (const auto& field : R::Fields()) {
            if (auto error = ReadField(item, field, record)) {
                // Name the record by its id too, when it has been read: authors search by id.
                const std::string which = "record " + std::to_string(i) +
                                          (idRead ? " (id " + std::to_string(record.id) + ")" : "");
                return Fail<Table>(source, which + ": " + *error);
            }
            // Every record type lists "id" first, so faults in later fields can name it. Element 2
            // with id 7 and no name gives: record 2 (id 7): missing field "name".
            if (field.name == "id") idRead = true;
        }
        table->records.push_back(std::move(record));
    }
    return table;
}

template <class Table>
std::shared_ptr<Table> LoadConfigTableText(std::string_view text, std::string_view source) {
    // With exceptions off, a syntax error yields a discarded value, which must be tested before
    // anything else uses it.
    json value = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return Fail<Table>(source, "the text is not valid JSON");
    return LoadConfigTable<Table>(value, source);
}

// The loader templates are defined only in this file, so each table type needs its line below: it
// instantiates both loaders and defines the type's FromJson.
#define AURADUEL_CONFIG_TABLE(T)                                                            \
    template std::shared_ptr<T> LoadConfigTable<T>(const json&, std::string_view);          \
    template std::shared_ptr<T> LoadConfigTableText<T>(std::string_view, std::string_view); \
    std::shared_ptr<T> T::FromJson(const json& value, std::string_view path) {              \
        return LoadConfigTable<T>(value, path);                                             \
    }
AURADUEL_CONFIG_TABLE(ConfigWarrior)
AURADUEL_CONFIG_TABLE(ConfigWarriorPower)
AURADUEL_CONFIG_TABLE(ConfigGameMode)
AURADUEL_CONFIG_TABLE(ConfigChallenges)
AURADUEL_CONFIG_TABLE(ConfigBoss)
AURADUEL_CONFIG_TABLE(ConfigBattleMap)
#undef AURADUEL_CONFIG_TABLE

}  // namespace auraduel
