#pragma once
// A device or program that feeds the input service: keyboard, gamepad, the on-screen stick and
// buttons, a script, or code driving a virtual pad. Once per frame the service hands every source
// the same InputFrame, and each source reports what it holds right now. Sources never see each
// other's reports and cannot undo them: a button is held when any source holds it, and an axis
// takes the value of largest magnitude any source reports.
#include <cmath>
#include <cstdint>
#include <span>

#include "engine/input/input_layout.h"

namespace engine {

class InputFrame {
  public:
    InputFrame(std::span<std::uint8_t> held, std::span<float> axes) : held_(held), axes_(axes) {}

    // Ids outside the layout are ignored, so a source bound to an older, smaller layout is safe.
    void Hold(ButtonId id) {
        if (id.IsValid() && static_cast<std::size_t>(id.index) < held_.size()) {
            held_[static_cast<std::size_t>(id.index)] = 1;
        }
    }

    // Values are clamped to -1..1 and a NaN counts as 0. On equal magnitudes the earlier source
    // keeps its value, so the result depends only on the order sources were added.
    void SetAxis(AxisId id, float value) {
        if (!id.IsValid() || static_cast<std::size_t>(id.index) >= axes_.size()) return;
        if (!(value == value)) return;  // NaN
        if (value > 1.0f) value = 1.0f;
        if (value < -1.0f) value = -1.0f;
        float& slot = axes_[static_cast<std::size_t>(id.index)];
        if (std::fabs(value) > std::fabs(slot)) slot = value;
    }

    std::size_t ButtonCount() const { return held_.size(); }
    std::size_t AxisCount() const { return axes_.size(); }

  private:
    std::span<std::uint8_t> held_;
    std::span<float> axes_;
};

class InputSource {
  public:
    virtual ~InputSource() = default;

    // Called when the source is added to a service and again whenever the service's layout gains
    // names. Resolve names to ids here, not in Sample. The layout outlives the source's time in
    // the service.
    virtual void Bind(const InputLayout& layout) = 0;

    // Called once per frame, in the order the sources were added. Must not allocate.
    virtual void Sample(InputFrame& frame) = 0;
};

}  // namespace engine
