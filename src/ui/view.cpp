/*
 * Shared behaviour of the screens: Init caches the canvas and binds the template's buttons through
 * the virtual FindHandler, after which showing and hiding only toggle that canvas.
 */
#include "ui/view.h"

#include "common/enum_field.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/canvas.h"
#include "ui/button_handler.h"

namespace auraduel {

void View::Setup(const ViewParams*) {}

void View::SetActiveView(bool isActive) {
    if (engine::Canvas* c = _canv.get()) c->SetEnabled(isActive);
}

void View::Init() {
    _canv = GetComponent<engine::Canvas>();
    BindButtonHandlers(
        gameObject(), [this](std::string_view name, int arg) { return FindHandler(name, arg); },
        gameObject().name());
}

std::function<void()> View::FindHandler(std::string_view, int) {
    return {};
}

// Before Init the canvas handle is empty, so the view reads as hidden rather than failing.
bool View::IsVisible() const {
    const engine::Canvas* c = _canv.get();
    return c && c->enabled() && gameObject().activeInHierarchy();
}

void View::DeserializeView(engine::ComponentReader& r) {
    ReadEnumField(r, "viewID", viewID);
    r.Read("texturesUnloadWhenDestroy", texturesUnloadWhenDestroy);
}

}  // namespace auraduel
