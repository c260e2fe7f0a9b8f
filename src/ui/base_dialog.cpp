/*
 * Shared base of the dialogs: Init caches the canvas and wires the template's buttons, after which
 * showing and hiding only switch that canvas.
 */
#include "ui/base_dialog.h"

#include "common/enum_field.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/canvas.h"
#include "ui/button_handler.h"
#include "ui/dialog_manager.h"

namespace auraduel {

void BaseDialog::Setup(const DialogParams*) {}

void BaseDialog::SetActiveDialog(bool isActive) {
    if (engine::Canvas* c = _canv.get()) c->SetEnabled(isActive);
}

void BaseDialog::OnBackKey() {
    // Goes through the manager so that its stack of shown dialogs stays right.
    DialogManager::Hide(this);
}

void BaseDialog::Init() {
    _canv = GetComponent<engine::Canvas>();
    // FindHandler is virtual and called through this, so a derived dialog's handlers are the ones
    // bound.
    BindButtonHandlers(
        gameObject(), [this](std::string_view name, int arg) { return FindHandler(name, arg); },
        gameObject().name());
}

std::function<void()> BaseDialog::FindHandler(std::string_view, int) {
    return {};
}

bool BaseDialog::IsVisible() const {
    const engine::Canvas* c = _canv.get();
    return c && c->enabled() && gameObject().activeInHierarchy();
}

void BaseDialog::DeserializeDialog(engine::ComponentReader& r) {
    ReadEnumField(r, "dialogID", dialogID);
    r.Read("texturesUnloadWhenDestroy", texturesUnloadWhenDestroy);
}

}  // namespace auraduel
