/*
 * Reads typed values out of one JSON object and records each key asked for, so that CheckUnknown,
 * called after the last read, can find the leftovers. A getter returns true only if it wrote its
 * output; false means the key is absent or its value was refused, and ok() tells the two apart.
 * The error string belongs to the caller and can be shared by several readers. Once it holds a
 * message, lookups return null and later failures are ignored.
 */
#pragma once
// Strict reading of the audio records' JSON objects: every key must be known, every value in
// range, and the first problem is kept as one readable message. Used by the synth and score
// parsers only.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::audio_detail {

// Keeps references to the JSON object and the error string, so both must outlive the reader.
class Fields {
  public:
    // The error string should be empty on entry: a message already in it makes the reader start
    // out failed.
    Fields(const nlohmann::json& object, std::string context, std::string& error)
        : object_(object), context_(std::move(context)), error_(error) {
        if (!object.is_object()) Fail("", "must be a JSON object");
    }

    bool ok() const { return error_.empty(); }
    const std::string& context() const { return context_; }

    // Keys this object may carry besides the ones read through it (read by someone else).
    void Allow(std::string_view key) { known_.emplace_back(key); }

    const nlohmann::json* Get(std::string_view key) {
        // Recorded before the lookup, so an optional key counts as known whether or not it is
        // present.
        known_.emplace_back(key);
        if (!ok() || !object_.is_object()) return nullptr;
        auto it = object_.find(std::string(key));
        return it == object_.end() ? nullptr : &*it;
    }

    // Both bounds are inclusive. On failure `out` is untouched, so a default the caller put there
    // stays.
    bool Number(std::string_view key, float& out, double lo, double hi) {
        const nlohmann::json* j = Get(key);
        if (!j) return false;
        // The type test comes first because get<double>() throws on a string or an object.
        if (!j->is_number() || j->get<double>() < lo || j->get<double>() > hi) {
            Fail(key, "must be a number in [" + Format(lo) + ", " + Format(hi) + "]");
            return false;
        }
        out = static_cast<float>(j->get<double>());
        return true;
    }

    bool Integer(std::string_view key, int64_t& out, int64_t lo, int64_t hi) {
        const nlohmann::json* j = Get(key);
        if (!j) return false;
        // A value written as 3.0 is stored as floating point and is refused here, though it is
        // whole.
        if (!j->is_number_integer() || j->get<int64_t>() < lo || j->get<int64_t>() > hi) {
            Fail(key, "must be a whole number in [" + std::to_string(lo) + ", " +
                          std::to_string(hi) + "]");
            return false;
        }
        out = j->get<int64_t>();
        return true;
    }

    bool Bool(std::string_view key, bool& out) {
        const nlohmann::json* j = Get(key);
        if (!j) return false;
        if (!j->is_boolean()) {
            Fail(key, "must be true or false");
            return false;
        }
        out = j->get<bool>();
        return true;
    }

    bool String(std::string_view key, std::string& out) {
        const nlohmann::json* j = Get(key);
        if (!j) return false;
        if (!j->is_string()) {
            Fail(key, "must be a string");
            return false;
        }
        out = j->get<std::string>();
        return true;
    }

    // One of `names`; its index goes to `out`.
    bool Choice(std::string_view key, int& out, const std::vector<std::string_view>& names) {
        std::string s;
        if (!String(key, s)) return false;
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == s) {
                out = static_cast<int>(i);
                return true;
            }
        }
        std::string list;
        for (size_t i = 0; i < names.size(); ++i) list += (i ? ", " : "") + std::string(names[i]);
        Fail(key, "must be one of " + list + " (found '" + s + "')");
        return false;
    }

    // Reports keys nobody read or allowed (typos); '$' keys are authors' notes.
    void CheckUnknown() {
        if (!ok() || !object_.is_object()) return;
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            const std::string& k = it.key();
            if (!k.empty() && k[0] == '$') continue;
            if (std::find(known_.begin(), known_.end(), k) == known_.end()) {
                Fail(k, "is not a known key");
                return;
            }
        }
    }

    // With context "tracks[0]" and key "name" the text reads "tracks[0]: 'name' is missing"; with
    // an empty context it starts at the quoted key.
    void Fail(std::string_view key, std::string_view message) {
        if (!ok()) return;
        error_ = context_;
        if (!key.empty()) {
            error_ += context_.empty() ? "'" : ": '";
            error_ += key;
            error_ += '\'';
        }
        error_ += ' ';
        error_ += message;
    }

  private:
    // to_string gives six decimals: 0.5 becomes "0.500000" and is cut to "0.5". For 20 the zeros
    // stop at the point, which is then dropped, leaving "20" and not "2".
    static std::string Format(double v) {
        std::string s = std::to_string(v);
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    const nlohmann::json& object_;
    std::string context_;
    std::string& error_;
    std::vector<std::string> known_;
};

}  // namespace engine::audio_detail
