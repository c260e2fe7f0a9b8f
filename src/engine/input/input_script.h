#pragma once
// Input scripts: a small text format naming which buttons are held and where the axes stand over
// ranges of frames, for tests, demos and repeatable headless runs. The format is described, with
// examples, in docs/input.md. In short:
//
//     # comment                 (also after anything on a line)
//     end 120                   the script lasts frames 0..119 (optional)
//     loop                      start over after the last frame (optional)
//     0-44  Horizontal=1        axis value over frames 0..44, both ends included
//     45    ATK                 button held on frame 45 only
//     46-90 BLOCK Vertical=-0.5 any number of buttons and axes per line
//
// The parser accepts any text: a bad line is skipped and reported with its line number, and the
// rest of the script still loads.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputLayout;

struct InputScriptError {
    int line = 0;  // 1-based; 0 for a problem with the whole file
    std::string message;
    // "line 3: ..." (or just the message for line 0).
    std::string ToString() const;
};

class InputScript {
  public:
    // Frame numbers (and the value of `end`) stay below this, so frame arithmetic never
    // overflows: about 26 days of play at 45 frames per second.
    static constexpr std::int64_t kMaxFrames = 100'000'000;

    struct Entry {
        std::int32_t first = 0;  // frames first..last, both included
        std::int32_t last = 0;
        bool isAxis = false;
        std::int32_t name = 0;  // index into ButtonNames() or AxisNames()
        float value = 0.0f;     // axes only
        std::int32_t line = 0;
    };

    // Number of frames the script plays: `end N`, or else one past the last frame any line
    // names. 0 for a script with no entries.
    std::int32_t Length() const { return length_; }
    bool Loops() const { return loops_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    const std::vector<std::string>& ButtonNames() const { return buttonNames_; }
    const std::vector<std::string>& AxisNames() const { return axisNames_; }

  private:
    friend class InputScriptParser;
    std::int32_t length_ = 0;
    bool loops_ = false;
    std::vector<Entry> entries_;  // in line order
    std::vector<std::string> buttonNames_;
    std::vector<std::string> axisNames_;
};

struct InputScriptParseResult {
    InputScript script;  // every line that parsed, even when others did not
    std::vector<InputScriptError> errors;
    // Errors past the first kMaxErrors are only counted here.
    int omittedErrors = 0;
    bool Ok() const { return errors.empty(); }
    // One line for the log: the first error, and how many more there were.
    std::string Summary() const;

    static constexpr std::size_t kMaxErrors = 50;
};

// With a layout, names are checked against it too: an unregistered name, or a button written as
// an axis (or the reverse), is an error on its line.
InputScriptParseResult ParseInputScript(std::string_view text, const InputLayout* layout = nullptr);

// Reads and parses a file. Any problem (unreadable file, bad lines) is logged as one line naming
// the file; the result holds what could be loaded.
InputScriptParseResult LoadInputScriptFile(const std::filesystem::path& path,
                                           const InputLayout* layout = nullptr);

}  // namespace engine
