/*
 * Parses input script text, collecting errors instead of stopping at the first. Run cuts the text
 * into lines, ParseLine turns each into entries or a setting, and Finish settles the length once
 * all lines are known, so `end` and `loop` may stand anywhere. Names are copied into the script's
 * own tables, so the result does not refer to the text afterwards. LoadInputScriptFile adds file
 * reading and logging on top.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <charconv>

#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/input/input_layout.h"

namespace engine {
namespace {

bool IsSpace(char c) {
    // '\n' is absent because Run already splits on it; '\r' is here so that Windows line endings
    // parse the same.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || IsDigit(c);
}

bool IsName(std::string_view s) {
    if (s.empty() || !IsNameStart(s[0])) return false;
    return std::all_of(s.begin(), s.end(), IsNameChar);
}

// Scripts may hold any bytes; messages quote them printable and short so a log line stays one
// readable line.
std::string Quote(std::string_view token) {
    constexpr std::size_t kMax = 24;
    std::string out = "'";
    for (std::size_t i = 0; i < token.size() && i < kMax; ++i) {
        const unsigned char c = static_cast<unsigned char>(token[i]);
        out.push_back(c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?');
    }
    if (token.size() > kMax) out.append("...");
    out.push_back('\'');
    return out;
}

std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        // After trailing spaces i is at the end of the line, start equals it and no empty token is
        // added. Tokens are views, so the text must outlive them.
        std::size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// A frame number: digits only, below kMaxFrames. Returns -1 when it is not one.
std::int64_t ParseFrame(std::string_view s) {
    // Nine digits fit easily in 64 bits, so from_chars cannot overflow and its result needs no
    // check. 99999999 is the largest frame accepted; 100000000 passes the length test but not the
    // last one.
    if (s.empty() || s.size() > 9 || !std::all_of(s.begin(), s.end(), IsDigit)) return -1;
    std::int64_t value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value < InputScript::kMaxFrames ? value : -1;
}

bool ParseAxisValue(std::string_view s, float& value) {
    // from_chars takes a minus sign but no plus, so one '+' is removed first: '+0.5' works and
    // '++1' is refused.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty() || s[0] == '+') return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text has to be used up: 'X=1=2' leaves '1=2' here, which stops at the '=' and is
    // refused.
    if (ec != std::errc{} || end != s.data() + s.size()) return false;
    return value >= -1.0f && value <= 1.0f;  // also rejects NaN and infinities
}

// Entries store this index instead of a string. Buttons and axes use separate tables, so an index
// means something only together with the entry's isAxis.
std::int32_t Intern(std::vector<std::string>& names, std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<std::int32_t>(i);
    }
    names.emplace_back(name);
    return static_cast<std::int32_t>(names.size() - 1);
}

}  // namespace

std::string InputScriptError::ToString() const {
    if (line <= 0) return message;
    return "line " + std::to_string(line) + ": " + message;
}

std::string InputScriptParseResult::Summary() const {
    if (errors.empty()) return "no errors";
    std::string out = errors.front().ToString();
    // With 50 errors stored and 3 omitted this is 52, the first one being printed in full.
    const std::size_t more = errors.size() - 1 + static_cast<std::size_t>(omittedErrors);
    if (more > 0) out += " (and " + std::to_string(more) + " more)";
    return out;
}

// Holds the state of one parse. It serves for a single Run, which moves the result out, and the
// text and layout must outlive it. A null layout turns off the name check.
class InputScriptParser {
  public:
    InputScriptParser(std::string_view text, const InputLayout* layout)
        : text_(text), layout_(layout) {}

    InputScriptParseResult Run() {
        int lineNumber = 0;
        std::size_t pos = 0;
        // `<=` makes an empty text, or the end after a final newline, one last empty line that
        // adds nothing. Without a newline left, eol is the text size and pos goes one past it,
        // which ends the loop.
        while (pos <= text_.size()) {
            std::size_t eol = text_.find('\n', pos);
            if (eol == std::string_view::npos) eol = text_.size();
            ++lineNumber;
            ParseLine(text_.substr(pos, eol - pos), lineNumber);
            pos = eol + 1;
        }
        Finish();
        return std::move(result_);
    }

  private:
    void Error(int line, std::string message) {
        if (result_.errors.size() >= InputScriptParseResult::kMaxErrors) {
            ++result_.omittedErrors;
            return;
        }
        result_.errors.push_back({line, std::move(message)});
    }

    void ParseLine(std::string_view line, int number) {
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        const std::vector<std::string_view> tokens = Tokens(line);
        if (tokens.empty()) return;
        const std::string_view head = tokens[0];
        if (head == "end") return ParseEnd(tokens, number);
        if (head == "loop") return ParseLoop(tokens, number);
        if (head.empty() || !IsDigit(head[0])) {
            return Error(number, "expected a frame number, 'end' or 'loop', got " + Quote(head));
        }

        std::int64_t first = 0;
        std::int64_t last = 0;
        if (!ParseRange(head, number, first, last)) return;
        if (tokens.size() == 1) {
            return Error(number, "frames " + Quote(head) + " name no button or axis");
        }

        // Check the whole line before keeping any of it, so a bad line is dropped whole.
        struct Item {
            std::string_view name;
            bool isAxis;
            float value;
        };
        std::vector<Item> items;
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            const std::string_view token = tokens[i];
            const std::size_t eq = token.find('=');
            // Without '=', eq is npos and this takes the whole token. The '=' alone makes an item
            // an axis, so 'ATK=' is an axis with an empty value and is refused.
            const std::string_view name = token.substr(0, eq);
            if (!IsName(name)) {
                return Error(number, Quote(name) +
                                         " is not a button or axis name (letters, digits and _, "
                                         "not starting with a digit)");
            }
            Item item{name, eq != std::string_view::npos, 0.0f};
            if (item.isAxis && !ParseAxisValue(token.substr(eq + 1), item.value)) {
                return Error(number, "axis " + Quote(name) + " needs a value from -1 to 1, got " +
                                         Quote(token.substr(eq + 1)));
            }
            if (layout_ && !CheckName(item.name, item.isAxis, number)) return;
            items.push_back(item);
        }
        // Reached only when every item passed. Each name gets its own entry, all with the same
        // range and line number.
        for (const Item& item : items) {
            InputScript::Entry entry;
            entry.first = static_cast<std::int32_t>(first);
            entry.last = static_cast<std::int32_t>(last);
            entry.isAxis = item.isAxis;
            entry.name =
                Intern(item.isAxis ? script().axisNames_ : script().buttonNames_, item.name);
            entry.value = item.value;
            entry.line = number;
            script().entries_.push_back(entry);
        }
    }

    bool ParseRange(std::string_view head, int number, std::int64_t& first, std::int64_t& last) {
        const std::size_t dash = head.find('-');
        const std::string_view a = head.substr(0, dash);
        // A single frame is a range of one: '45' gives 45 to 45. Splitting at the first '-' leaves
        // '2-3' as the end of '1-2-3', which ParseFrame refuses, like the empty end of '5-'.
        const std::string_view b = dash == std::string_view::npos ? a : head.substr(dash + 1);
        first = ParseFrame(a);
        last = ParseFrame(b);
        if (first < 0 || last < 0) {
            Error(number, Quote(head) + " is not a frame or frame range (like 12 or 0-44, below " +
                              std::to_string(InputScript::kMaxFrames) + ")");
            return false;
        }
        if (last < first) {
            Error(number, "range " + Quote(head) + " ends before it starts");
            return false;
        }
        return true;
    }

    bool CheckName(std::string_view name, bool isAxis, int number) {
        // Both kinds are looked up so that the message can tell a mix-up from an unknown name. A
        // name registered as both passes in either form.
        const bool button = layout_->FindButton(name).IsValid();
        const bool axis = layout_->FindAxis(name).IsValid();
        if (isAxis && !axis) {
            Error(number, button ? Quote(name) + " is a button: write it without '='"
                                 : "unknown axis " + Quote(name));
            return false;
        }
        if (!isAxis && !button) {
            Error(number, axis ? Quote(name) + " is an axis: give it a value, like " +
                                     std::string(name) + "=1"
                               : "unknown button " + Quote(name));
            return false;
        }
        return true;
    }

    void ParseEnd(const std::vector<std::string_view>& tokens, int number) {
        if (tokens.size() != 2) return Error(number, "'end' takes one frame count, like 'end 120'");
        const std::int64_t n = ParseFrame(tokens[1]);
        if (n < 1) {
            return Error(number, "'end' needs a frame count from 1 to " +
                                     std::to_string(InputScript::kMaxFrames - 1) + ", got " +
                                     Quote(tokens[1]));
        }
        // Line numbers start at 1, so 0 means not seen yet. Only a valid `end` sets this: a
        // refused one does not block a later good one, and of two good ones the first counts.
        if (endLine_ != 0) {
            return Error(number,
                         "'end' given twice (first on line " + std::to_string(endLine_) + ")");
        }
        endLine_ = number;
        script().length_ = static_cast<std::int32_t>(n);
    }

    void ParseLoop(const std::vector<std::string_view>& tokens, int number) {
        if (tokens.size() != 1) return Error(number, "'loop' takes nothing after it");
        if (loopLine_ != 0) {
            return Error(number,
                         "'loop' given twice (first on line " + std::to_string(loopLine_) + ")");
        }
        loopLine_ = number;
        script().loops_ = true;
    }

    // Entries past `end` are dropped whole, not shortened: with 'end 120' the last frame is 119,
    // so '100-119' stays and '100-120' goes.
    void Finish() {
        InputScript& s = script();
        if (endLine_ != 0) {
            // An entry past `end` would never play: almost certainly a typo in one of the two.
            std::int32_t lastBadLine = 0;
            for (const InputScript::Entry& e : s.entries_) {
                // Entries from one line are neighbours, so remembering the last reported line is
                // enough to give one error per line.
                if (e.last >= s.length_ && e.line != lastBadLine) {
                    lastBadLine = e.line;
                    Error(e.line, "frames reach " + std::to_string(e.last) + ", past 'end " +
                                      std::to_string(s.length_) + "' on line " +
                                      std::to_string(endLine_));
                }
            }
            std::erase_if(s.entries_,
                          [&](const InputScript::Entry& e) { return e.last >= s.length_; });
        } else {
            s.length_ = 0;
            for (const InputScript::Entry& e : s.entries_) {
                // last is included in the range, hence the + 1: '0-44' alone gives a length of 45.
                s.length_ = std::max(s.length_, e.last + 1);
            }
        }
        // The length is 0 only with neither an `end` nor an entry, since `end` is at least 1.
        // Clearing the flag keeps the rule that a looping script has a frame to play.
        if (s.loops_ && s.length_ == 0) {
            Error(loopLine_, "'loop' needs a script that lasts at least one frame");
            s.loops_ = false;
        }
    }

    InputScript& script() { return result_.script; }

    std::string_view text_;
    const InputLayout* layout_;
    InputScriptParseResult result_;
    int endLine_ = 0;
    int loopLine_ = 0;
};

InputScriptParseResult ParseInputScript(std::string_view text, const InputLayout* layout) {
    return InputScriptParser(text, layout).Run();
}

InputScriptParseResult LoadInputScriptFile(const std::filesystem::path& path,
                                           const InputLayout* layout) {
    FileRead read = ReadFileBounded(path);
    if (!read.ok()) {
        InputScriptParseResult result;
        result.errors.push_back({0, "the file " + read.why});
        Log::Error("[Input] Script " + path.string() + ": the file " + read.why);
        return result;
    }
    InputScriptParseResult result = ParseInputScript(read.bytes, layout);
    if (!result.Ok()) {
        Log::Error("[Input] Script " + path.string() + ": " + result.Summary() +
                   "; the bad lines are skipped");
    }
    return result;
}

}  // namespace engine
