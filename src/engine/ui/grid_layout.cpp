/*
 * Works out grid placement as plain arithmetic on the stored fields and moves no children itself.
 * The count from ColumnsFor has to go unchanged to both ContentSize and CellPosition, or the size
 * and the cell positions disagree.
 */
#include "engine/ui/grid_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_fields.h"

namespace engine {

int GridLayout::ColumnsFor(int count, float width) const {
    if (columns_ > 0) return columns_;
    const float inner = width - padding_.left - padding_.right;
    const float step = cellSize_.x + spacing_.x;
    // The last column has no gap after it, hence the added spacing: 100 wide cells with a gap of
    // 10 in 320 give 330 / 110 = 3. The small term keeps a rounding error from losing a column
    // that just fits.
    int fit = step > 0 ? static_cast<int>(std::floor((inner + spacing_.x) / step + 1e-4f)) : 1;
    // A grid that sizes its own width has no width to fit into: one row.
    if (fitWidth_) fit = std::max(1, count);
    return std::max(1, fit);
}

Vector2 GridLayout::ContentSize(int count, int columns) const {
    columns = std::max(1, columns);
    const int usedColumns = std::min(count, columns);
    // Rounds up: 7 children in 3 columns give 9 / 3 = 3 rows.
    const int rows = count > 0 ? (count + columns - 1) / columns : 0;
    const auto extent = [](int n, float cell, float gap) {
        return n > 0 ? n * cell + (n - 1) * gap : 0.0f;
    };
    return {padding_.left + padding_.right + extent(usedColumns, cellSize_.x, spacing_.x),
            padding_.top + padding_.bottom + extent(rows, cellSize_.y, spacing_.y)};
}

Vector2 GridLayout::CellPosition(int index, int columns) const {
    columns = std::max(1, columns);
    const int col = index % columns, row = index / columns;
    return {padding_.left + col * (cellSize_.x + spacing_.x),
            padding_.top + row * (cellSize_.y + spacing_.y)};
}

void GridLayout::Deserialize(ComponentReader& reader) {
    reader.Read("cellSize", cellSize_);
    reader.Read("spacing", spacing_);
    reader.Read("padding", padding_);
    // SetColumns turns a negative count into 0, the automatic setting.
    if (reader.Read("columns", columns_)) SetColumns(columns_);
    reader.Read("fitWidth", fitWidth_);
    reader.Read("fitHeight", fitHeight_);
}

}  // namespace engine
