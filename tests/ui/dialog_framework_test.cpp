// The dialog stack and the simple dialogs, on recording dialogs and the shipped dialog classes.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "framework_rig.h"
#include "services/global_gui.h"
#include "ui/simple_dialogs.h"

namespace auraduel::testing {
namespace {

using D = DialogIndex;

// Looks up dialogs by index in the fixture's group, whose slots hold recording dialogs or shipped
// classes. None of these tests steps a frame after SetUp, so the effects of Show, Hide and the
// scene change are expected before the call returns.
class DialogFramework : public FrameworkTest {
  protected:
    BaseDialog* Get(D d) { return dialogs->_dialogGroup->GetDialog(d); }
};

// Closing the top dialog pops one stack entry and walks the one below in again.
TEST_F(DialogFramework, AStackReturnsToTheDialogUnderneath) {
    DialogManager::Show(D::MessageDialog);
    DialogManager::Show(D::YesNoDialog);
    EXPECT_EQ(dialogs->currentDialog.get(), Get(D::YesNoDialog));
    // The top one is drawn above the other.
    EXPECT_GT(Get(D::YesNoDialog)->_canv->sortingOrder(),
              Get(D::MessageDialog)->_canv->sortingOrder());
    // Drops the hooks of the two Show calls, so the list below holds what Hide alone caused: the
    // top walks out before the lower one walks in, and the lower one gets no second Setup.
    Journal::lines.clear();
    DialogManager::Hide();
    EXPECT_FALSE(Get(D::YesNoDialog)->IsVisible());
    EXPECT_TRUE(Get(D::MessageDialog)->IsVisible());
    EXPECT_EQ(dialogs->currentDialog.get(), Get(D::MessageDialog));
    EXPECT_EQ(Journal::Hooks(),
              (std::vector<std::string>{"YesNoDialog.WalkOut", "MessageDialog.WalkIn"}));
}

// HideAndRun must be given the top dialog. Here MessageDialog lies under YesNoDialog, so the call
// only logs both names: the stack keeps its two entries and the callback is dropped, not kept for
// a later Hide.
TEST_F(DialogFramework, HidingTheWrongDialogChangesNothingAndLosesItsCallback) {
    DialogManager::Show(D::MessageDialog);
    DialogManager::Show(D::YesNoDialog);
    engine::LogCapture log;
    bool ran = false;
    DialogManager::HideAndRun(Get(D::MessageDialog), [&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.Contains("[DialogManager] Hide wrong dialog!!!"));
    EXPECT_TRUE(log.Contains("Current dialog: YesNoDialog"));
    EXPECT_TRUE(log.Contains("Hide dialog: MessageDialog"));
    EXPECT_EQ(dialogs->dialogStack.size(), 2u);
    EXPECT_TRUE(Get(D::MessageDialog)->IsVisible());
}

// Two cases of an empty stack differ. Before any Show, Hide drops its callback; after the last
// dialog was closed, another Hide walks that same dialog out again and does run the callback.
TEST_F(DialogFramework, HideWithNothingShownDoesNothingAndHidingTheLastAgainRepeats) {
    bool ran = false;
    DialogManager::Hide([&] { ran = true; });
    EXPECT_FALSE(ran);
    DialogManager::Show(D::MessageDialog);
    DialogManager::Hide();
    Journal::lines.clear();
    DialogManager::Hide([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(Journal::Hooks(), std::vector<std::string>{"MessageDialog.WalkOut"});
}

// The stack holds one entry per Show, even for the same dialog. Two Shows give size 2, the first
// Hide leaves one entry and the dialog visible, and the second empties the stack.
TEST_F(DialogFramework, ADialogShownTwiceStaysUpUntilBothAreClosed) {
    DialogManager::Show(D::MessageDialog);
    DialogManager::Show(D::MessageDialog);
    EXPECT_EQ(dialogs->dialogStack.size(), 2u);
    DialogManager::Hide();
    EXPECT_TRUE(Get(D::MessageDialog)->IsVisible());
    DialogManager::Hide();
    EXPECT_FALSE(Get(D::MessageDialog)->IsVisible());
    EXPECT_FALSE(dialogs->HasShownDialog());
}

TEST_F(DialogFramework, YesAndNoAnswerAfterTheDialogHasGone) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        // The fixture puts a real YesNoDialog in the DailyLoginDialog slot; the YesNoDialog slot
        // holds a recorder.
        auto* ask = dynamic_cast<YesNoDialog*>(Get(D::DailyLoginDialog));
        ASSERT_NE(ask, nullptr);
        std::vector<std::string> order;
        DialogManager::Show(D::DailyLoginDialog,
                            std::make_shared<YesNoDialogParams>("Title", "Sure?", [&](bool answer) {
                                // Visibility is read inside the callback, so an answer given
                                // before the dialog is hidden puts a different text in the list.
                                // Comparing the whole list also catches a second answer.
                                order.push_back(ask->IsVisible() ? "answer while shown"
                                                                 : std::string("answered ") +
                                                                       (answer ? "yes" : "no"));
                            }));
        EXPECT_EQ(ask->LBL_CONTENT->text(), "Sure?");
        yes ? ask->OnYES() : ask->OnNO();
        EXPECT_EQ(order, std::vector<std::string>{std::string("answered ") + (yes ? "yes" : "no")});
    }
}

TEST_F(DialogFramework, CreditPagesWrapBothWays) {
    auto* credits = dynamic_cast<CreditDialog*>(Get(D::CreditDialog));
    ASSERT_NE(credits, nullptr);
    DialogManager::Show(D::CreditDialog);
    // Gives the index of the active page, or -1 when none or several are active, so a page left on
    // after a turn fails the test too.
    const auto shown = [&] {
        int page = -1, count = 0;
        for (size_t i = 0; i < credits->contentList.size(); ++i) {
            if (credits->contentList[i]->activeSelf()) {
                page = static_cast<int>(i);
                ++count;
            }
        }
        return count == 1 ? page : -1;
    };
    EXPECT_EQ(shown(), 0);
    struct Turn {
        bool next;
        int page;
    };
    // With three pages, going on from page 2 wraps to 0 and going back from page 0 wraps to 2. The
    // turns run on from each other, so their order matters.
    for (Turn t : {Turn{true, 1}, Turn{true, 2}, Turn{true, 0}, Turn{false, 2}, Turn{false, 1},
                   Turn{false, 0}}) {
        t.next ? credits->OnNextPage() : credits->OnPrevPage();
        EXPECT_EQ(shown(), t.page);
    }
}

// The event clears the whole stack, not just the top entry, and a pending question gets neither
// yes nor no.
TEST_F(DialogFramework, AStartingSceneChangeHidesEveryDialogWithoutAnswering) {
    bool answered = false;
    DialogManager::Show(D::MessageDialog);
    DialogManager::Show(D::DailyLoginDialog, std::make_shared<YesNoDialogParams>(
                                                 "", "Quit?", [&](bool) { answered = true; }));
    GlobalGUI::sceneChangeStarting.Invoke();
    EXPECT_FALSE(dialogs->HasShownDialog());
    EXPECT_FALSE(Get(D::MessageDialog)->IsVisible());
    EXPECT_FALSE(Get(D::DailyLoginDialog)->IsVisible());
    EXPECT_FALSE(answered);
}

// The fixture group has no PauseDialog, so Show must log it and push nothing on the stack.
TEST_F(DialogFramework, AnUnknownDialogLogsAndChangesNothing) {
    engine::LogCapture log;
    DialogManager::Show(D::PauseDialog);
    EXPECT_TRUE(log.Contains("No dialog template for PauseDialog"));
    EXPECT_FALSE(dialogs->HasShownDialog());
}

}  // namespace
}  // namespace auraduel::testing
