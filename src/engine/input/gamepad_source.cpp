/*
 * Turns game controller events into held buttons and axis values for the input frame. OnInputEvent
 * only updates per-pad state; Sample later reads that state and writes it to the frame, so several
 * events may arrive in between. Bindings name controls as text, and Bind resolves them to ids
 * against a layout. bindings_ and resolved_ run parallel by index, so a changed table has to be
 * resolved again, as SetBindings does once a layout is known.
 */
#include "engine/input/gamepad_source.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {
constexpr std::uint32_t Bit(PadButton b) {
    return 1u << static_cast<unsigned>(b);
}
}  // namespace

GamepadSource::GamepadSource(std::span<const PadBinding> bindings, GamepadOptions options)
    : options_(std::move(options)) {
    SetBindings(bindings);
}

void GamepadSource::SetBindings(std::span<const PadBinding> bindings) {
    // Built aside first: `bindings` may be this source's own table.
    std::vector<std::string> names;
    names.reserve(bindings.size());
    for (const PadBinding& b : bindings) {
        if (b.button < PadButton::Count) names.emplace_back(b.control);
    }
    std::vector<PadBinding> table;
    table.reserve(names.size());
    std::size_t n = 0;
    for (const PadBinding& b : bindings) {
        // The same filter as above keeps n in step with names. The views are taken only now that
        // names has stopped growing, since growth could move the strings.
        if (b.button < PadButton::Count) table.push_back({b.button, names[n++], b.kind});
    }
    // Moving a vector hands over its storage, so the views in the new table stay valid. The old
    // names go only here, after everything in `bindings` was copied.
    names_ = std::move(names);
    bindings_ = std::move(table);
    if (layout_) Bind(*layout_);
}

void GamepadSource::Bind(const InputLayout& layout) {
    // The address is kept for SetBindings, so the layout must outlive this source or be replaced
    // by another Bind.
    layout_ = &layout;
    resolved_.clear();
    for (const PadBinding& b : bindings_) {
        Resolved r;
        if (b.kind == BindingKind::Button) {
            r.button = layout.FindButton(b.control);
        } else {
            r.axis = layout.FindAxis(b.control);
        }
        // Added even when the name was not found: skipping it would shift later entries against
        // bindings_.
        resolved_.push_back(r);
    }
    horizontal_ = layout.FindAxis(options_.stickHorizontal);
    vertical_ = layout.FindAxis(options_.stickVertical);
    axisMinus_.assign(layout.AxisCount(), 0);
    axisPlus_.assign(layout.AxisCount(), 0);
}

GamepadSource::Pad* GamepadSource::Find(std::int32_t id) {
    for (Pad& p : pads_) {
        if (p.connected && p.id == id) return &p;
    }
    return nullptr;
}

const GamepadSource::Pad* GamepadSource::Find(std::int32_t id) const {
    for (const Pad& p : pads_) {
        if (p.connected && p.id == id) return &p;
    }
    return nullptr;
}

std::size_t GamepadSource::ConnectedCount() const {
    return static_cast<std::size_t>(
        std::count_if(pads_.begin(), pads_.end(), [](const Pad& p) { return p.connected; }));
}

bool GamepadSource::IsConnected(std::int32_t pad) const {
    return Find(pad) != nullptr;
}

Vector2 GamepadSource::Stick(std::int32_t pad) const {
    const Pad* p = Find(pad);
    if (!p) return {};
    const Vector2 raw{p->axes[static_cast<std::size_t>(PadAxis::LeftX)],
                      -p->axes[static_cast<std::size_t>(PadAxis::LeftY)]};
    return ApplyRadialDeadZone(raw, options_.deadZone);
}

void GamepadSource::SetButton(Pad& pad, PadButton button, bool down) {
    const std::uint32_t bit = Bit(button);
    if (down) {
        // Only the change from up to down is latched. A tap between two samples leaves down clear
        // but pressed set, which is how Sample still sees it.
        if (!(pad.down & bit)) pad.pressed |= bit;
        pad.down |= bit;
    } else {
        pad.down &= ~bit;
    }
}

void GamepadSource::OnTrigger(Pad& pad, PadButton button, float value) {
    // Two thresholds keep a trigger from flickering around one value. With the defaults 0.55
    // presses, a drop to 0.45 still holds and 0.39 releases, while rising from rest to 0.45 does
    // not press.
    const bool held = (pad.down & Bit(button)) != 0;
    if (!held && value >= options_.triggerPress) SetButton(pad, button, true);
    if (held && value < options_.triggerRelease) SetButton(pad, button, false);
}

void GamepadSource::OnInputEvent(const InputEvent& event) {
    using Type = InputEvent::Type;
    switch (event.type) {
        case Type::PadAdded: {
            if (Find(event.pad)) return;  // already known: the platform may announce a pad twice
            for (Pad& p : pads_) {
                if (!p.connected) {
                    p = Pad{};
                    p.id = event.pad;
                    p.connected = true;
                    return;
                }
            }
            // An ignored pad has no slot, so its later events are dropped. A slot freed afterwards
            // goes to it only if it is announced again.
            Log::Warning("[Input] More than " + std::to_string(kMaxPads) +
                         " game controllers: the new one is ignored");
            return;
        }
        case Type::PadRemoved:
            if (Pad* p = Find(event.pad)) *p = Pad{};
            return;
        case Type::PadButtonDown:
        case Type::PadButtonUp:
            if (Pad* p = Find(event.pad); p && event.button < PadButton::Count) {
                SetButton(*p, event.button, event.type == Type::PadButtonDown);
            }
            return;
        case Type::PadAxisMotion: {
            Pad* p = Find(event.pad);
            if (!p || event.axis >= PadAxis::Count) return;
            // NaN is the one value unequal to itself; it becomes 0 here because the comparisons in
            // clamp would not catch it.
            const float v =
                event.value == event.value ? std::clamp(event.value, -1.0f, 1.0f) : 0.0f;
            p->axes[static_cast<std::size_t>(event.axis)] = v;
            if (event.axis == PadAxis::LeftTrigger) OnTrigger(*p, PadButton::LeftTrigger, v);
            if (event.axis == PadAxis::RightTrigger) OnTrigger(*p, PadButton::RightTrigger, v);
            return;
        }
        case Type::FocusLost:
            // Held buttons would stick: the pad's release events go to whoever has the focus.
            for (Pad& p : pads_) {
                // The pad keeps its slot and id. A stick still pushed reads as 0 until its next
                // motion event.
                if (!p.connected) continue;
                p.down = 0;
                p.pressed = 0;
                p.axes.fill(0.0f);
            }
            return;
        default:
            return;
    }
}

void GamepadSource::Sample(InputFrame& frame) {
    for (Pad& p : pads_) {
        if (!p.connected) continue;
        // Reading the latch uses it up, so a second Sample in the same frame would miss the taps.
        const std::uint32_t held = p.down | p.pressed;
        p.pressed = 0;
        // Cleared for each pad, so that directions held on one pad cannot cancel those of another.
        std::fill(axisMinus_.begin(), axisMinus_.end(), std::int8_t{0});
        std::fill(axisPlus_.begin(), axisPlus_.end(), std::int8_t{0});
        for (std::size_t i = 0; i < bindings_.size() && i < resolved_.size(); ++i) {
            if (!(held & Bit(bindings_[i].button))) continue;
            const Resolved& r = resolved_[i];
            if (bindings_[i].kind == BindingKind::Button) {
                frame.Hold(r.button);
            } else if (r.axis.IsValid() &&
                       static_cast<std::size_t>(r.axis.index) < axisPlus_.size()) {
                auto& side = bindings_[i].kind == BindingKind::AxisPlus ? axisPlus_ : axisMinus_;
                side[static_cast<std::size_t>(r.axis.index)] = 1;
            }
        }
        // Digital directions first: at full magnitude they win over the stick on their axis.
        for (std::size_t a = 0; a < axisPlus_.size(); ++a) {
            // Opposite directions on one pad cancel: 1 - 1 is 0, nothing is written and this pad's
            // stick decides.
            const int v = axisPlus_[a] - axisMinus_[a];
            if (v != 0) frame.SetAxis(AxisId{static_cast<std::int32_t>(a)}, static_cast<float>(v));
        }
        const Vector2 stick =
            ApplyRadialDeadZone({p.axes[static_cast<std::size_t>(PadAxis::LeftX)],
                                 -p.axes[static_cast<std::size_t>(PadAxis::LeftY)]},
                                options_.deadZone);
        frame.SetAxis(horizontal_, stick.x);
        frame.SetAxis(vertical_, stick.y);
    }
}

}  // namespace engine
