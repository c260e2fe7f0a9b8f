#pragma once
// The transit scene's one component. When it starts it fades the music out and, by
// GameManager's loadDirection, swaps the screen group, frees what the last scene left and
// loads the next scene asynchronously (the battle, or the menu scene). Each plain step is
// followed by a wait of one frame.
#include "common/singleton_mono.h"
#include "engine/core/routine.h"

namespace auraduel {

class LoadEmptySceneHandle : public engine::Component {
  protected:
    void Start() override;

  private:
    engine::Routine ToBattle(bool switchGroup);
    engine::Routine ToMenu();
    engine::Routine FreeAndLoad(int sceneIndex);
};

}  // namespace auraduel
