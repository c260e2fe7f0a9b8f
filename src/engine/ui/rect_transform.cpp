/*
 * Turns anchors, pivot, offset and size into a rectangle, and maps rectangles from UI space to the
 * device.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/resources/component_registry.h"

namespace engine {

// Maps two opposite corners and sorts them again, since a negative scale swaps them: x from 10 to
// 30 at scale -1 gives x = -30 and width 20.
Rect UIMapping::Apply(const Rect& r) const {
    const Vector2 a = Apply(Vector2{r.x, r.y});
    const Vector2 b = Apply(Vector2{r.xMax(), r.yMax()});
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

Rect ComputeAnchoredRect(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                         Vector2 anchoredPosition, Vector2 sizeDelta) {
    const Vector2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    const Vector2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    const Vector2 size = (hi - lo) + sizeDelta;
    // The pivot sits at the same fraction of the anchor span as it does of the rectangle.
    const Vector2 anchorPoint{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
    const Vector2 pivotAt = anchorPoint + anchoredPosition;
    // In a parent at 0 and 200 wide, anchors 0 and 1, pivot 0.5 and sizeDelta -20 give a size of
    // 180, the pivot at 100 and the left edge at 10.
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

void RectTransform::Deserialize(ComponentReader& reader) {
    reader.Read("anchorMin", anchorMin_);
    reader.Read("anchorMax", anchorMax_);
    reader.Read("pivot", pivot_);
    reader.Read("anchoredPosition", anchoredPosition_);
    reader.Read("sizeDelta", sizeDelta_);
}

}  // namespace engine
