#pragma once
// Anchored rectangles of the UI canvas.
//
// UI space is the canvas's design resolution in pixels with (0, 0) at the top-left corner and y
// going down, the same way round as the render device and the pointer events, so a position read
// off a screenshot is the position to write in a template.
//
// A rectangle is placed inside its parent's rectangle:
//   anchorMin, anchorMax   fractions of the parent (0, 0 top-left; 1, 1 bottom-right). Equal
//                          anchors pin a point; different anchors stretch with the parent.
//   pivot                  fraction of this rectangle that sits on the anchor point; it is also
//                          the centre of the object's scale.
//   anchoredPosition       offset of the pivot from the anchor point, pixels.
//   sizeDelta              the size minus the anchored span: with equal anchors it is the size.
// The object's Transform adds to this: localPosition (x, y in pixels, y down) moves the
// rectangle, localScale scales it and everything below it about the pivot (tweens of banners and
// panels drive these). Rotation is not applied to UI.
//
// Template component "RectTransform", fields: "anchorMin", "anchorMax", "pivot",
// "anchoredPosition", "sizeDelta" ([x, y] each). An object under a canvas without a
// RectTransform fills its parent's rectangle.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {

class ComponentReader;

// How a subtree's local UI coordinates map to device pixels: screen = local × scale + offset,
// per axis (the UI is never rotated, so this is all it takes).
struct UIMapping {
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};

    Vector2 Apply(Vector2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    // `inner` applied first, then this.
    UIMapping Then(const UIMapping& inner) const {
        return {{scale.x * inner.scale.x, scale.y * inner.scale.y},
                {inner.offset.x * scale.x + offset.x, inner.offset.y * scale.y + offset.y}};
    }
    // The rectangle's image, normalised so width and height are not negative.
    Rect Apply(const Rect& r) const;
};

// The rectangle that the anchors, pivot, position and size give inside `parent`.
Rect ComputeAnchoredRect(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                         Vector2 anchoredPosition, Vector2 sizeDelta);

class RectTransform : public Component {
  public:
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v) { pivot_ = v; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }

    // Results of the last layout pass (Canvas::UpdateLayout), zero before the first:
    // the rectangle in its parent's UI space (before this object's scale), its size, and where
    // it landed on the device in pixels.
    const Rect& rect() const { return rect_; }
    Vector2 size() const { return {rect_.width, rect_.height}; }
    const Rect& screenRect() const { return screenRect_; }
    const UIMapping& mapping() const { return mapping_; }

    void Deserialize(ComponentReader& reader);

  private:
    friend class Canvas;
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0, 0};
    Vector2 sizeDelta_{100, 100};
    Rect rect_;
    Rect screenRect_;
    UIMapping mapping_;
};

}  // namespace engine
