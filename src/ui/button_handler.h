#pragma once
// Buttons name the handler of their screen or dialog in the template:
//
//   {"type": "Button"}, {"type": "ButtonHandler", "handler": "OnSelectMode", "arg": 1}
//
// ("defaultFocus": true marks the button the keyboard and pad focus starts on.)
// When a screen or dialog is built (its Init) every ButtonHandler below it is bound to the
// handler of that name, which the screen resolves (View::FindHandler, BaseDialog::FindHandler).
// A name the screen does not have is one error line naming the node; that button does nothing.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace engine {
class ComponentReader;
}

namespace auraduel {

class ButtonHandler : public engine::Component {
  public:
    std::string handler;
    int arg = 0;
    // The button keyboard and pad focus starts on when its screen or dialog comes up.
    bool defaultFocus = false;

    void Deserialize(engine::ComponentReader& reader);
};

using HandlerResolver = std::function<std::function<void()>(std::string_view name, int arg)>;

// Binds every ButtonHandler at or below `root` (inactive nodes too) to its resolved handler.
// `owner` names the screen in error lines. Returns how many were bound.
int BindButtonHandlers(engine::GameObject& root, const HandlerResolver& resolve,
                       std::string_view owner);

}  // namespace auraduel
