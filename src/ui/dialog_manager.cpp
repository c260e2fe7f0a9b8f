/*
 * Keeps one live, normally inactive dialog per template and shows it by switching it on, so
 * showing the same id twice reuses the same object. DoInitalize has to run first, since it loads
 * the group that _Show looks dialogs up in. The static Show and Hide calls forward to _Show and
 * _Hide, which keep dialogStack, currentDialog and the canvas orders in step. Stack entries are
 * handles that can go empty, so code that walks the stack tests each one before use.
 */
#include "ui/dialog_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/resources/component_registry.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "services/global_gui.h"
#include "ui/group_util.h"

namespace auraduel {

namespace {

// Gives a readable name for the log; a value without an enum name falls back to its number, so an
// unnamed 42 prints as "42".
std::string NameOf(DialogIndex d) {
    const std::string_view name = EnumToString(d);
    return name.empty() ? std::to_string(static_cast<int>(d)) : std::string(name);
}

}  // namespace

// --- DialogGroup ---------------------------------------------------------------------------

void DialogGroup::InitDialogs() {
    // dialogList keeps the order and length of dialogObjectList, with an empty slot where no
    // dialog could be made. Each dialog is initialised and then switched off, so nothing shows
    // until SpawmDialog.
    BuildGroupItems(dialogObjectList, transform(), dialogList, "dialog", [](BaseDialog& dialog) {
        dialog.Init();
        dialog.SetActiveDialog(false);
    });
}

// Creates nothing: it switches on the first dialog with this id, and returns null when the group
// has none.
BaseDialog* DialogGroup::SpawmDialog(DialogIndex dialogID) {
    BaseDialog* dialog = FirstWithId(dialogList, &BaseDialog::dialogID, dialogID);
    if (dialog) dialog->SetActiveDialog(true);
    return dialog;
}

// Switches off every dialog with the id, while SpawmDialog switches on just the first.
void DialogGroup::DespawnDialog(DialogIndex dialogID) {
    for (const engine::Ref<BaseDialog>& d : dialogList) {
        if (d && d->dialogID == dialogID) d->SetActiveDialog(false);
    }
}

BaseDialog* DialogGroup::GetDialog(DialogIndex dialogID) const {
    return FirstWithId(dialogList, &BaseDialog::dialogID, dialogID);
}

void DialogGroup::Deserialize(engine::ComponentReader& r) {
    r.ReadAsset("dialogObjectList", dialogObjectList);
}

// --- DialogManager -------------------------------------------------------------------------

void DialogManager::Awake() {
    if (!singleton) singleton = this;
    // The listener captures this, so OnDestroy must remove it before the manager goes.
    sceneChangeListener_ = GlobalGUI::sceneChangeStarting.Add([this] { HideAll(); });
}

void DialogManager::OnDestroy() {
    GlobalGUI::sceneChangeStarting.Remove(sceneChangeListener_);
}

engine::Routine DialogManager::DoInitalize() {
    dialogStack.clear();
    currentDialog = nullptr;
    co_await engine::NextFrame();
    engine::GameObject* go = engine::Resources::Instance().Instantiate(kGroupPath, &transform());
    DialogGroup* group = go ? go->GetComponent<DialogGroup>() : nullptr;
    if (group) {
        // Sets the group to the manager's origin at scale 1, whatever transform the template
        // carried.
        go->transform().SetLocalPosition({0, 0, 0});
        go->transform().SetLocalScale({1, 1, 1});
        _dialogGroup = group;
        group->InitDialogs();
    } else {
        engine::Log::Error("[DialogManager] The dialog group '" + std::string(kGroupPath) +
                           "' did not load; no dialog can be shown");
        // A root without a DialogGroup is of no use here, so it is destroyed instead of being left
        // under the manager.
        if (go) engine::Destroy(go);
    }
    co_await engine::NextFrame();
}

void DialogManager::Show(DialogIndex dialogID) {
    I()->_Show(dialogID, nullptr);
}

void DialogManager::Show(DialogIndex dialogID, std::shared_ptr<const DialogParams> params) {
    I()->_Show(dialogID, std::move(params));
}

void DialogManager::Hide() {
    DialogManager* m = I();
    m->_Hide(m->currentDialog.get(), nullptr);
}

void DialogManager::Hide(std::function<void()> callback) {
    DialogManager* m = I();
    m->_Hide(m->currentDialog.get(), std::move(callback));
}

void DialogManager::Hide(BaseDialog* dialog) {
    I()->_Hide(dialog, nullptr);
}

void DialogManager::HideAndRun(BaseDialog* dialog, std::function<void()> callback) {
    I()->_Hide(dialog, std::move(callback));
}

// Takes its dialog from currentDialog when the body runs, so callers set currentDialog before
// starting it.
engine::Routine DialogManager::ExecuteWalkIn() {
    if (BaseDialog* d = currentDialog.get()) d->WalkIn();
    co_return;
}

engine::Routine DialogManager::ExecuteWalkOut() {
    if (BaseDialog* d = currentDialog.get()) d->WalkOut();
    co_return;
}

void DialogManager::_Show(DialogIndex dialogID, std::shared_ptr<const DialogParams> params) {
    BaseDialog* dialog = _dialogGroup ? _dialogGroup->SpawmDialog(dialogID) : nullptr;
    if (!dialog) {
        engine::Log::Error("[DialogManager] No dialog template for " + NameOf(dialogID));
        return;
    }
    // The dialog gets a plain pointer, null when Show was called without params. This function's
    // share of the params ends on return, so Setup should not keep the pointer.
    dialog->Setup(params.get());
    dialogStack.push_back(dialog);
    currentDialog = dialog;
    Restack();
    StartCoroutine(ExecuteWalkIn(), "ExecuteWalkIn");
}

// Closes the current dialog and brings back the one below. With a null dialog, or one that is not
// current, it returns early and the callback is dropped without running.
void DialogManager::_Hide(BaseDialog* dialog, std::function<void()> callback) {
    if (!dialog) return;
    if (dialog != currentDialog.get()) {
        const BaseDialog* current = currentDialog.get();
        engine::Log::Error("[DialogManager] Hide wrong dialog!!!");
        engine::Log::Error("Current dialog: " +
                           (current ? NameOf(current->dialogID) : std::string("NONE")));
        engine::Log::Error("Hide dialog: " + NameOf(dialog->dialogID));
        return;
    }
    // The walk-out acts on currentDialog, not on the argument, so it is started before
    // currentDialog moves to the next dialog.
    StartCoroutine(ExecuteWalkOut(), "ExecuteWalkOut");
    auto it = std::find_if(dialogStack.begin(), dialogStack.end(),
                           [dialog](const engine::Ref<BaseDialog>& d) { return d == dialog; });
    if (it != dialogStack.end()) dialogStack.erase(it);
    // The same dialog may still be lower in the stack: it stays shown there.
    const bool stillStacked =
        std::any_of(dialogStack.begin(), dialogStack.end(),
                    [dialog](const engine::Ref<BaseDialog>& d) { return d == dialog; });
    if (_dialogGroup && !stillStacked) _dialogGroup->DespawnDialog(dialog->dialogID);
    ReleaseTextures(*dialog);
    // Dropping empty handles first means back() below is a live dialog.
    std::erase_if(dialogStack, [](const engine::Ref<BaseDialog>& d) { return !d; });
    if (!dialogStack.empty()) {
        currentDialog = dialogStack.back();
        Restack();
        StartCoroutine(ExecuteWalkIn(), "ExecuteWalkIn");
    }
    // Runs last, when the stack already has its new state, so a callback may show another dialog.
    if (callback) callback();
}

bool DialogManager::HasShownDialog() const {
    return std::any_of(dialogStack.begin(), dialogStack.end(),
                       [](const engine::Ref<BaseDialog>& d) { return static_cast<bool>(d); });
}

// Searches from the top down and skips empty handles, so a destroyed dialog does not hide a live
// one beneath it.
BaseDialog* DialogManager::TopDialog() const {
    for (auto it = dialogStack.rbegin(); it != dialogStack.rend(); ++it) {
        if (*it) return it->get();
    }
    return nullptr;
}

void DialogManager::HideAll() {
    while (BaseDialog* top = TopDialog()) {
        // _Hide refuses any dialog but the current one, so top is made current first. Each pass
        // then removes at least one entry, which ends the loop.
        currentDialog = top;
        _Hide(top, nullptr);
    }
    dialogStack.clear();
}

void DialogManager::OnBackKey() {
    if (BaseDialog* top = TopDialog()) {
        // Makes the top dialog current before it handles the key, so that a Hide call from its
        // handler passes the check in _Hide.
        currentDialog = top;
        top->OnBackKey();
    }
}

void DialogManager::Restack() {
    int order = kBaseSortingOrder;
    // An empty handle or a dialog without a canvas uses up no number: with three entries and the
    // middle one gone, the others get 100 and 101. A dialog stacked twice ends with the order of
    // its higher entry.
    for (const engine::Ref<BaseDialog>& d : dialogStack) {
        if (d && d->_canv) d->_canv->SetSortingOrder(order++);
    }
}

void DialogManager::ReleaseTextures(BaseDialog& dialog) {
    // No sharing test is passed, so only atlases built by the art catalog are spared.
    ReleaseOwnAtlases(dialog.texturesUnloadWhenDestroy, nullptr);
}

}  // namespace auraduel
