#pragma once
// The keyboard as an input source. Bindings are data (a table of key, control, kind) that the
// game passes in, so a help overlay can list them and a player's own keys can replace them.
//
// A key pressed and released between two frames still holds its button for one frame, so a quick
// tap is never lost. Two opposite keys of one axis held together cancel out (the axis reads 0).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/device_events.h"
#include "engine/input/input_source.h"

namespace engine {

struct KeyBinding {
    KeyCode key = KeyCode::Unknown;
    std::string_view control;  // a button or axis name of the layout
    BindingKind kind = BindingKind::Button;
};

class KeyboardSource : public InputSource, public InputEventSink {
  public:
    explicit KeyboardSource(std::span<const KeyBinding> bindings);

    // Replaces the table (set-up work; it allocates). Keys held stay held.
    void SetBindings(std::span<const KeyBinding> bindings);
    // The table in use; its control names stay valid while the source lives.
    std::span<const KeyBinding> Bindings() const { return bindings_; }
    // The keys bound to a control, in table order ("J"; or "Left", "A" for Horizontal minus),
    // for help text.
    std::vector<KeyCode> KeysFor(std::string_view control,
                                 BindingKind kind = BindingKind::Button) const;

    void Bind(const InputLayout& layout) override;
    void Sample(InputFrame& frame) override;
    void OnInputEvent(const InputEvent& event) override;

    bool IsKeyDown(KeyCode key) const;
    void ReleaseAll();

  private:
    struct Resolved {
        ButtonId button;
        AxisId axis;
    };

    std::vector<std::string> names_;  // owns the control names of bindings_
    std::vector<KeyBinding> bindings_;
    std::vector<Resolved> resolved_;  // parallel to bindings_
    const InputLayout* layout_ = nullptr;
    // Per key: down now, and went down since the last sample.
    std::array<std::uint8_t, static_cast<std::size_t>(KeyCode::Count)> down_{};
    std::array<std::uint8_t, static_cast<std::size_t>(KeyCode::Count)> pressed_{};
    // Per axis id, scratch for Sample: sum of the directions held.
    std::vector<std::int8_t> axisMinus_;
    std::vector<std::int8_t> axisPlus_;
};

}  // namespace engine
