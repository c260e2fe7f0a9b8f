/*
 * Moves the program from one screen to the next and loads the group those screens live in.
 * _SwitchView stores the target, its parameters and its action in the manager's fields, then
 * starts ExecuteWalkOut or, with no screen up, calls LoadNextView directly. LoadNextView prepares
 * the target from those fields and starts ExecuteWalkIn, which makes it current. A group must be
 * loaded before a switch can find its target. Update deals with waiting notices and back presses,
 * and two adapters let the game flow and the battle make the same requests.
 */
#include "ui/view_manager.h"

#include <algorithm>
#include <utility>

#include "common/game_config.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/io/prefs.h"
#include "engine/resources/resources.h"
#include "services/ads_manager.h"
#include "services/game_manager.h"
#include "services/global_gui.h"
#include "ui/dialog_manager.h"
#include "ui/group_util.h"
#include "ui/menu_controls.h"
#include "ui/screen_util.h"
#include "ui/view_group.h"

namespace auraduel {

namespace {

// Falls back to the number for a value without a name, so the log line still tells which screen
// was asked for.
std::string NameOf(ViewIndex v) {
    const std::string_view name = EnumToString(v);
    return name.empty() ? std::to_string(static_cast<int>(v)) : std::string(name);
}

}  // namespace

ViewManager::ViewManager() : standByPos(-1000000, 0, 0), originPos(0, 0, 0) {}

namespace {

class Navigation final : public ViewNavigator {
  public:
    // With no manager alive the request is dropped, and `action` with it: a caller must not count
    // on the action running.
    void SwitchView(ViewIndex view, std::function<void()> action) override {
        if (ViewManager* m = ViewManager::Existing())
            m->_SwitchView(view, nullptr, std::move(action));
    }
    engine::Routine DoSwitchViewGroup(ViewGroupIndex group) override {
        ViewManager* m = ViewManager::Existing();
        if (!m) co_return;
        co_await m->DoSwitchViewGroup(group);
    }
};

class Screens final : public BattleScreens {
  public:
    void ShowPauseScreen() override {
        if (ViewManager* m = ViewManager::Existing()) m->ShowPauseScreen();
    }
    bool IsPauseScreenUp() const override {
        const ViewManager* m = ViewManager::Existing();
        return m && m->IsPauseScreenUp();
    }
    void ShowRewardScreen() override {
        if (ViewManager* m = ViewManager::Existing()) m->ShowRewardScreen();
    }
    void ShowSetupError(const std::string& reason) override {
        if (ViewManager* m = ViewManager::Existing()) m->LeaveRefusedBattle(reason);
    }
};

}  // namespace

// The adapter holds no state and looks the manager up on each call, so a stored reference stays
// valid when the manager is gone or replaced.
ViewNavigator& ViewManager::Navigator() {
    static Navigation navigation;
    return navigation;
}

BattleScreens& ViewManager::BattleScreensOfTheGame() {
    static Screens screens;
    return screens;
}

void ViewManager::Awake() {
    if (!singleton) singleton = this;
}

// --- Boot and groups -----------------------------------------------------------------------

engine::Routine ViewManager::DoInitalize() {
    // The game flow switches screens through the view manager from now on.
    GameManager::I()->viewNavigator = &Navigator();
    // The history is static and outlives any one manager, so entries from an earlier one have to
    // be dropped here.
    stackView.clear();
    co_await engine::NextFrame();
    LoadGroup(ViewGroupIndex::MainViewGroup);
    co_await engine::NextFrame();
    SwitchView(ViewIndex::EmptyView);
    co_await engine::NextFrame();
}

void ViewManager::LoadGroup(ViewGroupIndex index) {
    const std::string_view path =
        index == ViewGroupIndex::InGameViewGroup ? kInGameGroupPath : kMainGroupPath;
    engine::GameObject* go = engine::Resources::Instance().Instantiate(path, &transform());
    ViewGroup* group = go ? go->GetComponent<ViewGroup>() : nullptr;
    // A root without a ViewGroup is destroyed again and the handle left empty; GetView then
    // returns none and each switch ends in LoadNextView's error.
    if (!group) {
        engine::Log::Error("[ViewManager] The screen group '" + std::string(path) +
                           "' did not load; no screen can be shown");
        if (go) engine::Destroy(go);
        viewGroup = nullptr;
        return;
    }
    go->transform().SetLocalPosition({0, 0, 0});
    go->transform().SetLocalScale({1, 1, 1});
    viewGroup = group;
    group->InitViews();
}

void ViewManager::SwitchViewGroup(ViewGroupIndex index) {
    StartCoroutine(DoSwitchViewGroup(index), "DoSwitchViewGroup");
}

void ViewManager::StopWalks() {
    StopCoroutine("ExecuteWalkIn");
    StopCoroutine("ExecuteWalkOut");
}

engine::Routine ViewManager::DoSwitchViewGroup(ViewGroupIndex index) {
    // A walk of the old group must not go on into screens that are about to be destroyed.
    StopWalks();
    if (ViewGroup* old = viewGroup.get()) engine::Destroy(&old->gameObject());
    viewGroup = nullptr;
    currentView = nullptr;
    nextView = nullptr;
    co_await engine::NextFrame();
    LoadGroup(index);
    co_await engine::NextFrame();
    // The state is reset a second time because a switch may have been requested during the two
    // frames above. The new group starts with no current screen and no history, so its first
    // switch loads at once and pushes nothing. Until that screen has walked in, walkedIn_ stays
    // false and IsSwitching holds back the back control and the notices.
    stackView.clear();
    currentViewIndex = ViewIndex::EmptyView;
    currentView = nullptr;
    nextView = nullptr;
    paramSwitchView = nullptr;
    walkedIn_ = false;
    co_await engine::NextFrame();
}

// --- Switches ------------------------------------------------------------------------------

void ViewManager::SwitchView(ViewIndex viewID) {
    I()->_SwitchView(viewID, nullptr, nullptr);
}

void ViewManager::SwitchView(ViewIndex viewID, std::function<void()> action) {
    I()->_SwitchView(viewID, nullptr, std::move(action));
}

void ViewManager::SwitchView(ViewIndex viewID, std::shared_ptr<const ViewParams> params,
                             std::function<void()> action) {
    I()->_SwitchView(viewID, std::move(params), std::move(action));
}

void ViewManager::SwitchView(std::function<void()> action) {
    I()->_SwitchView(ViewIndex::EmptyView, nullptr, std::move(action));
}

void ViewManager::SwitchPrevious(std::shared_ptr<const ViewParams> params,
                                 std::function<void()> action) {
    if (stackView.empty()) {
        engine::Log::Warning("[ViewManager] No screen to go back to");
        return;
    }
    // The top is read but not removed here; _SwitchView pops it because the target matches. With
    // MenuView, SelectModeView in the history, going back from VersusView opens SelectModeView and
    // leaves only MenuView.
    I()->_SwitchView(stackView.back(), std::move(params), std::move(action));
}

void ViewManager::BackEmptyWithView(ViewIndex viewID, std::shared_ptr<const ViewParams> params,
                                    std::function<void()> action) {
    stackView.clear();
    // _SwitchView still pushes the screen being left, so after a switch from RewardView to
    // MenuView the history holds RewardView alone.
    I()->_SwitchView(viewID, std::move(params), std::move(action));
}

void ViewManager::RefreshView() {
    if (View* v = I()->currentView.get()) v->Refresh();
}

View* ViewManager::GetView(ViewIndex viewID) {
    ViewGroup* group = I()->viewGroup.get();
    return group ? group->GetView(viewID) : nullptr;
}

void ViewManager::ShowPauseScreen() {
    _SwitchView(ViewIndex::PauseView, nullptr, nullptr);
}

bool ViewManager::IsPauseScreenUp() const {
    // The frame that closed it counts too: the key press that resumed the battle must not
    // pause it again.
    return currentViewIndex == ViewIndex::PauseView ||
           pauseClosedFrame_ == runtime().clock().frameCount;
}

void ViewManager::ShowRewardScreen() {
    _SwitchView(ViewIndex::RewardView, nullptr, nullptr);
}

void ViewManager::LeaveRefusedBattle(const std::string& reason) {
    // Only stored here, since the battle is still up; Update shows it through ShowPendingNotice
    // once a menu screen has walked in.
    pendingNotice_ = "This battle cannot start: " + reason + ".";
    GameManager::I()->ClearToMenu(ViewIndex::MenuView);
    GlobalGUI* covers = GlobalGUI::Existing();
    // The build stopped before the opening that lifts the battle's cover.
    if (LoadBattle* cover = covers ? covers->loadBattle.get() : nullptr) cover->HideLoadBattle();
    LoadMainMenu* back = covers ? covers->loadMainMenu.get() : nullptr;
    if (!back || !back->ShowBackground(SceneIndex::EmptyScene)) {
        // Without its cover the way back still has to happen, or the player is left in an empty
        // battle.
        runtime().scenes().LoadScene(SceneIndex::EmptyScene);
    }
}

bool ViewManager::ShowPendingNotice() {
    if (IsSwitching()) return false;
    // Not over a battle or its pause and result screens: the menus are where the player reads.
    if (currentViewIndex == ViewIndex::EmptyView || currentViewIndex == ViewIndex::PauseView ||
        currentViewIndex == ViewIndex::RewardView) {
        return false;
    }
    if (GlobalGUI::Existing() && GlobalGUI::I()->IsAnyOverlayShown()) return false;
    if (!DialogManager::Existing() || DialogManager::I()->HasShownDialog()) return false;
    // Both sources are emptied by reading them, so they are read only after every check that could
    // hold the message back. A refused battle goes first; the save notice is then not taken and
    // waits for a later frame.
    std::string notice = std::exchange(pendingNotice_, std::string());
    if (notice.empty()) notice = engine::Prefs::Instance().TakeSaveProblemNotice();
    if (notice.empty()) return false;
    ShowMessage(notice);
    return true;
}

void ViewManager::_SwitchView(ViewIndex viewID, std::shared_ptr<const ViewParams> viewParams,
                              std::function<void()> action) {
    StopWalks();
    // Must run before currentViewIndex is overwritten, as that is the only record that the pause
    // screen was up. If it closes in frame 500, IsPauseScreenUp is still true in 500 and false in
    // 501.
    if (currentViewIndex == ViewIndex::PauseView && viewID != ViewIndex::PauseView) {
        pauseClosedFrame_ = runtime().clock().frameCount;
    }
    currentViewIndex = viewID;
    paramSwitchView = std::move(viewParams);
    switchAction = std::move(action);
    walkedIn_ = false;
    // From MenuView to VersusView pushes MenuView; switching to MenuView again finds it on top and
    // pops it instead of pushing VersusView. The pushed index comes from the view itself, because
    // currentViewIndex already names the target.
    if (!stackView.empty() && stackView.back() == viewID) {
        stackView.pop_back();
    } else if (View* current = currentView.get()) {
        stackView.push_back(current->viewID);
    }
    if (!currentView) {
        LoadNextView();
    } else {
        StartCoroutine(ExecuteWalkOut(), "ExecuteWalkOut");
    }
}

engine::Routine ViewManager::ExecuteWalkOut() {
    if (View* v = currentView.get()) {
        v->PreWalkOut();
        co_await engine::WaitForSeconds{v->WalkOut()};
    } else {
        co_await engine::NextFrame();
    }
    if (View* v = currentView.get()) v->WalkedOut();
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    // Looked up again after every wait, since the view can be destroyed with its group in the
    // meantime.
    if (View* v = currentView.get()) {
        ReleaseTextures(*v);
        if (ViewGroup* group = viewGroup.get()) group->DespawnView(v->viewID);
    }
    // From here on a new switch finds nothing to walk out and goes straight to LoadNextView.
    currentView = nullptr;
    co_await engine::NextFrame();
    LoadNextView();
    co_await engine::NextFrame();
}

void ViewManager::LoadNextView() {
    ViewGroup* group = viewGroup.get();
    // A view still prepared from an earlier request never became current, so no walk-out would
    // hide it.
    if (View* prepared = nextView.get(); prepared && group) group->DespawnView(prepared->viewID);
    nextView = group ? group->SpawmView(currentViewIndex) : nullptr;
    // With no target nothing walks in: walkedIn_ stays false, and IsSwitching reports true until a
    // later switch succeeds.
    if (!nextView) {
        engine::Log::Error("[ViewManager] Not found " + NameOf(currentViewIndex));
        return;
    }
    // SpawmView has already enabled the canvas, so the view is kept far off at standByPos during
    // Setup and PreWalkIn, and ExecuteWalkIn then brings it to originPos.
    MoveViewToStandByViewsArea(nextView.get());
    // The manager keeps the parameters only until the next switch or group swap replaces them, so
    // a view must copy what it needs later instead of keeping the pointer.
    nextView->Setup(paramSwitchView.get());
    // Setup may itself have switched (or destroyed the group): only a view still prepared
    // walks in.
    if (nextView) StartCoroutine(ExecuteWalkIn(), "ExecuteWalkIn");
}

engine::Routine ViewManager::ExecuteWalkIn() {
    currentView = nextView;
    nextView = nullptr;
    View* v = currentView.get();
    if (!v) co_return;
    v->viewID = currentViewIndex;
    v->PreWalkIn();
    // PreWalkIn may have lost the view, so the checked handle is read again instead of using `v`;
    // the same holds after the wait below.
    if (View* still = currentView.get()) {
        MoveViewToCamera(still);
        co_await engine::WaitForSeconds{still->WalkIn()};
    }
    if (View* shown = currentView.get()) {
        walkedIn_ = true;
        shown->WalkedIn();
        // The action may switch again; it is not cleared (the next switch overwrites it).
        if (switchAction) {
            // Runs a copy, because a switch made inside the action assigns switchAction and would
            // destroy the callable while it is still executing.
            std::function<void()> action = switchAction;
            action();
        }
    }
}

void ViewManager::MoveViewToStandByViewsArea(View* view) {
    view->transform().SetLocalScale({1, 1, 1});
    view->transform().SetLocalPosition(standByPos);
}

void ViewManager::MoveViewToCamera(View* view) {
    view->transform().SetLocalScale({1, 1, 1});
    view->transform().SetLocalPosition(originPos);
}

void ViewManager::ReleaseTextures(View& view) {
    ViewGroup* group = viewGroup.get();
    // Answers whether another view of the group also lists the atlas. If two screens name the same
    // one, leaving either reports it as shared; without a group nothing counts as sharing.
    ReleaseOwnAtlases(view.texturesUnloadWhenDestroy, [group, &view](const std::string& name) {
        if (!group) return false;
        for (const engine::Ref<View>& other : group->viewList) {
            if (!other || other.get() == &view) continue;
            const auto& list = other->texturesUnloadWhenDestroy;
            if (std::find(list.begin(), list.end(), name) != list.end()) return true;
        }
        return false;
    });
}

bool ViewManager::IsSwitching() const {
    return !walkedIn_ || static_cast<bool>(nextView);
}

// During a walk-out currentViewIndex already names the target while currentView is still the old
// screen, so both are compared.
bool ViewManager::IsShown(ViewIndex view) const {
    const View* v = currentView.get();
    return v && walkedIn_ && currentViewIndex == view && v->viewID == view;
}

// --- The back control ----------------------------------------------------------------------

void ViewManager::Update() {
    // Polled, not raised: a save can fail on any screen, and the message waits until nothing
    // covers the menu it goes on. A back press in the frame it comes up does not close it unread.
    if (ShowPendingNotice()) return;
    if (!MenuControls::Pressed(MenuControls::kBack)) return;
    // A video over everything takes the back key (closing it early), and nothing under it does.
    if (AdsManager::Existing() && AdsManager::I()->IsShowingVideo()) {
        AdsManager::I()->OnBackKey();
        return;
    }
    // The video check stands above this one so that a video can take the key even during a switch.
    // Below it, a cover swallows the press, then a dialog takes it, and only then the screen, so
    // one press never acts on two layers.
    if (IsSwitching()) return;
    if (GlobalGUI::Existing() && GlobalGUI::I()->IsAnyOverlayShown()) return;
    if (DialogManager::Existing() && DialogManager::I()->HasShownDialog()) {
        DialogManager::I()->OnBackKey();
        return;
    }
    if (View* v = currentView.get()) v->OnBackKey();
}

}  // namespace auraduel
