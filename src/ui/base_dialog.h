#pragma once
// Dialogs: small panels over the current screen (a message, a yes/no question, the credits).
// Like screens they are made once, with their group, and only shown and hidden (the canvas
// enabled or not). DialogManager keeps the shown ones in a stack; only the top one takes
// input: it is drawn above the others, its backdrop takes every pointer, and the back control
// goes to it.
//
// Template fields of every dialog: "dialogID" (a DialogIndex name or number) and
// "texturesUnloadWhenDestroy" (sprite atlases only this dialog uses, released when it hides).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/enum_names.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Canvas;
class ComponentReader;
}  // namespace engine

namespace auraduel {

enum class DialogIndex : int {
    NONE = -1,
    PauseDialog = 0,
    MessageDialog = 2,
    DailyLoginDialog = 4,
    YesNoDialog = 6,
    CreditDialog = 7,
};

enum class DialogGroupIndex : int { MainDialogGroup = 0, InGameDialogGroup = 1 };

template <>
struct EnumNames<DialogIndex> {
    static constexpr std::string_view type = "DialogIndex";
    static constexpr std::array<std::pair<std::string_view, DialogIndex>, 6> values = {{
        {"NONE", DialogIndex::NONE},
        {"PauseDialog", DialogIndex::PauseDialog},
        {"MessageDialog", DialogIndex::MessageDialog},
        {"DailyLoginDialog", DialogIndex::DailyLoginDialog},
        {"YesNoDialog", DialogIndex::YesNoDialog},
        {"CreditDialog", DialogIndex::CreditDialog},
    }};
};

class DialogParams {
  public:
    DialogParams() = default;
    virtual ~DialogParams() = default;
};

class MessageDialogParams : public DialogParams {
  public:
    explicit MessageDialogParams(std::string _msg) : msg(std::move(_msg)) {}
    std::string msg;
};

class YesNoDialogParams : public DialogParams {
  public:
    YesNoDialogParams(std::string _title, std::string _msg, std::function<void(bool)> cb)
        : title(std::move(_title)), msg(std::move(_msg)), _callback(std::move(cb)) {}
    std::string title;
    std::string msg;
    std::function<void(bool)> _callback;
};

class BaseDialog : public engine::Component {
  public:
    DialogIndex dialogID = DialogIndex::NONE;
    std::vector<std::string> texturesUnloadWhenDestroy;
    engine::Ref<engine::Canvas> _canv;

    virtual void Setup(const DialogParams* dialogParams);
    virtual void WalkIn() {}
    virtual void WalkOut() {}
    virtual void SetActiveDialog(bool isActive);
    // The back control while this dialog is on top: closes it the way its close or no button
    // would.
    virtual void OnBackKey();

    // The handler a button of the template names, or none (see button_handler.h).
    virtual std::function<void()> FindHandler(std::string_view name, int arg);

    // Finds the dialog's canvas and binds the template's buttons to their handlers.
    void Init();
    bool IsVisible() const;

    void DeserializeDialog(engine::ComponentReader& reader);
    void Deserialize(engine::ComponentReader& reader) { DeserializeDialog(reader); }
};

}  // namespace auraduel
