#pragma once
// The boot scene's conductor. When it starts it sets the frame rate and runs the services'
// initialisation strictly one after another: the view manager, the dialog manager, the game
// tables, the save data, the match record, the tournament; then, half a second later, the menu
// scene behind its loading cover.
//
// The tables come before the save because a new save reads the fighter table; if any table
// cannot be read the boot stops there with one error line naming it, and no save is built or
// stored without the tables (status Failed: the program exits with an error).
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace auraduel {

class BootGameManager : public engine::Component {
  public:
    enum class Status { Running, Done, Failed };
    static constexpr int kFrameRate = 45;
    static constexpr float kMenuDelaySeconds = 0.5f;

    // The last boot's progress and, when it failed, why (one sentence).
    static inline Status status = Status::Running;
    static inline std::string error;

  protected:
    void Start() override;

  private:
    engine::Routine DoInitalize();
};

}  // namespace auraduel
