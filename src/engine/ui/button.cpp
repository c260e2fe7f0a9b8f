/*
 * Keeps a button's listeners, its press flags and the tint that shows its state. Click walks
 * listeners_ by index while invoking_ is above zero; during that time new listeners wait in added_
 * and removed ones only lose their function, and the outermost Click settles both once its walk is
 * over. SetPressState stores what the pointer is doing, and ApplyLook later turns those flags into
 * a colour on the target graphic.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/ui/graphic.h"
#include "engine/ui/ui_fields.h"

namespace engine {

void Button::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) {
        held_ = pressed_ = false;
        ++pressGeneration_;
    }
}

void Button::OnDisable() {
    held_ = pressed_ = false;
    ++pressGeneration_;
}

int Button::AddListener(Listener listener) {
    const int id = nextListener_++;
    // Not into the list being walked: growing it would move the function that is running.
    (invoking_ > 0 ? added_ : listeners_).push_back({id, std::move(listener)});
    return id;
}

void Button::RemoveListener(int id) {
    // A waiting listener is in no walk, so it can be erased at once, even during a click.
    for (auto it = added_.begin(); it != added_.end(); ++it) {
        if (it->id == id) {
            added_.erase(it);
            return;
        }
    }
    for (Slot& s : listeners_) {
        if (s.id != id) continue;
        if (invoking_ > 0) {
            // Keep the slot until the click is over; its index may be in use.
            s.fn = nullptr;
            removedDuringInvoke_ = true;
        } else {
            listeners_.erase(std::find_if(listeners_.begin(), listeners_.end(),
                                          [id](const Slot& x) { return x.id == id; }));
        }
        return;
    }
}

void Button::RemoveAllListeners() {
    added_.clear();
    if (invoking_ > 0) {
        for (Slot& s : listeners_) s.fn = nullptr;
        removedDuringInvoke_ = true;
    } else {
        listeners_.clear();
    }
}

// Slots emptied during a click are left out and waiting listeners are counted, so the number
// already reflects changes made by a running listener.
size_t Button::listenerCount() const {
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                             [](const Slot& s) { return s.fn != nullptr; })) +
           added_.size();
}

void Button::Click() {
    ++clickCount_;
    ++invoking_;
    // Reads as null once the button is destroyed, so it must be tested after each listener and
    // before any member is touched again.
    Ref<Button> self(this);
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i].fn) listeners_[i].fn();
        if (!self) return;  // a listener destroyed the button
    }
    // A listener may call Click again. The inner call brings invoking_ from 2 to 1 and leaves
    // here, because the outer walk still relies on its indexes.
    if (--invoking_ > 0) return;
    if (removedDuringInvoke_) {
        removedDuringInvoke_ = false;
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                        [](const Slot& s) { return s.fn == nullptr; }),
                         listeners_.end());
    }
    // Listeners added by a listener wait for the next click.
    for (Slot& s : added_) listeners_.push_back(std::move(s));
    added_.clear();
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
}

void Button::SetPressState(bool held, bool over) {
    held_ = held;
    // Pressed implies held: a pointer that slides off leaves held true and pressed false, which
    // brings back the normal colour.
    pressed_ = held && over;
}

void Button::ApplyLook(bool groupInteractable) {
    Graphic* g = targetGraphic();
    if (!g) return;
    // Disabled outranks pressed, and either the button or a group around it can disable it.
    if (!interactable_ || !groupInteractable)
        g->SetStateTint(disabledColor_);
    else if (pressed_)
        g->SetStateTint(pressedColor_);
    else
        g->SetStateTint(normalColor_);
}

void Button::Deserialize(ComponentReader& reader) {
    reader.Read("interactable", interactable_);
    reader.Read("normalColor", normalColor_);
    reader.Read("pressedColor", pressedColor_);
    reader.Read("disabledColor", disabledColor_);
    reader.ReadRef("targetGraphic", targetGraphic_);
}

}  // namespace engine
