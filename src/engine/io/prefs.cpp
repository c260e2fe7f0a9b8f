/*
 * Keeps integers and strings in a map in memory and mirrors them to one JSON file. Open() loads
 * the file through Parse(), the setters and deletions mark the store dirty only on a real change,
 * and Save() writes the whole map through Serialize() while that mark is set. What Open() finds
 * decides what Save() may do: an unreadable file blocks writing while the store stays open, and a
 * damaged one must be copied aside first. The members are shared without a lock.
 */
#include "engine/io/prefs.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/file_util.h"

namespace engine {
namespace {
// The unsigned case comes first because a value above the long long range would wrap in the signed
// read below. For example, 2147483648 is refused and -2147483648 accepted; 3.0, true and null are
// no integers and give false.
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
    // With exceptions off, a syntax error, or an empty file, comes back as a discarded value
    // instead of a throw.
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
            // FitsInt has already checked the range, so the cast cannot lose anything.
            parsed.values.emplace(key, static_cast<int>(value.get<long long>()));
        } else {
            // One bad entry doesn't cost the others: {"a": 1, "b": 2.5} keeps a and reports 1
            // skipped value.
            ++skipped;
        }
    }
    if (skipped > 0) {
        parsed.problem = std::to_string(skipped) + " value(s) neither an integer nor a string";
    }
    return parsed;
}

std::string Prefs::Serialize(const Values& values) {
    // Starts as an object explicitly, since a default json value is null: an empty store would
    // then be written as "null", which Parse() refuses.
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
    const std::string_view ownFiles[] = {kFileName};
    if (const size_t removed = RemoveStaleTemporaries(folder, ownFiles); removed > 0) {
        Log::Info("[Prefs] removed " + std::to_string(removed) +
                  " temporary file(s) left by an interrupted save in " + folder.string());
    }
    FileRead read = ReadFileBounded(file);
    // A missing file leaves the store clean, so Save() creates nothing until a value is set.
    if (read.status == FileRead::Status::Missing) return;
    if (!read.ok()) {
        // Without this flag the first change would let Save() replace the unread contents with a
        // nearly empty store.
        unreadable_ = true;
        readProblem_ = file.string() + " " + read.why;
        ReportSaveProblem("[Prefs] " + file.string() + " " + read.why +
                              "; progress cannot be saved in this session and the file is left "
                              "as it is",
                          "Your progress cannot be saved: the file " + file.string() + " " +
                              read.why + ". You can play on, but nothing you do now is kept.");
        return;
    }
    std::string& text = read.bytes;
    Parsed parsed = Parse(text);
    values_ = std::move(parsed.values);
    if (parsed.problem.empty()) return;
    // The text may be moved only now: Parse() worked on a view of it, and the parsed values own
    // their strings. Storing it before the copy is tried lets KeepDamagedCopy() try again if the
    // copy fails.
    damagedText_ = std::move(text);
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

// Doesn't save: changes not yet written are dropped. writeCount_ stays, as it counts over the life
// of the store.
void Prefs::Close() {
    folder_.clear();
    values_.clear();
    dirty_ = false;
    damagedText_.reset();
    unreadable_ = false;
    readProblem_.clear();
    saveProblem_.clear();
    saveProblemNoticed_ = false;
}

void Prefs::ReportSaveProblem(const std::string& logLine, std::string playerText) {
    // The player's text identifies the problem. If the reason inside it changes, say from a full
    // disk to a denied permission, it counts as new and is logged and shown again.
    if (saveProblem_ == playerText) return;
    Log::Error(logLine);
    saveProblem_ = std::move(playerText);
    saveProblemNoticed_ = false;
}

std::string Prefs::TakeSaveProblemNotice() {
    if (saveProblem_.empty() || saveProblemNoticed_) return {};
    // Only the notice is used up; SaveProblem() goes on returning the text.
    saveProblemNoticed_ = true;
    return saveProblem_;
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* number = std::get_if<int>(&it->second);
    // A key holding the other type counts as absent: the string "5" is not converted and gives the
    // default.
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
        // The lookup works on the view; a std::string key is built only for a new entry.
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
    // The bytes are kept on failure, so the next Save() with changes tries the copy again.
    if (!copy) return false;
    Log::Info("[Prefs] damaged preferences file copied aside as " + copy->filename().string());
    damagedText_.reset();
    return true;
}

bool Prefs::Save() {
    if (!IsOpen()) return false;
    if (!dirty_) return true;
    // The problem was reported when the file could not be read; it stays as it is.
    if (unreadable_) return false;
    const std::filesystem::path file = folder_ / kFileName;
    // Must come before the write, which replaces the damaged file and with it the only full record
    // of its contents.
    if (!KeepDamagedCopy()) {
        ReportSaveProblem("[Prefs] not saving: the damaged " + file.string() +
                              " could not be copied aside; it is left as it is until it can be",
                          "Your progress cannot be saved: the damaged file " + file.string() +
                              " could not be copied aside. You can play on, but nothing you do "
                              "now is kept until it can.");
        return false;
    }
    std::error_code error;
    // The error is not checked here: if the folder can't be made, the write below fails and is
    // reported.
    std::filesystem::create_directories(folder_, error);
    if (!WriteFileAtomic(file, Serialize(values_))) {
        // Read at once, because a later library call may change errno.
        const std::string why = std::strerror(errno);
        ReportSaveProblem("[Prefs] could not write " + file.string() + " (" + why +
                              "); progress cannot be saved until a write succeeds",
                          "Your progress cannot be saved: the file " + file.string() +
                              " cannot be written (" + why +
                              "). You can play on, but nothing you do now is kept until it can.");
        return false;
    }
    if (!saveProblem_.empty()) {
        Log::Info("[Prefs] " + file.string() + " written again; progress is saved");
        // Clearing the text as well as the flag makes a later failure count as new, even with the
        // same wording.
        saveProblem_.clear();
        saveProblemNoticed_ = false;
    }
    // Reached only after a successful write, so each failed attempt above leaves the changes
    // marked for the next one.
    dirty_ = false;
    ++writeCount_;
    return true;
}

}  // namespace engine
