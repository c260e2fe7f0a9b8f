#pragma once
// A pad that code holds: tests, the autopilot and demo players set buttons and axes directly.
// What is set stays set, like a real pad, until it is released or changed; Tap holds a button for
// exactly the next frame. Named calls resolve through the layout the pad was bound to (a short
// scan, no allocation); an unknown name is ignored and logged once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_source.h"

namespace engine {

class VirtualPad : public InputSource {
  public:
    void Bind(const InputLayout& layout) override;
    void Sample(InputFrame& frame) override;

    void SetButton(ButtonId id, bool held);
    void SetButton(std::string_view name, bool held) { SetButton(Resolve(name), held); }
    void Hold(ButtonId id) { SetButton(id, true); }
    void Hold(std::string_view name) { SetButton(name, true); }
    void Release(ButtonId id) { SetButton(id, false); }
    void Release(std::string_view name) { SetButton(name, false); }
    // Held for the next sampled frame only. A button that is also held stays held, so a tap
    // on it gives no new press.
    void Tap(ButtonId id);
    void Tap(std::string_view name) { Tap(Resolve(name)); }

    // Clamped to -1..1 when sampled.
    void SetAxis(AxisId id, float value);
    void SetAxis(std::string_view name, float value) { SetAxis(ResolveAxis(name), value); }

    // Lets go of every button, cancels taps and centres every axis.
    void ReleaseAll();

    bool IsHeld(ButtonId id) const;
    float Axis(AxisId id) const;

  private:
    ButtonId Resolve(std::string_view name);
    AxisId ResolveAxis(std::string_view name);
    void ReportUnknown(char tag, std::string_view name);

    const InputLayout* layout_ = nullptr;
    std::vector<std::uint8_t> held_;
    std::vector<std::uint8_t> tapped_;
    std::vector<float> axes_;
    std::vector<std::string> reported_;
};

}  // namespace engine
