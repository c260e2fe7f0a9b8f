#pragma once
// The battle HUD's on-screen controls: draws the stick and the seven buttons where the touch
// source lays them out, lights a button while it is held and moves the stick's knob with the
// thumb, and shows or hides the transform button for the fighter.
//
// The touch source (engine::TouchControlsSource) is the window loop's; SetTouchControls hands it
// over. Without one the controls are drawn from the default layout, none held. The drawing is
// built under `controlsRoot` (a node spanning the HUD canvas) when the handle starts; a bare
// handle, as fighter tests make through I(), draws nothing and still records what it was asked.
//
// Template component "InputGUIHandle", fields: "controlsRoot" (node with a RectTransform),
// "transformBtn" (node; by default the drawn transform button).
#include <string>
#include <string_view>
#include <vector>

#include "battle/free_band.h"
#include "common/singleton_mono.h"
#include "engine/core/color.h"
#include "engine/core/game_object.h"

namespace engine {
class ComponentReader;
class RectTransform;
class Text;
class TouchControlsSource;
class UIImage;
struct TouchControlsLayout;
}  // namespace engine

namespace auraduel {

// The caption of the on-screen button of `control` ("TRANSFORM" for "TRANSFORM_POWER").
std::string_view TouchButtonLabel(std::string_view control);

class InputGUIHandle : public SingletonMono<InputGUIHandle> {
  public:
    static constexpr std::string_view kTransformControl = "TRANSFORM_POWER";

    engine::GameObject* transformBtn = nullptr;
    engine::RectTransform* controlsRoot = nullptr;

    // Shows (true) or hides (false) the transform button; a hidden button does not respond to
    // touches either (the touch source ignores it).
    void EnableTransform(bool isEnable);

    // The touch source to draw and to show the transform button on; none to draw the default
    // layout. The source must outlive the handle or be replaced first. The current transform
    // visibility is applied to it at once.
    void SetTouchControls(engine::TouchControlsSource* source);
    engine::TouchControlsSource* touchControls() const { return touch_; }

    // One drawn control.
    struct ControlView {
        std::string control;  // the button's name; empty for the stick
        engine::GameObject* node = nullptr;
        engine::UIImage* face = nullptr;
        engine::Text* label = nullptr;
        engine::Color color;  // its colour at rest
        bool held = false;    // lit as held in the last update
    };
    const std::vector<ControlView>& controls() const { return views_; }
    // The drawn button of that name, or none.
    const ControlView* FindControl(std::string_view control) const;
    engine::GameObject* stickKnob() const { return knob_; }

    // Whether the controls are on screen (their holder is active).
    bool ControlsShown() const;
    // The part of the picture between the stick and the buttons that the controls leave free,
    // with a small gap to both; the whole picture while the controls are not shown.
    FreeBand FreeMiddle() const;

    // Whether the transform button is shown (the last value asked for, also when the HUD has
    // no button).
    bool transformEnabled = false;

    void Deserialize(engine::ComponentReader& reader);

  protected:
    void Start() override;
    void Update() override;

  private:
    void Build(const engine::TouchControlsLayout& layout);
    void Refresh();

    engine::TouchControlsSource* touch_ = nullptr;
    std::vector<ControlView> views_;
    engine::GameObject* knob_ = nullptr;
    engine::GameObject* stickBase_ = nullptr;
    float stickRadius_ = 0;
    bool built_ = false;
};

}  // namespace auraduel
