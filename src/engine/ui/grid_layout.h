#pragma once
// Lays its children out in a grid of equal cells, in child order, left to right then top to
// bottom, and can size its own rectangle to fit them (the content of a scrolling list).
//
// Template component "GridLayout", fields:
//   "cellSize": [w, h], "spacing": [x, y]     pixels
//   "padding": [left, top, right, bottom]     pixels
//   "columns": int                            0: as many as fit the width
//   "fitWidth", "fitHeight": bool             resize this rectangle to the content
// Inactive children take no cell. The children's RectTransforms are overwritten (anchored and
// pivoted at the top-left, sized to the cell); children without one fill their cell.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class ComponentReader;

struct GridPadding {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class GridLayout : public Component {
  public:
    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 v) { cellSize_ = v; }
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 v) { spacing_ = v; }
    GridPadding padding() const { return padding_; }
    void SetPadding(GridPadding p) { padding_ = p; }
    int columns() const { return columns_; }
    void SetColumns(int c) { columns_ = c < 0 ? 0 : c; }
    bool fitWidth() const { return fitWidth_; }
    void SetFitWidth(bool on) { fitWidth_ = on; }
    bool fitHeight() const { return fitHeight_; }
    void SetFitHeight(bool on) { fitHeight_ = on; }

    // Columns used for `count` children in a rectangle `width` wide (at least 1).
    int ColumnsFor(int count, float width) const;
    // The size the content needs for `count` children in `columns` columns, padding included.
    Vector2 ContentSize(int count, int columns) const;
    // Top-left corner of cell `index`, relative to the rectangle's top-left.
    Vector2 CellPosition(int index, int columns) const;

    void Deserialize(ComponentReader& reader);

  private:
    Vector2 cellSize_{100, 100};
    Vector2 spacing_{0, 0};
    GridPadding padding_;
    int columns_ = 0;
    bool fitWidth_ = false;
    bool fitHeight_ = false;
};

}  // namespace engine
