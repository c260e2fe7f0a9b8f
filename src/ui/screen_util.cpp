/*
 * Shared helpers for the menu screens: the test for whether a screen may act, switches made behind
 * the cover, messages and greyed buttons. The three covered switches differ only in the step they
 * hand to Covered, which runs it at once or passes it to the cover. Services are looked up with
 * Existing before I(), so a scene without one of them still works.
 */
#include "ui/screen_util.h"

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "services/ads_manager.h"
#include "services/global_gui.h"
#include "ui/dialog_manager.h"
#include "ui/view_manager.h"

namespace auraduel {

bool IsVideoShowing() {
    return AdsManager::Existing() && AdsManager::I()->IsShowingVideo();
}

void PlayMenuSound(MenuSoundIndex index) {
    if (AudioManager::Existing()) AudioManager::I()->PlaySound(index);
}

// A manager that does not exist counts as nothing in the way. Handlers ask this before they play a
// sound or change state, so a refused click leaves no trace.
bool ScreenCanAct() {
    if (IsVideoShowing()) return false;
    if (GlobalGUI::Existing() && GlobalGUI::I()->IsAnyOverlayShown()) return false;
    if (ViewManager::Existing() && ViewManager::I()->IsSwitching()) return false;
    if (DialogManager::Existing() && DialogManager::I()->HasShownDialog()) return false;
    return true;
}

namespace {
// With no cover in the scene the switch runs before this returns, and the result is true.
// Otherwise the cover takes ownership of the function and its answer is passed on.
bool Covered(std::function<void()> doSwitch) {
    LoadUIView* cover = GlobalGUI::Existing() ? GlobalGUI::I()->loadUIView.get() : nullptr;
    if (!cover) {
        doSwitch();
        return true;
    }
    return cover->StartoadView(std::move(doSwitch));
}
}  // namespace

bool CoveredSwitch(ViewIndex view) {
    // The view is captured by value because the cover may run the function after this call has
    // returned.
    return Covered([view] { ViewManager::SwitchView(view); });
}

bool CoveredSwitchPrevious() {
    return Covered([] { ViewManager::SwitchPrevious(nullptr, nullptr); });
}

bool CoveredBackEmptyWithView(ViewIndex view) {
    return Covered([view] { ViewManager::BackEmptyWithView(view, nullptr, nullptr); });
}

void ShowMessage(const std::string& text) {
    DialogManager::Show(DialogIndex::MessageDialog, std::make_shared<MessageDialogParams>(text));
}

void EndCover() {
    if (GlobalGUI::Existing()) {
        if (LoadUIView* cover = GlobalGUI::I()->loadUIView.get()) cover->EndLoadView(nullptr);
    }
}

void SetButtonAvailable(engine::Button* button, bool available) {
    if (!button) return;
    button->SetInteractable(available);
    std::vector<engine::Graphic*> graphics;
    button->gameObject().GetComponentsInChildren(graphics, true);
    const engine::Color grey{0.55f, 0.55f, 0.6f, 0.8f};
    for (engine::Graphic* g : graphics) {
        // The button's own target graphic is left out; the loop tints the other graphics below the
        // button, such as its caption and icon.
        if (g == button->targetGraphic()) continue;
        // White is set explicitly, so calling this again with true takes off an earlier grey.
        g->SetStateTint(available ? engine::Color::white() : grey);
    }
}

}  // namespace auraduel
