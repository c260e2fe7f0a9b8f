/*
 * Fills three small dialogs and answers their buttons. Setup puts the content in, and FindHandler
 * turns a handler name into a call on the dialog. The message and the credits close through
 * DialogManager::Hide, while the question hands its answer to HideAndRun along with the callback.
 */
#include "ui/simple_dialogs.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/text.h"
#include "ui/dialog_manager.h"
#include "ui/screen_util.h"

namespace auraduel {

// --- MessageDialog -------------------------------------------------------------------------

void MessageDialog::Setup(const DialogParams* params) {
    // The cast gives null for missing parameters and for those of another dialog. Both are logged,
    // and the text is emptied so that no earlier message stays on show.
    const auto* p = dynamic_cast<const MessageDialogParams*>(params);
    if (!p) engine::Log::Error("[MessageDialog] Shown without a message");
    if (msg) msg->SetText(p ? p->msg : std::string());
}

void MessageDialog::OnBack() {
    PlayMenuSound(MenuSoundIndex::CLICK);
    DialogManager::Hide();
}

std::function<void()> MessageDialog::FindHandler(std::string_view name, int) {
    if (name == "OnBack") return [this] { OnBack(); };
    return {};
}

void MessageDialog::Deserialize(engine::ComponentReader& r) {
    DeserializeDialog(r);
    r.ReadRef("msg", msg);
}

// --- YesNoDialog ---------------------------------------------------------------------------

void YesNoDialog::Setup(const DialogParams* params) {
    const auto* p = dynamic_cast<const YesNoDialogParams*>(params);
    if (!p) engine::Log::Error("[YesNoDialog] Shown without a question");
    // Without parameters the callback is cleared too, so an answer cannot reach whoever asked the
    // previous question.
    _callback = p ? p->_callback : nullptr;
    if (LBL_CONTENT) LBL_CONTENT->SetText(p ? p->msg : std::string());
}

void YesNoDialog::Answer(bool yes) {
    PlayMenuSound(MenuSoundIndex::CLICK);
    // The answer is taken now: the callback of a later Setup (the same dialog shown again
    // before this one closes) is not this question's.
    std::function<void(bool)> cb = _callback;
    // The lambda owns its copy of the callback. The test is needed because calling an empty
    // std::function throws.
    DialogManager::HideAndRun(this, [cb, yes] {
        if (cb) cb(yes);
    });
}

void YesNoDialog::OnYES() {
    Answer(true);
}

void YesNoDialog::OnNO() {
    Answer(false);
}

std::function<void()> YesNoDialog::FindHandler(std::string_view name, int) {
    if (name == "OnYES") return [this] { OnYES(); };
    if (name == "OnNO") return [this] { OnNO(); };
    return {};
}

void YesNoDialog::Deserialize(engine::ComponentReader& r) {
    DeserializeDialog(r);
    r.ReadRef("LBL_CONTENT", LBL_CONTENT);
}

// --- CreditDialog --------------------------------------------------------------------------

void CreditDialog::Setup(const DialogParams*) {
    // Pages count from 0 and the label from 1: page 0 of 3 reads "1 / 3". Each showing starts
    // again at the first page.
    currentPage = 0;
    ShowPage();
}

void CreditDialog::ShowPage() {
    // One pass turns the current page on and the others off, so the page shown before needs no
    // tracking.
    for (size_t i = 0; i < contentList.size(); ++i) {
        if (contentList[i]) contentList[i]->SetActive(static_cast<int>(i) == currentPage);
    }
    if (LBL_PAGE) {
        LBL_PAGE->SetText(std::to_string(currentPage + 1) + " / " +
                          std::to_string(contentList.size()));
    }
}

void CreditDialog::OnNextPage() {
    PlayMenuSound(MenuSoundIndex::CLICK);
    currentPage += 1;
    // After the last page comes the first: with 3 pages, 2 becomes 3 and then 0. An empty list
    // also ends at 0.
    if (currentPage >= static_cast<int>(contentList.size())) currentPage = 0;
    ShowPage();
}

void CreditDialog::OnPrevPage() {
    PlayMenuSound(MenuSoundIndex::CLICK);
    currentPage -= 1;
    // Going back from the first page leads to the last: with 3 pages, 0 becomes -1 and then 2. For
    // an empty list max turns -1 into 0, so currentPage is never left negative.
    if (currentPage < 0) currentPage = std::max(0, static_cast<int>(contentList.size()) - 1);
    ShowPage();
}

void CreditDialog::OnClose() {
    PlayMenuSound(MenuSoundIndex::CLICK);
    DialogManager::Hide();
}

std::function<void()> CreditDialog::FindHandler(std::string_view name, int) {
    if (name == "OnNextPage") return [this] { OnNextPage(); };
    if (name == "OnPrevPage") return [this] { OnPrevPage(); };
    if (name == "OnClose") return [this] { OnClose(); };
    return {};
}

void CreditDialog::Deserialize(engine::ComponentReader& r) {
    DeserializeDialog(r);
    r.ReadRef("contentList", contentList);
    r.ReadRef("LBL_PAGE", LBL_PAGE);
}

}  // namespace auraduel
