// Fuzz target for the input script format: any text, parsed with and without the game's layout
// (the first byte picks: even without, odd with), then played through the input service. Beyond
// "no crash, no sanitizer report" it checks what the format promises: every entry lies inside
// the script's length, which is at most kMaxFrames; axis values lie in -1..1; errors are
// bounded; a loop has frames; parsing is deterministic; and playing never reads an axis outside
// -1..1 and ends a script that does not loop.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/game_controls.h"
#include "engine/core/log.h"
#include "engine/input/input_layout.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input_source.h"

namespace {

using engine::InputScript;
using engine::InputScriptParseResult;

void Check(bool condition) {
    if (!condition) std::abort();
}

const engine::InputLayout& GameLayout() {
    static const engine::InputLayout layout = [] {
        engine::InputLayout l;
        for (std::string_view a : auraduel::kDefaultTouchAxes) l.AddAxis(a);
        for (std::string_view b : auraduel::kDefaultTouchButtons) l.AddButton(b);
        return l;
    }();
    return layout;
}

void CheckScript(const InputScriptParseResult& parsed) {
    const InputScript& s = parsed.script;
    Check(s.Length() >= 0 && s.Length() <= InputScript::kMaxFrames);
    Check(!s.Loops() || s.Length() > 0);
    for (const InputScript::Entry& e : s.Entries()) {
        Check(0 <= e.first && e.first <= e.last && e.last < s.Length());
        Check(e.line >= 1);
        if (e.isAxis) {
            Check(e.name >= 0 && static_cast<size_t>(e.name) < s.AxisNames().size());
            Check(e.value >= -1.0f && e.value <= 1.0f);
        } else {
            Check(e.name >= 0 && static_cast<size_t>(e.name) < s.ButtonNames().size());
        }
    }
    Check(parsed.errors.size() <= InputScriptParseResult::kMaxErrors);
    Check(parsed.omittedErrors >= 0);
    Check(parsed.omittedErrors == 0 || parsed.errors.size() == InputScriptParseResult::kMaxErrors);
    if (parsed.Ok()) Check(parsed.Summary() == "no errors");
    for (const auto& error : parsed.errors) Check(error.line >= 0 && !error.message.empty());
}

bool SameScript(const InputScriptParseResult& a, const InputScriptParseResult& b) {
    if (a.script.Length() != b.script.Length() || a.script.Loops() != b.script.Loops() ||
        a.script.Entries().size() != b.script.Entries().size() ||
        a.errors.size() != b.errors.size() || a.Summary() != b.Summary())
        return false;
    for (size_t i = 0; i < a.script.Entries().size(); ++i) {
        const auto& x = a.script.Entries()[i];
        const auto& y = b.script.Entries()[i];
        if (x.first != y.first || x.last != y.last || x.isAxis != y.isAxis || x.name != y.name ||
            x.value != y.value || x.line != y.line)
            return false;
    }
    return true;
}

void Play(const InputScript& script) {
    engine::InputService input;
    input.RegisterNames(auraduel::kDefaultTouchAxes, auraduel::kDefaultTouchButtons);
    auto& source = input.AddSource<engine::ScriptedInputSource>(script);
    // Enough frames to see the end (and a wrap) of short scripts; long ones are sampled from
    // their start only.
    const int64_t frames = std::min<int64_t>(script.Length() + 2, 400);
    for (int64_t f = 0; f < frames; ++f) {
        input.BeginFrame();
        for (std::string_view a : auraduel::kDefaultTouchAxes) {
            const float v = input.GetAxis(a);
            Check(v >= -1.0f && v <= 1.0f);
        }
        for (std::string_view b : auraduel::kDefaultTouchButtons) {
            // Pressed and released in one frame cannot both be true.
            Check(!(input.GetButtonDown(b) && input.GetButtonUp(b)));
        }
    }
    if (!script.Loops() && frames == script.Length() + 2) Check(source.Finished());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Bad lines are the expected outcome for most inputs; their log lines are noise here.
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const engine::InputLayout* layout = (data[0] & 1) ? &GameLayout() : nullptr;
    const InputScriptParseResult parsed = engine::ParseInputScript(text, layout);
    CheckScript(parsed);
    Check(SameScript(parsed, engine::ParseInputScript(text, layout)));
    Play(parsed.script);
    return 0;
}
