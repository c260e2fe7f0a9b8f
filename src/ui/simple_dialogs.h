#pragma once
// The message dialog (one text, one button), the yes/no question and the paged credits.
//
// Template components, besides the dialog fields (base_dialog.h):
//   "MessageDialog": "msg" (Text node). Handler: "OnBack".
//   "YesNoDialog":   "LBL_CONTENT" (Text node). Handlers: "OnYES", "OnNO". The title is a text
//                    of the template; the question's own title is not shown.
//   "CreditDialog":  "contentList" (page nodes). Handlers: "OnNextPage", "OnPrevPage",
//                    "OnClose"; "LBL_PAGE" (Text node, optional) shows "2 / 3".
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "ui/base_dialog.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace auraduel {

class MessageDialog : public BaseDialog {
  public:
    engine::Ref<engine::Text> msg;

    void Setup(const DialogParams* params) override;
    void OnBack();
    std::function<void()> FindHandler(std::string_view name, int arg) override;
    void Deserialize(engine::ComponentReader& reader);
};

class YesNoDialog : public BaseDialog {
  public:
    engine::Ref<engine::Text> LBL_CONTENT;
    std::function<void(bool)> _callback;

    void Setup(const DialogParams* params) override;
    void OnYES();
    void OnNO();
    // Back answers no.
    void OnBackKey() override { OnNO(); }
    std::function<void()> FindHandler(std::string_view name, int arg) override;
    void Deserialize(engine::ComponentReader& reader);

  private:
    void Answer(bool yes);
};

class CreditDialog : public BaseDialog {
  public:
    std::vector<engine::Ref<engine::GameObject>> contentList;
    int currentPage = 0;
    engine::Ref<engine::Text> LBL_PAGE;

    void Setup(const DialogParams* params) override;
    void ShowPage();
    void OnNextPage();
    void OnPrevPage();
    void OnClose();
    std::function<void()> FindHandler(std::string_view name, int arg) override;
    void Deserialize(engine::ComponentReader& reader);
};

}  // namespace auraduel
