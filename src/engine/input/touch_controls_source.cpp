/*
 * Turns pointer events into held buttons and two stick axes for each sampled frame. OnInputEvent
 * converts positions to design units; Down claims a free slot in pointers_ and gives it a button
 * index, the stick or nothing, and later moves change just the slot's position. Sample reads those
 * slots along with pressed_, which remembers presses that ended before the frame. stickPointer_
 * must name the slot whose control is kStick, or be -1. Button indexes link layout_.buttons,
 * buttonIds_ and pressed_, so a new layout rebuilds all three.
 */
#include "engine/input/touch_controls_source.h"

#include <algorithm>
#include <utility>

namespace engine {

TouchControlsSource::TouchControlsSource(TouchControlsLayout layout) {
    SetControlsLayout(std::move(layout));
}

void TouchControlsSource::SetControlsLayout(TouchControlsLayout layout) {
    // Slots hold indexes into the old button list, so they are cleared before the list changes;
    // otherwise a finger could go on holding an unrelated button.
    ReleaseAll();
    layout_ = std::move(layout);
    pressed_.assign(layout_.buttons.size(), 0);
    if (bound_) {
        Bind(*bound_);
    } else {
        buttonIds_.assign(layout_.buttons.size(), ButtonId{});
    }
}

void TouchControlsSource::SetScreenSize(float width, float height) {
    const Vector2 design = layout_.designSize;
    // The negated comparisons also reject NaN. A rejected size keeps the previous mapping.
    if (!(width > 0) || !(height > 0) || !(design.x > 0) || !(design.y > 0)) return;
    // The smaller ratio lets the whole design fit: 1920x1200 over 1280x720 gives min(1.5, 1.67) =
    // 1.5 and offset (0, 60), so window point (960, 600) maps to (640, 360).
    const float s = std::min(width / design.x, height / design.y);
    SetScreenMapping(s, {(width - design.x * s) / 2.0f, (height - design.y * s) / 2.0f});
}

void TouchControlsSource::SetScreenMapping(float scale, Vector2 offset) {
    if (!(scale > 0)) return;
    scale_ = scale;
    offset_ = offset;
}

Vector2 TouchControlsSource::ScreenToDesign(Vector2 window) const {
    return (window - offset_) / scale_;
}

int TouchControlsSource::ButtonIndex(std::string_view control) const {
    for (std::size_t i = 0; i < layout_.buttons.size(); ++i) {
        if (layout_.buttons[i].control == control) return static_cast<int>(i);
    }
    return kNone;
}

bool TouchControlsSource::SetButtonVisible(std::string_view control, bool visible) {
    bool found = false;
    // Goes through the whole list because several buttons may share a control name; ButtonIndex
    // stops at the first.
    for (std::size_t i = 0; i < layout_.buttons.size(); ++i) {
        if (layout_.buttons[i].control != control) continue;
        found = true;
        layout_.buttons[i].visible = visible;
        if (visible) continue;
        // Also drops a press not yet sampled, so a button hidden right after a tap reports
        // nothing.
        pressed_[i] = 0;
        // The finger stays down but works nothing until it lifts.
        for (Pointer& p : pointers_) {
            if (p.active && p.control == static_cast<int>(i)) p.control = kNone;
        }
    }
    return found;
}

bool TouchControlsSource::IsButtonVisible(std::string_view control) const {
    const int i = ButtonIndex(control);
    return i >= 0 && layout_.buttons[static_cast<std::size_t>(i)].visible;
}

// Two fingers may share a button, which then stays held until the last one lifts.
bool TouchControlsSource::IsButtonHeld(std::size_t index) const {
    for (const Pointer& p : pointers_) {
        if (p.active && p.control == static_cast<int>(index)) return true;
    }
    return false;
}

Vector2 TouchControlsSource::StickKnobOffset() const {
    if (stickPointer_ < 0) return {};
    const Vector2 offset =
        pointers_[static_cast<std::size_t>(stickPointer_)].position - layout_.stick.center;
    const float length = offset.magnitude();
    const float radius = layout_.stick.radius;
    // Shortens the offset but keeps its direction: (0, -220) with radius 110 is scaled by 0.5 to
    // (0, -110).
    return length > radius && length > 0 ? offset * (radius / length) : offset;
}

Vector2 TouchControlsSource::StickValue() const {
    if (stickPointer_ < 0 || !(layout_.stick.radius > 0)) return {};
    const Vector2 knob = StickKnobOffset() / layout_.stick.radius;
    const Vector2 v = ApplyRadialDeadZone(knob, layout_.stick.deadZone);
    return {v.x, -v.y};
}

void TouchControlsSource::ReleaseAll() {
    for (Pointer& p : pointers_) p = Pointer{};
    stickPointer_ = -1;
    std::fill(pressed_.begin(), pressed_.end(), std::uint8_t{0});
}

void TouchControlsSource::Bind(const InputLayout& layout) {
    // Keeps the address, not a copy: the layout must outlive this source, since SetControlsLayout
    // binds to it again.
    bound_ = &layout;
    buttonIds_.clear();
    for (const TouchButtonLayout& b : layout_.buttons)
        buttonIds_.push_back(layout.FindButton(b.control));
    horizontal_ = layout.FindAxis(layout_.stick.horizontal);
    vertical_ = layout.FindAxis(layout_.stick.vertical);
}

void TouchControlsSource::Sample(InputFrame& frame) {
    for (std::size_t i = 0; i < buttonIds_.size() && i < pressed_.size(); ++i) {
        if (pressed_[i] || IsButtonHeld(i)) frame.Hold(buttonIds_[i]);
        pressed_[i] = 0;
    }
    // With no finger on the stick the axes are not written at all, rather than set to zero.
    if (stickPointer_ >= 0) {
        const Vector2 v = StickValue();
        frame.SetAxis(horizontal_, v.x);
        frame.SetAxis(vertical_, v.y);
    }
}

TouchControlsSource::Pointer* TouchControlsSource::FindPointer(std::int64_t id) {
    for (Pointer& p : pointers_) {
        if (p.active && p.id == id) return &p;
    }
    return nullptr;
}

int TouchControlsSource::HitButton(Vector2 design) const {
    int best = kNone;
    float bestDistance = 0.0f;
    for (std::size_t i = 0; i < layout_.buttons.size(); ++i) {
        const TouchButtonLayout& b = layout_.buttons[i];
        if (!b.visible) continue;
        const float d = Vector2::Distance(design, b.center);
        // The strict comparison lets the earlier button win a tie.
        if (d <= b.radius && (best == kNone || d < bestDistance)) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

void TouchControlsSource::Down(std::int64_t id, Vector2 design) {
    // A down for a pointer we think is already down: its up was lost, start it over.
    if (Pointer* stale = FindPointer(id)) Up(*stale);
    Pointer* slot = nullptr;
    for (Pointer& p : pointers_) {
        if (!p.active) {
            slot = &p;
            break;
        }
    }
    if (!slot) return;  // more fingers than anyone has
    slot->active = true;
    slot->id = id;
    slot->position = design;
    // The control is chosen once, here. A finger that lands on nothing still fills a slot and
    // cannot slide onto a control later.
    slot->control = HitButton(design);
    if (slot->control >= 0) {
        pressed_[static_cast<std::size_t>(slot->control)] = 1;
    } else if (stickPointer_ < 0 &&
               Vector2::Distance(design, layout_.stick.center) <= layout_.stick.grabRadius) {
        slot->control = kStick;
        stickPointer_ = static_cast<int>(slot - pointers_.data());
    }
}

void TouchControlsSource::Up(Pointer& p) {
    // Must come before the reset, which wipes the control that tells whether this slot had the
    // stick. pressed_ is left alone so that a quick tap still reaches Sample.
    if (p.control == kStick) stickPointer_ = -1;
    p = Pointer{};
}

void TouchControlsSource::OnInputEvent(const InputEvent& event) {
    using Type = InputEvent::Type;
    switch (event.type) {
        case Type::PointerDown:
            Down(event.pointer, ScreenToDesign(event.position));
            break;
        case Type::PointerMove:
            if (Pointer* p = FindPointer(event.pointer))
                p->position = ScreenToDesign(event.position);
            break;
        case Type::PointerUp:
            if (Pointer* p = FindPointer(event.pointer)) Up(*p);
            break;
        case Type::FocusLost:
            ReleaseAll();
            break;
        default:
            break;
    }
}

}  // namespace engine
