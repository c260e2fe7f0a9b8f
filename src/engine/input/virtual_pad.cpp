/*
 * Keeps button and axis state in arrays indexed by id and copies it into each sampled frame. Bind
 * sizes the arrays, so values set before it are dropped. Calls by name first look up an id in the
 * bound layout; a failed lookup is logged, and the invalid id then falls through the setters'
 * range checks without effect.
 */
#include "engine/input/virtual_pad.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

void VirtualPad::Bind(const InputLayout& layout) {
    layout_ = &layout;
    // resize keeps existing entries and zeroes just the added ones, so binding again does not
    // release what is held.
    held_.resize(layout.ButtonCount(), 0);
    tapped_.resize(layout.ButtonCount(), 0);
    axes_.resize(layout.AxisCount(), 0.0f);
}

void VirtualPad::Sample(InputFrame& frame) {
    for (std::size_t i = 0; i < held_.size(); ++i) {
        if (held_[i] || tapped_[i]) frame.Hold(ButtonId{static_cast<std::int32_t>(i)});
    }
    // Taps are cleared once copied, while held_ and axes_ persist into the next frame.
    std::fill(tapped_.begin(), tapped_.end(), std::uint8_t{0});
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        frame.SetAxis(AxisId{static_cast<std::int32_t>(i)}, axes_[i]);
    }
}

void VirtualPad::SetButton(ButtonId id, bool held) {
    if (!id.IsValid() || static_cast<std::size_t>(id.index) >= held_.size()) return;
    held_[static_cast<std::size_t>(id.index)] = held ? 1 : 0;
}

void VirtualPad::Tap(ButtonId id) {
    if (!id.IsValid() || static_cast<std::size_t>(id.index) >= tapped_.size()) return;
    tapped_[static_cast<std::size_t>(id.index)] = 1;
}

void VirtualPad::SetAxis(AxisId id, float value) {
    if (!id.IsValid() || static_cast<std::size_t>(id.index) >= axes_.size()) return;
    axes_[static_cast<std::size_t>(id.index)] = value;
}

void VirtualPad::ReleaseAll() {
    std::fill(held_.begin(), held_.end(), std::uint8_t{0});
    std::fill(tapped_.begin(), tapped_.end(), std::uint8_t{0});
    std::fill(axes_.begin(), axes_.end(), 0.0f);
}

// Reports held_ alone: a pending tap does not count.
bool VirtualPad::IsHeld(ButtonId id) const {
    if (!id.IsValid() || static_cast<std::size_t>(id.index) >= held_.size()) return false;
    return held_[static_cast<std::size_t>(id.index)] != 0;
}

float VirtualPad::Axis(AxisId id) const {
    if (!id.IsValid() || static_cast<std::size_t>(id.index) >= axes_.size()) return 0.0f;
    return axes_[static_cast<std::size_t>(id.index)];
}

ButtonId VirtualPad::Resolve(std::string_view name) {
    ButtonId id = layout_ ? layout_->FindButton(name) : ButtonId{};
    if (!id.IsValid()) ReportUnknown('b', name);
    return id;
}

AxisId VirtualPad::ResolveAxis(std::string_view name) {
    AxisId id = layout_ ? layout_->FindAxis(name) : AxisId{};
    if (!id.IsValid()) ReportUnknown('a', name);
    return id;
}

void VirtualPad::ReportUnknown(char tag, std::string_view name) {
    // Keys are the tag plus the name, so button "Fire" is stored as "bFire" and an axis of the
    // same name is reported separately. The length test comes first, which guarantees that seen[0]
    // exists. A name reported before Bind is not reported again afterwards.
    for (const std::string& seen : reported_) {
        if (seen.size() == name.size() + 1 && seen[0] == tag &&
            std::string_view(seen).substr(1) == name) {
            return;
        }
    }
    std::string key(1, tag);
    key.append(name);
    reported_.push_back(std::move(key));
    std::string line = "[Input] Virtual pad: unknown ";
    line.append(tag == 'a' ? "axis '" : "button '").append(name).append("' ignored");
    if (!layout_) line.append(" (the pad is not in an input service yet)");
    Log::Warning(line);
}

}  // namespace engine
