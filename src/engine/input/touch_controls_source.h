#pragma once
// The on-screen stick and buttons, worked by fingers or the mouse. The window loop forwards
// pointer events in window pixels; the source maps them into design coordinates (the fixed
// resolution the controls are laid out in, origin top left, y down) and hit-tests circles.
//
// - A pointer that goes down on a visible button holds that button until it lifts, wherever it
//   slides meanwhile (a thumb drifting off BLOCK keeps blocking). When buttons overlap, the one
//   whose centre is nearest wins.
// - A pointer that goes down inside the stick's grab circle (and on no button) takes the stick,
//   unless another pointer already has it. The stick reads the pointer's offset from the stick
//   centre over the stick radius, cut to length 1, through a radial dead zone; up is +1.
// - Each pointer works one control, so a finger on the stick and others on buttons work at once.
// - A hidden button does not respond; hiding a held button releases it.
// - A button pressed and released between two frames is still held for one frame.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/device_events.h"
#include "engine/input/input_source.h"

namespace engine {

struct TouchStickLayout {
    Vector2 center{200, 540};
    float radius = 110;      // full deflection at this distance from the centre
    float grabRadius = 200;  // a pointer going down within this distance takes the stick
    float deadZone = 0.15f;  // fraction of the radius
    std::string horizontal = "Horizontal";
    std::string vertical = "Vertical";
};

struct TouchButtonLayout {
    std::string control;
    Vector2 center;
    float radius = 55;
    bool visible = true;
};

struct TouchControlsLayout {
    Vector2 designSize{1280, 720};
    TouchStickLayout stick;
    std::vector<TouchButtonLayout> buttons;
};

class TouchControlsSource : public InputSource, public InputEventSink {
  public:
    static constexpr std::size_t kMaxPointers = 10;

    explicit TouchControlsSource(TouchControlsLayout layout);

    // Set-up work (allocates); lets go of every pointer.
    void SetControlsLayout(TouchControlsLayout layout);
    const TouchControlsLayout& ControlsLayout() const { return layout_; }

    // Window size in pixels: the design area is scaled uniformly to fit and centred (the same
    // letterboxing the renderer uses). Until called, window pixels are design units.
    void SetScreenSize(float width, float height);
    // Or an explicit mapping: design = (window - offset) / scale.
    void SetScreenMapping(float scale, Vector2 offset);
    Vector2 ScreenToDesign(Vector2 window) const;

    // False when the layout has no such button.
    bool SetButtonVisible(std::string_view control, bool visible);
    bool IsButtonVisible(std::string_view control) const;

    // For drawing the controls.
    bool IsButtonHeld(std::size_t index) const;
    bool IsStickHeld() const { return stickPointer_ >= 0; }
    // Offset of the knob from the stick centre in design units, cut to the radius (y down).
    Vector2 StickKnobOffset() const;
    // What the axes read now: y up, dead zone applied.
    Vector2 StickValue() const;

    void ReleaseAll();

    void Bind(const InputLayout& layout) override;
    void Sample(InputFrame& frame) override;
    void OnInputEvent(const InputEvent& event) override;

  private:
    static constexpr int kNone = -1;
    static constexpr int kStick = -2;

    struct Pointer {
        bool active = false;
        std::int64_t id = 0;
        int control = kNone;  // kNone, kStick or a button index
        Vector2 position;     // design units
    };

    Pointer* FindPointer(std::int64_t id);
    void Down(std::int64_t id, Vector2 design);
    void Up(Pointer& p);
    int HitButton(Vector2 design) const;
    int ButtonIndex(std::string_view control) const;

    TouchControlsLayout layout_;
    const InputLayout* bound_ = nullptr;
    std::vector<ButtonId> buttonIds_;    // parallel to layout_.buttons
    std::vector<std::uint8_t> pressed_;  // went down since the last sample
    AxisId horizontal_;
    AxisId vertical_;
    std::array<Pointer, kMaxPointers> pointers_{};
    int stickPointer_ = -1;  // index into pointers_
    float scale_ = 1.0f;
    Vector2 offset_;
};

}  // namespace engine
