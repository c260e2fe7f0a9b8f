#pragma once
// Stored preferences: integers and strings by key, kept in memory and written to
// "<folder>/prefs.json" only on Save(). The file is one JSON object mapping each key to its value
// (integers as JSON numbers, strings as JSON strings).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Prefs {
  public:
    using Value = std::variant<int, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    static constexpr const char* kFileName = "prefs.json";

    // The preferences the game reads and writes; the app opens it on its data folder at start.
    // Until then it lives in memory only and Save() has nowhere to write.
    static Prefs& Instance();

    // Result of reading the text of a prefs file: what could be read, and a description of what
    // could not (empty when the text was sound).
    struct Parsed {
        Values values;
        std::string problem;
    };
    static Parsed Parse(std::string_view text);
    static std::string Serialize(const Values& values);

    Prefs() = default;

    // Forgets the current values and loads "<folder>/prefs.json" (a missing file is an empty
    // store). Temporaries that a killed write left in the folder are removed first. A damaged
    // file is copied aside as "prefs.json.damaged-<n>" (one copy per distinct content), reported
    // in one log line, and whatever could be read is kept. A file that is there but cannot be
    // read (permissions, an I/O error, a folder in its place, far too large) is not empty: the
    // store starts empty in memory, the file is never replaced in this run, and one log line
    // says that progress cannot be saved (SaveProblem). Later saves go to this folder.
    void Open(const std::filesystem::path& folder);
    // Back to an empty, in-memory store with no folder.
    void Close();

    const std::filesystem::path& Folder() const { return folder_; }
    bool IsOpen() const { return !folder_.empty(); }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, const std::string& defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file when something changed since the last write. False when the store has no
    // folder, its file could not be read at Open, or the write failed (the values stay in memory
    // and a later Save() tries again). A failure is logged once, not on every try.
    bool Save();

    // Why progress cannot be saved right now, in words for the player; empty while it can. Set
    // when the file could not be read at Open (for the whole run) or a write failed (until a
    // write succeeds).
    const std::string& SaveProblem() const { return saveProblem_; }
    // SaveProblem the first time it is asked for after the problem arose, empty afterwards: the
    // game shows it in its message dialog once.
    std::string TakeSaveProblemNotice();
    // Why the file could not be read at Open ("<file> cannot be read: Permission denied"); empty
    // when it was read or was not there.
    const std::string& ReadProblem() const { return readProblem_; }
    // How many times Save() has written the file since the store was created (diagnostics).
    size_t WriteCount() const { return writeCount_; }

  private:
    void Set(std::string_view key, Value value);
    bool KeepDamagedCopy();
    // Records a problem that stops saving: one log line and the player's notice, once per
    // problem (the same text again stays quiet).
    void ReportSaveProblem(const std::string& logLine, std::string playerText);

    std::filesystem::path folder_;
    Values values_;
    bool dirty_ = false;
    size_t writeCount_ = 0;
    // The bytes of a damaged prefs.json that could not be copied aside yet: the file is not
    // replaced until its copy exists.
    std::optional<std::string> damagedText_;
    // The file exists but could not be read: it is never replaced in this run.
    bool unreadable_ = false;
    std::string readProblem_;
    std::string saveProblem_;
    bool saveProblemNoticed_ = false;
};

}  // namespace engine
