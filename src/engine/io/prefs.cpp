#include "engine/io/prefs.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/file_util.h"

namespace engine {
namespace {
bool FitsInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        return value.get<unsigned long long>() <=
               static_cast<unsigned long long>(std::numeric_limits<int>::max());
    }
    if (!value.is_number_integer()) return false;
    const long long number = value.get<long long>();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}
}  // namespace

Prefs& Prefs::Instance() {
    static Prefs instance;
    return instance;
}

Prefs::Parsed Prefs::Parse(std::string_view text) {
    Parsed parsed;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        parsed.problem = "not JSON";
        return parsed;
    }
    if (!doc.is_object()) {
        parsed.problem = "not a JSON object";
        return parsed;
    }
    size_t skipped = 0;
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            parsed.values.emplace(key, value.get<std::string>());
        } else if (FitsInt(value)) {
            parsed.values.emplace(key, static_cast<int>(value.get<long long>()));
        } else {
            ++skipped;
        }
    }
    if (skipped > 0) {
        parsed.problem = std::to_string(skipped) + " value(s) neither an integer nor a string";
    }
    return parsed;
}

std::string Prefs::Serialize(const Values& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const int* number = std::get_if<int>(&value)) {
            doc[key] = *number;
        } else {
            doc[key] = std::get<std::string>(value);
        }
    }
    // Values are meant to be UTF-8 text; a stray invalid byte is written as U+FFFD rather than
    // losing the whole file.
    return doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void Prefs::Open(const std::filesystem::path& folder) {
    Close();
    folder_ = folder;
    const std::filesystem::path file = folder / kFileName;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return;
    std::optional<std::string> text = ReadWholeFile(file);
    if (!text) {
        Log::Error("[Prefs] cannot read " + file.string() + "; starting with empty preferences");
        damagedText_.reset();
        return;
    }
    Parsed parsed = Parse(*text);
    values_ = std::move(parsed.values);
    if (parsed.problem.empty()) return;
    damagedText_ = std::move(*text);
    std::string what = parsed.problem + (values_.empty() ? "; starting with empty preferences"
                                                         : "; keeping the readable values");
    if (auto copy = WriteAside(folder_, kFileName, "", *damagedText_)) {
        damagedText_.reset();
        Log::Error("[Prefs] " + file.string() + " is damaged (" + what + "); copy kept as " +
                   copy->filename().string());
    } else {
        Log::Error("[Prefs] " + file.string() + " is damaged (" + what +
                   "); it could not be copied aside and is left as it is until it can");
    }
}

void Prefs::Close() {
    folder_.clear();
    values_.clear();
    dirty_ = false;
    damagedText_.reset();
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* number = std::get_if<int>(&it->second);
    return number ? *number : defaultValue;
}

std::string Prefs::GetString(std::string_view key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* text = std::get_if<std::string>(&it->second);
    return text ? *text : defaultValue;
}

void Prefs::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        return;
    }
    dirty_ = true;
}

void Prefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void Prefs::SetString(std::string_view key, std::string value) {
    Set(key, std::move(value));
}

bool Prefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Prefs::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool Prefs::KeepDamagedCopy() {
    if (!damagedText_) return true;
    auto copy = WriteAside(folder_, kFileName, "", *damagedText_);
    if (!copy) return false;
    Log::Info("[Prefs] damaged preferences file copied aside as " + copy->filename().string());
    damagedText_.reset();
    return true;
}

bool Prefs::Save() {
    if (!IsOpen()) return false;
    if (!dirty_) return true;
    if (!KeepDamagedCopy()) {
        Log::Error("[Prefs] not saving: the damaged preferences file could not be copied aside");
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (!WriteFileAtomic(folder_ / kFileName, Serialize(values_))) {
        Log::Error("[Prefs] could not write " + (folder_ / kFileName).string());
        return false;
    }
    dirty_ = false;
    ++writeCount_;
    return true;
}

}  // namespace engine
