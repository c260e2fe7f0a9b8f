/*
 * Plays a script's entries into the input frame, one script frame per Sample. Bind turns the
 * script's names into service ids, stored in the script's own name order so that an entry's name
 * index picks its id directly. Sample advances next_, holds the buttons of the entries covering
 * that frame, and gathers axis values before reporting them. Names the layout lacks are logged
 * from the first Sample after a Bind.
 */
#include "engine/input/scripted_input_source.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

void ScriptedInputSource::Bind(const InputLayout& layout) {
    buttons_.clear();
    axes_.clear();
    for (const std::string& name : script_.ButtonNames())
        buttons_.push_back(layout.FindButton(name));
    for (const std::string& name : script_.AxisNames()) axes_.push_back(layout.FindAxis(name));
    axisValue_.assign(axes_.size(), 0.0f);
    axisSet_.assign(axes_.size(), 0);
    // Reported on the next Sample, not here: a game that registers its names one by one after
    // adding the source would otherwise see every later name reported as unknown.
    unresolvedPending_ = true;
}

void ScriptedInputSource::Sample(InputFrame& frame) {
    if (unresolvedPending_) ReportUnresolved();
    const std::int64_t length = script_.Length();
    std::int64_t f = next_++;
    if (length == 0) return;
    // With a length of 3, counter value 7 plays frame 1.
    if (script_.Loops()) {
        f %= length;
    } else if (f >= length) {
        next_ = length;  // keeps the counter from running on forever
        return;
    }
    std::fill(axisSet_.begin(), axisSet_.end(), std::uint8_t{0});
    for (const InputScript::Entry& e : script_.Entries()) {
        // Both ends are inclusive: an entry from 2 to 4 covers three frames.
        if (f < e.first || f > e.last) continue;
        const auto index = static_cast<std::size_t>(e.name);
        if (e.isAxis) {
            axisValue_[index] = e.value;
            axisSet_[index] = 1;
        } else {
            frame.Hold(buttons_[index]);
        }
    }
    // Axes are sent once, after all entries, because SetAxis keeps the larger magnitude: sent
    // directly, a later 0.2 could not override an earlier 1.0.
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        if (axisSet_[i]) frame.SetAxis(axes_[i], axisValue_[i]);
    }
}

void ScriptedInputSource::ReportUnresolved() {
    unresolvedPending_ = false;
    auto report = [&](bool isAxis, std::int32_t name, std::string_view text) {
        // The prefix keeps an axis and a button of the same name apart. reported_ outlives each
        // Bind, so a rebind does not log a name again.
        std::string key(1, isAxis ? 'a' : 'b');
        key.append(text);
        if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
        reported_.push_back(std::move(key));
        std::int32_t line = 0;
        for (const InputScript::Entry& e : script_.Entries()) {
            if (e.isAxis == isAxis && e.name == name) {
                line = e.line;
                break;
            }
        }
        std::string message = "[Input] Script line " + std::to_string(line) + ": unknown ";
        message.append(isAxis ? "axis '" : "button '").append(text).append("' is ignored");
        Log::Warning(message);
    };
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (!buttons_[i].IsValid()) {
            report(false, static_cast<std::int32_t>(i), script_.ButtonNames()[i]);
        }
    }
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        if (!axes_[i].IsValid()) report(true, static_cast<std::int32_t>(i), script_.AxisNames()[i]);
    }
}

}  // namespace engine
