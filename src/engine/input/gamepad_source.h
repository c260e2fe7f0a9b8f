#pragma once
// Game controllers as one input source: any number of pads (up to kMaxPads at once), added and
// removed while the game runs. Every connected pad drives the same controls: a button is held
// when it is held on any pad, and each axis takes the pad pushed furthest.
//
// The left stick moves the stick axes through a radial dead zone; the D-pad pushes them fully
// (and wins over the stick on its axis). Buttons, D-pad and triggers map to controls through a
// table the game passes in. A pad that is removed lets go of
// everything it held in the next frame. A press and release between two frames still holds the
// button for one frame.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/device_events.h"
#include "engine/input/input_source.h"

namespace engine {

struct PadBinding {
    PadButton button = PadButton::South;
    std::string_view control;
    BindingKind kind = BindingKind::Button;
};

struct GamepadOptions {
    std::string stickHorizontal = "Horizontal";
    std::string stickVertical = "Vertical";  // up is +1
    float deadZone = 0.25f;                  // of full stick travel, radial
    float triggerPress = 0.5f;               // a trigger is held from here...
    float triggerRelease = 0.4f;             // ...until it falls below here
};

class GamepadSource : public InputSource, public InputEventSink {
  public:
    static constexpr std::size_t kMaxPads = 8;

    explicit GamepadSource(std::span<const PadBinding> bindings, GamepadOptions options = {});

    void SetBindings(std::span<const PadBinding> bindings);
    std::span<const PadBinding> Bindings() const { return bindings_; }
    const GamepadOptions& Options() const { return options_; }

    void Bind(const InputLayout& layout) override;
    void Sample(InputFrame& frame) override;
    void OnInputEvent(const InputEvent& event) override;

    std::size_t ConnectedCount() const;
    bool IsConnected(std::int32_t pad) const;
    // The left stick of a pad after the dead zone, y up; (0, 0) for an unknown pad.
    Vector2 Stick(std::int32_t pad) const;

  private:
    struct Pad {
        std::int32_t id = -1;
        bool connected = false;
        std::uint32_t down = 0;     // bit per PadButton
        std::uint32_t pressed = 0;  // went down since the last sample
        std::array<float, static_cast<std::size_t>(PadAxis::Count)> axes{};
    };
    struct Resolved {
        ButtonId button;
        AxisId axis;
    };

    Pad* Find(std::int32_t id);
    const Pad* Find(std::int32_t id) const;
    static void SetButton(Pad& pad, PadButton button, bool down);
    void OnTrigger(Pad& pad, PadButton button, float value);

    GamepadOptions options_;
    std::vector<std::string> names_;
    std::vector<PadBinding> bindings_;
    std::vector<Resolved> resolved_;
    const InputLayout* layout_ = nullptr;
    AxisId horizontal_;
    AxisId vertical_;
    std::array<Pad, kMaxPads> pads_{};
    std::vector<std::int8_t> axisMinus_;
    std::vector<std::int8_t> axisPlus_;
};

}  // namespace engine
