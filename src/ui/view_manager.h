#pragma once
// Owner of the loaded screen group, the screen on show, the one being brought in and the
// history of screens left behind. A switch walks the current screen out and the target in as
// two named routines on the manager ("ExecuteWalkOut", "ExecuteWalkIn"); a new switch stops
// them first, so one transition runs at a time. With the screens' 0-second walks the target's
// WalkedIn (and the switch action) comes on the fifth frame after the request.
//
// History: a switch to the screen on top of the history pops it (a return); any other switch
// from a current screen pushes that screen. BackEmptyWithView clears it first. The history is
// one list for the whole program, cleared by every group swap.
//
// Views are held by checked handles: a screen destroyed with its group reads as none, and a
// group swap stops the walk routines of the old group before it goes.
//
// The manager also reads the menu's back control once per frame (a press, not a hold) and hands
// it to the dialog on top, or else to the screen on show, only when no cover, switch or walk is
// under way. See docs/screens.md.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_screens.h"
#include "common/game_enums.h"
#include "common/singleton_mono.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "services/view_navigator.h"
#include "ui/view.h"

namespace auraduel {

class ViewGroup;

class ViewManager : public SingletonMono<ViewManager> {
  public:
    static constexpr std::string_view kMainGroupPath = "UI/MainViewGroup";
    static constexpr std::string_view kInGameGroupPath = "UI/IngameViewGroup";

    ViewManager();

    ViewIndex currentViewIndex = ViewIndex::NONE;
    engine::Vector3 standByPos;
    engine::Vector3 originPos;
    std::function<void()> switchAction;
    engine::Ref<View> currentView;
    engine::Ref<View> nextView;
    static inline std::vector<ViewIndex> stackView;
    std::shared_ptr<const ViewParams> paramSwitchView;
    engine::Ref<ViewGroup> viewGroup;

    // Boot step: a new history, the main group, the empty screen; a frame after each.
    engine::Routine DoInitalize();

    // The switches act on the one manager, ViewManager::I().
    static void SwitchView(ViewIndex viewID);
    static void SwitchView(ViewIndex viewID, std::function<void()> switchAction);
    static void SwitchView(ViewIndex viewID, std::shared_ptr<const ViewParams> viewParams,
                           std::function<void()> switchAction);
    static void SwitchView(std::function<void()> switchAction);  // to EmptyView
    // To the screen on top of the history. With an empty history there is nowhere to go back
    // to: one warning, and the screen stays.
    static void SwitchPrevious(std::shared_ptr<const ViewParams> viewParams,
                               std::function<void()> switchAction);
    static void BackEmptyWithView(ViewIndex viewID, std::shared_ptr<const ViewParams> viewParams,
                                  std::function<void()> switchAction);
    static void RefreshView();
    static View* GetView(ViewIndex viewID);

    void SwitchViewGroup(ViewGroupIndex index);
    engine::Routine DoSwitchViewGroup(ViewGroupIndex index);
    void MoveViewToStandByViewsArea(View* view);
    void MoveViewToCamera(View* view);

    // The body of every switch.
    void _SwitchView(ViewIndex viewID, std::shared_ptr<const ViewParams> viewParams,
                     std::function<void()> switchAction);
    void LoadNextView();

    // A walk-out or walk-in is under way.
    bool IsSwitching() const;
    // `view` is on show and has walked in.
    bool IsShown(ViewIndex view) const;

    // For the battle (through BattleScreensOfTheGame): the pause and reward screens.
    void ShowPauseScreen();
    bool IsPauseScreenUp() const;
    void ShowRewardScreen();
    // The battle was refused while it was built (its data did not read): its cover goes, the
    // game goes back to the main menu, and the menu shows why in the message dialog.
    void LeaveRefusedBattle(const std::string& reason);

    // What the game flow and the battle reach the screens through: they forward to the view
    // manager alive at the time (none: nothing happens).
    static ViewNavigator& Navigator();
    static BattleScreens& BattleScreensOfTheGame();

  protected:
    void Awake() override;
    void Update() override;

  private:
    // What the player must hear once, in the message dialog, as soon as a menu screen is up with
    // no cover or other dialog over it: a refused battle, then a store whose progress cannot be
    // saved (Prefs::TakeSaveProblemNotice).
    // True when it showed one now.
    bool ShowPendingNotice();
    std::string pendingNotice_;
    engine::Routine ExecuteWalkOut();
    engine::Routine ExecuteWalkIn();
    void LoadGroup(ViewGroupIndex index);
    void ReleaseTextures(View& view);
    void StopWalks();

    bool walkedIn_ = false;
    uint64_t pauseClosedFrame_ = 0;
};

}  // namespace auraduel
