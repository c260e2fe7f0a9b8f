#pragma once
// Shows dialogs over the current screen and keeps the shown ones in a stack, so that a dialog
// opened over another returns to it when closed. The dialog group "UI/MainDialogGroup" is
// loaded once at boot, under the manager, and lives for the whole run, so dialogs can be shown
// in every scene. When a scene change starts (a cover fades in) every dialog is hidden, without
// running callbacks: none is left over the next scene, and no answer reaches a screen that is
// about to go.
//
// Dialogs are held by checked handles. The dialog on top is drawn above the others (its canvas
// order follows its place in the stack).
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "common/singleton_mono.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "ui/base_dialog.h"

namespace engine {
class ComponentReader;
class Template;
}  // namespace engine

namespace auraduel {

class DialogGroup : public engine::Component {
  public:
    std::vector<std::shared_ptr<const engine::Template>> dialogObjectList;
    std::vector<engine::Ref<BaseDialog>> dialogList;

    void InitDialogs();
    BaseDialog* SpawmDialog(DialogIndex dialogID);
    void DespawnDialog(DialogIndex dialogID);
    BaseDialog* GetDialog(DialogIndex dialogID) const;

    void Deserialize(engine::ComponentReader& reader);
};

class DialogManager : public SingletonMono<DialogManager> {
  public:
    static constexpr std::string_view kGroupPath = "UI/MainDialogGroup";
    // Canvas order of the lowest shown dialog; each one above it is one higher. Above every
    // screen, below the covers.
    static constexpr int kBaseSortingOrder = 100;

    std::vector<engine::Ref<BaseDialog>> dialogStack;
    engine::Ref<BaseDialog> currentDialog;
    engine::Ref<DialogGroup> _dialogGroup;

    engine::Routine DoInitalize();

    static void Show(DialogIndex dialogID);
    static void Show(DialogIndex dialogID, std::shared_ptr<const DialogParams> params);
    static void Hide();
    static void Hide(std::function<void()> callback);
    static void Hide(BaseDialog* dialog);
    static void HideAndRun(BaseDialog* dialog, std::function<void()> callback);
    engine::Routine ExecuteWalkIn();
    engine::Routine ExecuteWalkOut();

    void _Show(DialogIndex dialogID, std::shared_ptr<const DialogParams> params);
    void _Hide(BaseDialog* dialog, std::function<void()> callback);

    // A dialog is on show (the stack is not empty).
    bool HasShownDialog() const;
    BaseDialog* TopDialog() const;
    // Hides every shown dialog, top first, running no callback.
    void HideAll();
    // The back control: to the dialog on top.
    void OnBackKey();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void ReleaseTextures(BaseDialog& dialog);
    void Restack();

    engine::Event<>::Id sceneChangeListener_ = 0;
};

}  // namespace auraduel
