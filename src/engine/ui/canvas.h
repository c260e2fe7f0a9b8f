#pragma once
// The UI canvas: a screen-space overlay drawn after the world, laid out in a design resolution.
//
// A Canvas sits on the root object of a UI tree. Its rectangle is the whole screen measured in
// the canvas's reference resolution: the device's design size is fitted to the reference by a
// scale factor between width-match and height-match (`matchWidthOrHeight` 0 matches the width,
// 1 the height), so a layout made for 1280 × 720 keeps its proportions on other sizes.
// Disabling the Canvas component hides the tree and stops its buttons (how screens show and
// hide). Canvases draw in ascending `sortingOrder` (equal orders in creation order), and the
// last drawn gets pointers first. A Canvas below another canvas only adds its enabled flag.
//
// Template component "Canvas", fields: "sortingOrder" (int), "referenceResolution" ([w, h],
// default [1280, 720]), "matchWidthOrHeight" (0..1, default 0.5).
//
// Template component "CanvasGroup", fields: "alpha" (0..1, multiplies everything below),
// "interactable" (false turns off the buttons below), "blocksRaycasts" (false lets pointers
// through everything below). Tweens fade it through ITweenAlpha; clips animate "alpha".
#include <cstdint>
#include <vector>

#include "engine/anim/animation_receivers.h"
#include "engine/core/component.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Button;
class ComponentReader;
class Graphic;
class UIBatch;

class CanvasGroup : public Component, public AnimatedPropertyReceiver, public ITweenAlpha {
  public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = Clamp01(a); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

    float GetTweenAlpha() const override { return alpha_; }
    void SetTweenAlpha(float a) override { SetAlpha(a); }
    bool GetAnimatedProperty(int propertyHash, float& value) const override;
    void SetAnimatedProperty(int propertyHash, float value) override;

    void Deserialize(ComponentReader& reader);

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

// One laid-out element of a canvas, in draw order.
struct UINode {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;  // null for a plain container
    Button* button = nullptr;
    int parent = -1;  // index of the parent node, -1 for the canvas root
    Rect rect;        // local UI space
    Rect screen;      // device pixels
    UIMapping map;    // local UI space to device pixels
    float alpha = 1;  // product of the canvas groups above and on it
    bool interactable = true;
    bool blocksRaycasts = true;
};

class Canvas : public Component {
  public:
    Canvas();
    ~Canvas() override;

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; }
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float m) { matchWidthOrHeight_ = Clamp01(m); }

    // Device pixels per canvas pixel for a device of `screen` design pixels.
    float ScaleFactorFor(Vector2 screen) const;
    // The canvas's own rectangle in canvas pixels (after UpdateLayout).
    const Rect& rect() const { return rect_; }
    float scaleFactor() const { return scale_; }

    // Lays out the whole tree for a device of `screen` design pixels: every RectTransform's
    // rect, screenRect and mapping, and the node list below. Inactive objects and disabled
    // canvases below are left out. Allocates nothing once the list has grown to the tree.
    void UpdateLayout(Vector2 screen);
    const std::vector<UINode>& nodes() const { return nodes_; }

    // Draws the nodes of the last layout.
    void Draw(UIBatch& batch);

    // A canvas that is active and enabled and has no canvas above it.
    bool IsRoot() const;
    uint64_t creationIndex() const { return creationIndex_; }
    // Every canvas alive, in creation order.
    static const std::vector<Canvas*>& All();

    void Deserialize(ComponentReader& reader);

  private:
    void LayoutChildren(Transform& parent, int parentNode, const Rect& parentRect,
                        const UIMapping& parentMap, float alpha, bool interactable,
                        bool blocksRaycasts);

    int sortingOrder_ = 0;
    Vector2 referenceResolution_{1280, 720};
    float matchWidthOrHeight_ = 0.5f;
    Rect rect_;
    float scale_ = 1;
    std::vector<UINode> nodes_;
    uint64_t creationIndex_;
};

}  // namespace engine
