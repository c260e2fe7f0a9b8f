#pragma once
// Every full screen is a View: a component on the root of the screen's template, with the
// screen's own canvas. All views of a group are made once when the group loads and are then
// only shown and hidden (the canvas enabled or not); ViewManager moves from one to the next
// through the hooks below, in this order: old PreWalkOut, WalkOut, WalkedOut, (hidden), new
// Setup, PreWalkIn, WalkIn, WalkedIn. docs/screens.md describes the screens and their
// templates.
//
// Template fields of every view: "viewID" (a ViewIndex name or number) and
// "texturesUnloadWhenDestroy" (names of sprite atlases that only this screen uses; released
// each time it has walked out, never when another screen or a battle shares them).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/enum_names.h"
#include "common/game_enums.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Canvas;
class ComponentReader;
}  // namespace engine

namespace auraduel {

template <>
struct EnumNames<ViewIndex> {
    static constexpr std::string_view type = "ViewIndex";
    static constexpr std::array<std::pair<std::string_view, ViewIndex>, 17> values = {{
        {"NONE", ViewIndex::NONE},
        {"EmptyView", ViewIndex::EmptyView},
        {"MenuView", ViewIndex::MenuView},
        {"ArcadeView", ViewIndex::ArcadeView},
        {"VersusView", ViewIndex::VersusView},
        {"PrepareFightView", ViewIndex::PrepareFightView},
        {"UnlockFighterView", ViewIndex::UnlockFighterView},
        {"PauseView", ViewIndex::PauseView},
        {"HelpView", ViewIndex::HelpView},
        {"SelectModeView", ViewIndex::SelectModeView},
        {"ShopView", ViewIndex::ShopView},
        {"RewardView", ViewIndex::RewardView},
        {"IAPShopView", ViewIndex::IAPShopView},
        {"TutorialView", ViewIndex::TutorialView},
        {"ChallengesView", ViewIndex::ChallengesView},
        {"BossView", ViewIndex::BossView},
        {"TournamentView", ViewIndex::TournamentView},
    }};
};

template <>
struct EnumNames<ViewGroupIndex> {
    static constexpr std::string_view type = "ViewGroupIndex";
    static constexpr std::array<std::pair<std::string_view, ViewGroupIndex>, 2> values = {{
        {"MainViewGroup", ViewGroupIndex::MainViewGroup},
        {"InGameViewGroup", ViewGroupIndex::InGameViewGroup},
    }};
};

// Parameters a switch hands to the target's Setup. Screens that take some derive from it.
class ViewParams {
  public:
    virtual ~ViewParams() = default;
};

class View : public engine::Component {
  public:
    ViewIndex viewID = ViewIndex::NONE;
    std::vector<std::string> texturesUnloadWhenDestroy;
    engine::Ref<engine::Canvas> _canv;

    virtual void Setup(const ViewParams* viewParams);
    virtual void Refresh() {}
    virtual bool PreWalkIn() { return true; }
    virtual bool PreWalkOut() { return true; }
    virtual void WalkedIn() {}
    virtual void WalkedOut() {}
    // Seconds the walk animations last.
    virtual float WalkIn() { return 0.0f; }
    virtual float WalkOut() { return 0.0f; }
    virtual void SetActiveView(bool isActive);

    // The back control (Escape, a pad's B or Back, a phone's back key) pressed while this view
    // is shown, walked in, and nothing covers it. Screens with a back button go back.
    virtual void OnBackKey() {}

    // The handler a button of the template names ("OnBack", "OnSelectMode" with its arg), or
    // none. Init binds them.
    virtual std::function<void()> FindHandler(std::string_view name, int arg);

    // Finds the view's own canvas and binds the template's buttons to their handlers.
    void Init();
    bool IsVisible() const;

    // Template fields shared by every view; a screen's own Deserialize calls it first.
    void DeserializeView(engine::ComponentReader& reader);
    void Deserialize(engine::ComponentReader& reader) { DeserializeView(reader); }
};

// The empty screen: shows nothing (between scenes, and over a running battle).
class EmptyView : public View {};

}  // namespace auraduel
