#pragma once
// A clickable UI element. A pointer that goes down on the button and comes up on it again is a
// click, wherever it wandered in between; one that comes up elsewhere is not. A button follows
// one pointer at a time: a second finger on a held button is ignored. Clicks happen while the
// UISystem handles the frame's pointer events (before the components' Update).
//
// The button is hit where its own rectangle or any raycast-target graphic below it is, unless
// something drawn later covers the point. Its look: the target graphic (by default the Graphic
// on the same object) is tinted by the state colour.
//
// Template component "Button", fields: "interactable" (bool, default true), "normalColor",
// "pressedColor", "disabledColor" (colours), "targetGraphic" (node reference to a Graphic).
// Listeners are added from code.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class ComponentReader;
class Graphic;

class Button : public Component {
  public:
    using Listener = std::function<void()>;

    bool interactable() const { return interactable_; }
    // Turning it off drops a press in progress.
    void SetInteractable(bool on);

    // Listeners run in the order added; adding or removing during a click takes effect after it.
    int AddListener(Listener listener);
    void RemoveListener(int id);
    void RemoveAllListeners();
    size_t listenerCount() const;
    // Runs the listeners as a click would (used by the UI and by code that clicks for the user).
    void Click();
    int clickCount() const { return clickCount_; }

    Color normalColor() const { return normalColor_; }
    void SetNormalColor(Color c) { normalColor_ = c; }
    Color pressedColor() const { return pressedColor_; }
    void SetPressedColor(Color c) { pressedColor_ = c; }
    Color disabledColor() const { return disabledColor_; }
    void SetDisabledColor(Color c) { disabledColor_ = c; }
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);

    // Held by a pointer that is over it now.
    bool isPressed() const { return pressed_; }
    // Held by a pointer at all (over it or not).
    bool isHeld() const { return held_; }

    void Deserialize(ComponentReader& reader);

  protected:
    void OnDisable() override;

  private:
    friend class UIInput;
    friend class Canvas;
    void SetPressState(bool held, bool over);
    // The state colour on the target graphic; `groupInteractable` from the canvas groups.
    void ApplyLook(bool groupInteractable);

    struct Slot {
        int id;
        Listener fn;
    };
    std::vector<Slot> listeners_;
    std::vector<Slot> added_;  // added while the listeners run
    int nextListener_ = 1;
    int invoking_ = 0;
    bool removedDuringInvoke_ = false;
    bool interactable_ = true;
    bool held_ = false;
    bool pressed_ = false;
    int clickCount_ = 0;
    uint64_t pressGeneration_ = 0;  // bumped when a press is dropped
    Color normalColor_ = Color::white();
    Color pressedColor_ = Color::FromBytes(200, 200, 200);
    Color disabledColor_ = Color::FromBytes(200, 200, 200, 128);
    Ref<Graphic> targetGraphic_;
};

}  // namespace engine
