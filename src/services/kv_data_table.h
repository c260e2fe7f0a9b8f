#pragma once
// A game table: records in their authored order plus the name of the field that keys them.
//
// Each record type describes its fields once, as (name, member pointer) pairs returned by a static
// `Fields()` (declaration order, snake_case names as authored). That one description serves both
// the JSON loader (config_tables.h) and the key lookup here, so a field can never be loadable under
// one name and keyed under another.
#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/log.h"

namespace auraduel {

// The value kinds a table field can hold.
template <class R>
using RecordMember = std::variant<int R::*, float R::*, bool R::*, std::string R::*>;

template <class R>
struct RecordField {
    std::string_view name;
    RecordMember<R> member;
    // Inclusive bounds of a number field (docs/tables.md). The loader refuses a table with a
    // value outside them; without bounds, a number only has to fit its type.
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
};

template <class R>
const RecordField<R>* FindRecordField(std::string_view name) {
    for (const auto& field : R::Fields()) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

// Resolved accessor of a table's key field. Only int fields can be keys: every id in the game is an
// int, and the lookup compares the field with an int key.
template <class R>
struct KeyFieldInfo {
    std::string resolvedFor;   // the primaryKeyName this was resolved from
    int R::*member = nullptr;  // none when the name did not resolve to an int field
};

template <class T>
class KvDataTable {
  public:
    using Record = T;

    // Records in their stored order; screens show them in this order.
    std::vector<T> records;
    // Name of the record field used as key; stored with the table.
    std::string primaryKeyName;
    // Cache of the key field's accessor, resolved from primaryKeyName on the first lookup. Not
    // stored; re-resolved if primaryKeyName is changed afterwards.
    mutable std::optional<KeyFieldInfo<T>> primaryKeyInfo;

    // First record, in list order, whose key field equals `key`; none when no record matches or
    // the key field cannot be resolved. A scan, not an index: tables are small and duplicate keys
    // must resolve to the first record.
    const T* GetRecord(int key) const {
        int T::*member = ResolveKey();
        if (member == nullptr) return nullptr;
        for (const T& record : records) {
            if (record.*member == key) return &record;
        }
        return nullptr;
    }

  private:
    int T::*ResolveKey() const {
        if (primaryKeyInfo && primaryKeyInfo->resolvedFor == primaryKeyName) {
            return primaryKeyInfo->member;
        }
        KeyFieldInfo<T> info;
        info.resolvedFor = primaryKeyName;
        // Built only for a fault, and appended rather than concatenated: GCC 12 at -O2 reports a
        // false overlap for the sum of literals and strings.
        const auto fault = [&](const char* what) {
            std::string message = "[KvDataTable] ";
            message.append(T::kTypeName).append(": key field \"").append(primaryKeyName);
            engine::Log::Error(message.append(what));
        };
        if (const RecordField<T>* field = FindRecordField<T>(primaryKeyName)) {
            if (auto* asInt = std::get_if<int T::*>(&field->member)) {
                info.member = *asInt;
            } else {
                fault("\" is not an integer field; lookups find nothing");
            }
        } else {
            fault("\" names no field; lookups find nothing");
        }
        primaryKeyInfo = std::move(info);
        return primaryKeyInfo->member;
    }
};

}  // namespace auraduel
