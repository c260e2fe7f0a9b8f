/*
 * Turns key events into button holds and axis values for the input service. OnInputEvent records
 * key state between frames in down_ and pressed_; Sample later reads that state through the
 * binding table and reports it to the frame. Bind must run before Sample has anything to report,
 * since it fills resolved_, the ids that run parallel to bindings_. Replacing the table rebinds at
 * once if a layout is already known, which keeps the two in step.
 */
#include "engine/input/keyboard_source.h"

#include <algorithm>
#include <utility>

namespace engine {

KeyboardSource::KeyboardSource(std::span<const KeyBinding> bindings) {
    SetBindings(bindings);
}

void KeyboardSource::SetBindings(std::span<const KeyBinding> bindings) {
    // Built aside first: `bindings` may be this source's own table.
    std::vector<std::string> names;
    names.reserve(bindings.size());
    for (const KeyBinding& b : bindings) {
        if (b.key != KeyCode::Unknown && b.key < KeyCode::Count) names.emplace_back(b.control);
    }
    std::vector<KeyBinding> table;
    table.reserve(names.size());
    std::size_t n = 0;
    // The same filter as in the first loop, so n stays in step with the names. It also keeps every
    // key in the table a valid index into down_ and pressed_.
    for (const KeyBinding& b : bindings) {
        if (b.key != KeyCode::Unknown && b.key < KeyCode::Count) {
            table.push_back({b.key, names[n++], b.kind});
        }
    }
    // Moving the vectors keeps the strings where they are, so the views stay good.
    names_ = std::move(names);
    bindings_ = std::move(table);
    if (layout_) Bind(*layout_);
}

std::vector<KeyCode> KeyboardSource::KeysFor(std::string_view control, BindingKind kind) const {
    std::vector<KeyCode> keys;
    for (const KeyBinding& b : bindings_) {
        if (b.control == control && b.kind == kind) keys.push_back(b.key);
    }
    return keys;
}

void KeyboardSource::Bind(const InputLayout& layout) {
    layout_ = &layout;
    resolved_.clear();
    for (const KeyBinding& b : bindings_) {
        Resolved r;
        if (b.kind == BindingKind::Button) {
            r.button = layout.FindButton(b.control);
        } else {
            r.axis = layout.FindAxis(b.control);
        }
        resolved_.push_back(r);
    }
    axisMinus_.assign(layout.AxisCount(), 0);
    axisPlus_.assign(layout.AxisCount(), 0);
}

void KeyboardSource::Sample(InputFrame& frame) {
    std::fill(axisMinus_.begin(), axisMinus_.end(), std::int8_t{0});
    std::fill(axisPlus_.begin(), axisPlus_.end(), std::int8_t{0});
    // Several keys may share an axis side: each sets the flag to 1 rather than adding, so Left and
    // A together still give -1.
    for (std::size_t i = 0; i < bindings_.size() && i < resolved_.size(); ++i) {
        const auto k = static_cast<std::size_t>(bindings_[i].key);
        if (!down_[k] && !pressed_[k]) continue;
        const Resolved& r = resolved_[i];
        if (bindings_[i].kind == BindingKind::Button) {
            frame.Hold(r.button);
        } else if (r.axis.IsValid() && static_cast<std::size_t>(r.axis.index) < axisPlus_.size()) {
            auto& side = bindings_[i].kind == BindingKind::AxisPlus ? axisPlus_ : axisMinus_;
            side[static_cast<std::size_t>(r.axis.index)] = 1;
        }
    }
    for (std::size_t a = 0; a < axisPlus_.size(); ++a) {
        const int v = axisPlus_[a] - axisMinus_[a];
        if (v != 0) frame.SetAxis(AxisId{static_cast<std::int32_t>(a)}, static_cast<float>(v));
    }
    // Cleared only after all bindings are read, because one key may drive several controls.
    pressed_.fill(0);
}

void KeyboardSource::OnInputEvent(const InputEvent& event) {
    const auto k = static_cast<std::size_t>(event.key);
    switch (event.type) {
        case InputEvent::Type::KeyDown:
            if (k == 0 || k >= down_.size()) return;
            // A repeated KeyDown for a held key must not count as a new press, or it would hold
            // the button a frame past its release.
            if (!down_[k]) pressed_[k] = 1;
            down_[k] = 1;
            break;
        case InputEvent::Type::KeyUp:
            if (k == 0 || k >= down_.size()) return;
            down_[k] = 0;
            break;
        case InputEvent::Type::FocusLost:
            ReleaseAll();
            break;
        default:
            break;
    }
}

bool KeyboardSource::IsKeyDown(KeyCode key) const {
    const auto k = static_cast<std::size_t>(key);
    return k < down_.size() && down_[k] != 0;
}

// Also drops taps not yet sampled.
void KeyboardSource::ReleaseAll() {
    down_.fill(0);
    pressed_.fill(0);
}

}  // namespace engine
