#pragma once
// The battle HUD's on-screen controls holder; the fighter shows or hides the transform button.
#include "common/singleton_mono.h"
#include "engine/core/game_object.h"

namespace auraduel {

class InputGUIHandle : public SingletonMono<InputGUIHandle> {
  public:
    engine::GameObject* transformBtn = nullptr;

    // Shows (true) or hides (false) the transform button.
    void EnableTransform(bool isEnable);

    // The last value asked for, for tests (also when the HUD has no button).
    bool transformEnabled = false;
    int enableTransformCalls = 0;
};

}  // namespace auraduel
