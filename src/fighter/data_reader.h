#pragma once
// Strict reader of authored JSON records (tuning assets, battle settings, stage data). It walks
// a document field by field, converts each value to the member's type and remembers the first
// fault with its place ("atkData[2].endTime: should be a number, is string"). After the first
// fault it stops reading, so callers simply read everything and check ok() at the end.
//
// Types: int needs a JSON integer in int range; float any number within float range; bool
// true/false; string a
// string; Vector3 [x, y] or [x, y, z]; Color as engine::ColorFromJson; enumerations with
// EnumNames either the enumerator's name or its integer value; std::vector<T> an array of T;
// records a JSON object read by an overload of ReadRecord(DataReader&, const json&, T&) found by
// argument-dependent lookup. Members that a record does not read are ignored, so authors may keep
// notes ("_note") next to the values.
//
// Numbers from data also take a Range: every authored number has one (seconds, KI, distances),
// so that a mistyped value is refused at load, with its place, instead of running a broken
// battle ("atkData[2].endTime: is 1e+300, outside 0..60").
//
// Include only from .cpp files: it brings the whole JSON library with it.
#include <cmath>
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
#include "engine/core/number_text.h"

namespace auraduel {

// Inclusive bounds of a number read from data.
struct Range {
    double min;
    double max;
    bool Contains(double v) const { return v >= min && v <= max; }
    // "0..60"
    std::string ToString() const;
};

using engine::FormatNumber;

inline std::string Range::ToString() const {
    return FormatNumber(min) + ".." + FormatNumber(max);
}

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
        Member(object, name, out, nullptr);
    }

    // A required number (int, float, or each component of a Vector3) within `range`.
    template <class T>
    void Field(const json& object, std::string_view name, T& out, Range range) {
        static_assert(std::is_arithmetic_v<T> || std::is_same_v<T, engine::Vector3>,
                      "only numbers have ranges");
        Member(object, name, out, &range);
    }

    // A member that may be left out; `out` then keeps its default.
    template <class T>
    void OptionalField(const json& object, std::string_view name, T& out) {
        if (!ok() || !object.contains(std::string(name))) return;
        Field(object, name, out);
    }
    template <class T>
    void OptionalField(const json& object, std::string_view name, T& out, Range range) {
        if (!ok() || !object.contains(std::string(name))) return;
        Field(object, name, out, range);
    }

    // Fails at the current place unless `value` lies in `range`.
    void CheckRange(double value, Range range) {
        if (!range.Contains(value)) {
            Fail("is " + FormatNumber(value) + ", outside " + range.ToString());
        }
    }
    void CheckRange(const engine::Vector3& v, Range range) {
        for (float c : {v.x, v.y, v.z}) {
            if (!range.Contains(c)) {
                Fail("has a component " + FormatNumber(c) + ", outside " + range.ToString());
                return;
            }
        }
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
            const double d = v.get<double>();
            if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
                return Fail("is " + FormatNumber(d) + ", too large for a number of the game");
            }
            out = static_cast<float>(d);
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
                const double d = v[i].get<double>();
                if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
                    return Fail("has a component " + FormatNumber(d) +
                                ", too large for a number of the game");
                }
                c[i] = static_cast<float>(d);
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
    void Member(const json& object, std::string_view name, T& out, const Range* range) {
        if (!ok()) return;
        const size_t mark = Enter(name);
        auto it = object.find(std::string(name));
        if (it == object.end()) {
            path_.resize(mark);
            // Appended, not concatenated: GCC 12 at -O2 reports a false overlap for the sum.
            std::string message = "missing field \"";
            message.append(name).append("\"");
            Fail(message);
            return;
        }
        Value(*it, out);
        if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, engine::Vector3>) {
            if (range && ok()) CheckRange(out, *range);
        }
        path_.resize(mark);
    }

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
