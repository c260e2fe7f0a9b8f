/*
 * Reads a button's handler name from its template and connects the buttons under a screen to the
 * functions its resolver returns.
 */
#include "ui/button_handler.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/button.h"

namespace auraduel {

void ButtonHandler::Deserialize(engine::ComponentReader& r) {
    r.Read("handler", handler);
    r.Read("arg", arg);
    r.Read("defaultFocus", defaultFocus);
}

int BindButtonHandlers(engine::GameObject& root, const HandlerResolver& resolve,
                       std::string_view owner) {
    // Meant to run once per built tree, because nothing here removes listeners added by an earlier
    // call.
    std::vector<ButtonHandler*> handlers;
    root.GetComponentsInChildren(handlers, true);
    int bound = 0;
    for (ButtonHandler* h : handlers) {
        engine::Button* button = h->GetComponent<engine::Button>();
        std::function<void()> fn = resolve ? resolve(h->handler, h->arg) : nullptr;
        // A bad node is logged and skipped, so the remaining buttons are still bound. An empty
        // resolver makes each node fail this way and the result 0.
        if (!button || !fn) {
            engine::Log::Error(
                "[UI] " + std::string(owner) + ": the button '" + h->gameObject().name() +
                "' names " +
                (button ? "no handler '" + h->handler + "'" : "a handler but is no button"));
            continue;
        }
        button->AddListener(std::move(fn));
        ++bound;
    }
    return bound;
}

}  // namespace auraduel
