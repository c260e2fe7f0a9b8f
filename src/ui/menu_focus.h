#pragma once
// Keyboard and pad use of the menus. The focus sits on one button of the layer that takes
// input: a video's own layer while one shows, else the dialog on top if one is shown, else the
// screen on show. The direction controls
// move it to the nearest button that way (only buttons that can be clicked now and that
// nothing covers), submit clicks it, and a frame drawn round it shows where it is once a key
// or pad has been used. It starts on the layer's "defaultFocus" button (button_handler.h), or
// the first button in reading order; while a cover, a switch or a walk is under way there is
// no focus.
//
// Template component "MenuFocus" (on its own canvas, above the dialogs and under the covers),
// field "highlight" (a RectTransform node with the frame's Image).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace engine {
class Button;
class Canvas;
class ComponentReader;
class RectTransform;
}  // namespace engine

namespace auraduel {

class MenuFocus : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> highlight;

    engine::Button* focused() const { return focus_.get(); }
    // The frame is drawn (a key or pad moved or used the focus).
    bool visible() const { return visible_; }

    void Deserialize(engine::ComponentReader& reader);

  protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

  private:
    struct Candidate {
        engine::Button* button;
        engine::Rect screen;  // design pixels
    };
    engine::Canvas* ActiveLayer() const;
    void Collect(engine::Canvas& layer, std::vector<Candidate>& out) const;
    const Candidate* Find(const std::vector<Candidate>& list, const engine::Button* b) const;
    engine::Button* Default(const std::vector<Candidate>& list) const;
    engine::Button* Move(const std::vector<Candidate>& list, engine::Vector2 dir) const;

    engine::Ref<engine::Canvas> layer_;
    engine::Ref<engine::Button> focus_;
    engine::Ref<engine::Canvas> ownCanvas_;
    std::vector<Candidate> scratch_;
    bool visible_ = false;
    float pulse_ = 0.0f;
};

}  // namespace auraduel
