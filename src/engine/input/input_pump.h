#pragma once
// Samples an input service at the start of every frame, before any component runs: the frame
// system whoever owns the service adds to the runtime (the program for its controls, a battle
// runner or a test for their own).
//
//   engine::InputPump pump(input);
//   runtime.AddSystem(&pump);   // and RemoveSystem before the pump goes
#include "engine/core/runtime.h"
#include "engine/input/input_service.h"

namespace engine {

class InputPump final : public FrameSystem {
  public:
    explicit InputPump(InputService& input) : input_(input) {}
    void EarlyUpdate() override { input_.BeginFrame(); }

  private:
    InputService& input_;
};

}  // namespace engine
