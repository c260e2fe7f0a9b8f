#pragma once
// How the game flow reaches the screens without depending on them: the view framework (ui/,
// ViewManager) implements this and hands itself to GameManager (GameManager::viewNavigator)
// when it initialises at boot. Services then switch screens through it: the menu scene's default
// view once it has loaded, EmptyView when a battle starts, the view groups in the transit scene.
// Without one (a headless battle, a test) those steps are skipped.
#include <functional>

#include "common/game_enums.h"
#include "engine/core/routine.h"

namespace auraduel {

class ViewNavigator {
  public:
    virtual ~ViewNavigator() = default;
    // Switches to `view`; `switchAction` (may be empty) runs once it has walked in.
    virtual void SwitchView(ViewIndex view, std::function<void()> switchAction) = 0;
    // Replaces the loaded view group; the transit scene waits for it to finish.
    virtual engine::Routine DoSwitchViewGroup(ViewGroupIndex group) = 0;
};

}  // namespace auraduel
