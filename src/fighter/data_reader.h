#pragma once
// Strict reader of authored JSON records (tuning assets, battle settings, stage data). It walks
// a document field by field, converts each value to the member's type and remembers the first
// fault with its place ("atkData[2].endTime: should be a number, is string"). After the first
// fault it stops reading, so callers simply read everything and check ok() at the end.
//
// Types: int needs a JSON integer in int range; float any number; bool true/false; string a
// string; Vector3 [x, y] or [x, y, z]; Color as engine::ColorFromJson; enumerations with
// EnumNames either the enumerator's name or its integer value; std::vector<T> an array of T;
// records a JSON object read by an overload of ReadRecord(DataReader&, const json&, T&) found by
// argument-dependent lookup. Members that a record does not read are ignored, so authors may keep
// notes ("_note") next to the values.
//
// Include only from .cpp files: it brings the whole JSON library with it.
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/enum_names.h"
#include "engine/core/color.h"
#include "engine/core/math.h"

namespace auraduel {

class DataReader {
  public:
    using json = nlohmann::json;

    bool ok() const { return !failed_; }
    // "place: message", or the message alone for a fault of the whole document.
    std::string error() const { return place_.empty() ? message_ : place_ + ": " + message_; }
    // The first fault's place ("atkData[2].endTime") and its message, apart.
    const std::string& errorPlace() const { return place_; }
    const std::string& errorMessage() const { return message_; }

    // Records a fault at the current place (only the first one counts).
    void Fail(std::string_view message) {
        if (failed_) return;
        failed_ = true;
        place_ = path_;
        message_ = std::string(message);
    }

    // A required member of `object`.
    template <class T>
    void Field(const json& object, std::string_view name, T& out) {
        if (!ok()) return;
        const size_t mark = Enter(name);
        auto it = object.find(std::string(name));
        if (it == object.end()) {
            path_.resize(mark);
            Fail("missing field \"" + std::string(name) + "\"");
            return;
        }
        Value(*it, out);
        path_.resize(mark);
    }

    // A member that may be left out; `out` then keeps its default.
    template <class T>
    void OptionalField(const json& object, std::string_view name, T& out) {
        if (!ok() || !object.contains(std::string(name))) return;
        Field(object, name, out);
    }

    // The whole document (or an element) as one value of T.
    template <class T>
    void Value(const json& v, T& out) {
        if (!ok()) return;
        if constexpr (std::is_same_v<T, bool>) {
            if (!v.is_boolean()) return WrongType("a boolean", v);
            out = v.get<bool>();
        } else if constexpr (std::is_same_v<T, int>) {
            if (!v.is_number_integer()) return WrongType("an integer", v);
            if (v.is_number_unsigned()) {
                const auto u = v.get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                    return Fail("integer out of range");
                }
                out = static_cast<int>(u);
            } else {
                const auto s = v.get<std::int64_t>();
                if (s < std::numeric_limits<int>::min() || s > std::numeric_limits<int>::max()) {
                    return Fail("integer out of range");
                }
                out = static_cast<int>(s);
            }
        } else if constexpr (std::is_same_v<T, float>) {
            if (!v.is_number()) return WrongType("a number", v);
            out = v.get<float>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!v.is_string()) return WrongType("a string", v);
            out = v.get<std::string>();
        } else if constexpr (std::is_same_v<T, engine::Vector3>) {
            if (!v.is_array() || v.size() < 2 || v.size() > 3) {
                return Fail(std::string("should be [x, y] or [x, y, z], is ") + Describe(v));
            }
            float c[3] = {0, 0, 0};
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number()) return Fail("vector components must be numbers");
                c[i] = v[i].get<float>();
            }
            out = engine::Vector3{c[0], c[1], c[2]};
        } else if constexpr (std::is_same_v<T, engine::Color>) {
            std::string why;
            if (auto c = engine::ColorFromJson(v, &why)) {
                out = *c;
            } else {
                Fail(why);
            }
        } else if constexpr (std::is_enum_v<T>) {
            static_assert(NamedEnum<T>, "the enumeration needs an EnumNames specialisation");
            if (v.is_string()) {
                const auto& text = v.get_ref<const std::string&>();
                if (auto e = EnumFromString<T>(text)) {
                    out = *e;
                } else {
                    Fail("\"" + text + "\" is not a " + std::string(EnumNames<T>::type));
                }
            } else if (v.is_number_integer()) {
                const long long n = v.get<long long>();
                if (auto e = EnumFromInt<T>(n)) {
                    out = *e;
                } else {
                    Fail(std::to_string(n) + " is not a " + std::string(EnumNames<T>::type));
                }
            } else {
                WrongType("a name or number", v);
            }
        } else if constexpr (IsVector<T>::value) {
            if (!v.is_array()) return WrongType("an array", v);
            out.clear();
            out.resize(v.size());
            for (size_t i = 0; i < v.size() && ok(); ++i) {
                const size_t mark = path_.size();
                path_ += '[';
                path_ += std::to_string(i);
                path_ += ']';
                Value(v[i], out[i]);
                path_.resize(mark);
            }
        } else {
            if (!v.is_object()) return WrongType("an object", v);
            ReadRecord(*this, v, out);
        }
    }

  private:
    template <class T>
    struct IsVector : std::false_type {};
    template <class U, class A>
    struct IsVector<std::vector<U, A>> : std::true_type {};

    size_t Enter(std::string_view name) {
        const size_t mark = path_.size();
        if (!path_.empty()) path_ += '.';
        path_ += name;
        return mark;
    }

    static std::string Describe(const json& v) {
        return v.is_number_integer() ? "integer" : v.type_name();
    }

    void WrongType(const char* expected, const json& v) {
        Fail(std::string("should be ") + expected + ", is " + Describe(v));
    }

    std::string path_;
    bool failed_ = false;
    std::string place_;
    std::string message_;
};

}  // namespace auraduel
