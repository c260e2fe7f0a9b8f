#pragma once
#include "engine/core/runtime.h"

namespace auraduel {

// Marks its object as persistent: the object and its children survive scene loads. The boot
// scene's services sit under it.
class GlobalData : public engine::Component {
  protected:
    void Awake() override { runtime().scenes().DontDestroyOnLoad(&gameObject()); }
};

}  // namespace auraduel
