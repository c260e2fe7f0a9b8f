// Grid layout of selection lists: cell positions in child order, column count, and the content
// rectangle fitted to the entries.
#include <gtest/gtest.h>

#include "ui_test_support.h"

namespace engine {
namespace {

using namespace ui_test;

TEST(GridLayout, CellPositionsColumnsAndContentSize) {
    Runtime runtime;
    auto* grid = GameObject::Create("Grid")->AddComponent<GridLayout>();
    grid->SetCellSize({100, 60});
    grid->SetSpacing({10, 5});
    grid->SetPadding({4, 8, 6, 2});

    struct Case {
        int columns;  // setting; 0 = as many as fit
        float width;
        int count;
        int expectColumns;
        Vector2 content;
    };
    const Case cases[] = {
        {3, 0, 7, 3, {4 + 6 + 320, 8 + 2 + 190}},  // 3 rows: 3 × 60 + 2 × 5
        {3, 0, 2, 3, {4 + 6 + 210, 8 + 2 + 60}},   // one partial row: only the used columns
        {0, 340, 5, 3, {330, 135}},                // 3 × 100 + 2 × 10 + 10 = 330 fits in 340
        {0, 329, 5, 2, {220, 200}},                // one pixel short of three
        {0, 50, 2, 1, {110, 135}},                 // narrower than a cell: still one column
        {4, 0, 0, 4, {10, 10}},                    // empty: padding only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("columns " + std::to_string(c.columns) + " width " + std::to_string(c.width) +
                     " count " + std::to_string(c.count));
        grid->SetColumns(c.columns);
        const int cols = grid->ColumnsFor(c.count, c.width);
        EXPECT_EQ(cols, c.expectColumns);
        const Vector2 size = grid->ContentSize(c.count, cols);
        EXPECT_FLOAT_EQ(size.x, c.content.x);
        EXPECT_FLOAT_EQ(size.y, c.content.y);
    }
    EXPECT_EQ(grid->CellPosition(0, 3), (Vector2{4, 8}));
    EXPECT_EQ(grid->CellPosition(2, 3), (Vector2{224, 8}));
    EXPECT_EQ(grid->CellPosition(4, 3), (Vector2{114, 73}));
}

TEST(GridLayout, PlacesActiveChildrenInOrderAndFitsTheContent) {
    UIScene scene(400, 300);
    Canvas* canvas = scene.AddCanvas();
    // A fighter list: content anchored to the top of its panel, stretched across it, growing
    // downwards with its rows.
    RectTransform* panel = AddRect(canvas, "Panel", {20, 10, 250, 200});
    GameObject* contentObj = GameObject::Create("Content", &panel->transform());
    auto* content = contentObj->AddComponent<RectTransform>();
    content->SetAnchors({0, 0}, {1, 0});
    content->SetPivot({0.5f, 0});
    content->SetSizeDelta({0, 0});
    auto* grid = contentObj->AddComponent<GridLayout>();
    grid->SetCellSize({70, 40});
    grid->SetSpacing({10, 10});
    grid->SetPadding({5, 5, 5, 5});
    grid->SetFitHeight(true);
    std::vector<Button*> entries;
    for (int i = 0; i < 8; ++i)
        entries.push_back(AddButton(content, "Item" + std::to_string(i), {0, 0, 1, 1}));
    entries[2]->gameObject().SetActive(false);  // a hidden entry takes no cell

    scene.ui->UpdateLayout();
    // 250 wide: (250 - 10 + 10) / 80 = 3 columns; 7 active entries: 3 rows.
    EXPECT_EQ(content->rect(), (Rect{20, 10, 250, 5 + 3 * 40 + 2 * 10 + 5}));
    const auto at = [&](int i) {
        return entries[static_cast<size_t>(i)]->GetComponent<RectTransform>()->rect();
    };
    EXPECT_EQ(at(0), (Rect{25, 15, 70, 40}));
    EXPECT_EQ(at(1), (Rect{105, 15, 70, 40}));
    EXPECT_EQ(at(3), (Rect{185, 15, 70, 40}));  // takes the hidden entry's place
    EXPECT_EQ(at(4), (Rect{25, 65, 70, 40}));
    EXPECT_EQ(at(7), (Rect{25, 115, 70, 40}));

    // Reordering the children reorders the cells.
    entries[7]->transform().SetParent(nullptr);
    entries[7]->transform().SetParent(&content->transform(), false);
    entries[0]->gameObject().SetActive(false);
    scene.ui->UpdateLayout();
    EXPECT_EQ(at(1), (Rect{25, 15, 70, 40}));
    EXPECT_EQ(content->rect().height, 5 + 2 * 40 + 10 + 5);
    // Entries are hit where they were laid out.
    EXPECT_EQ(scene.ui->HitTest({30, 20}).button, entries[1]);
}

}  // namespace
}  // namespace engine
