// A steady UI frame allocates nothing: layout, pointer routing with clicks, changing HP and KI
// labels and bars, and drawing, once the caches and buffers have grown.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/alloc_counter.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using namespace ui_test;

TEST(UISteadyFrame, AllocatesNothing) {
    UIScene scene(320, 180);
    Canvas* canvas = scene.AddCanvas();
    UIImage* bar = AddImage(canvas, "HP", {10, 10, 100, 8}, Color::FromBytes(60, 200, 80));
    bar->SetType(ImageType::Filled);
    auto* hp = AddRect(canvas, "TXT_HP", {10, 20, 100, 14})->gameObject().AddComponent<Text>();
    hp->SetFontSize(11);
    hp->SetOutlineSize(1);
    auto* ki = AddRect(canvas, "TXT_KI", {10, 36, 100, 14})->gameObject().AddComponent<Text>();
    ki->SetFontSize(9);
    auto* list = AddRect(canvas, "List", {120, 10, 190, 160});
    auto* grid = list->gameObject().AddComponent<GridLayout>();
    grid->SetCellSize({40, 40});
    grid->SetSpacing({5, 5});
    int clicks = 0;
    for (int i = 0; i < 12; ++i)
        AddButton(list, "Item", {0, 0, 1, 1})->AddListener([&clicks] { ++clicks; });
    auto* group = canvas->gameObject().AddComponent<CanvasGroup>();

    char text[32];
    auto frame = [&](int i) {
        // What a battle does every frame: HP and KI change, a finger taps the list.
        std::snprintf(text, sizeof text, "%d/1000", 900 - i);
        hp->SetText(text);
        std::snprintf(text, sizeof text, "%d%%", 10 + i % 80);
        ki->SetText(text);
        bar->SetFillAmount((900 - i) / 1000.0f);
        group->SetTweenAlpha(0.5f + (i % 10) * 0.05f);
        const Vector2 at{130.0f + (i % 4) * 45, 20.0f + (i % 3) * 45};
        scene.ui->input().PointerDown(1, at);
        scene.ui->input().PointerMove(1, at + Vector2{1, 1});
        scene.ui->input().PointerUp(1, at + Vector2{2, 1});
        scene.runtime.Step(1.0 / 45);
        scene.render->RenderNow(false);
        scene.device->EndFrame();
    };
    for (int i = 0; i < 5; ++i) frame(i);
    const int before = clicks;
    {
        testsupport::AllocationCounter counter;
        for (int i = 5; i < 65; ++i) frame(i);
        counter.Stop();
        EXPECT_EQ(counter.count(), 0);
    }
    EXPECT_EQ(clicks - before, 60);  // the frames did their work
    EXPECT_GT(scene.ui->quadsLastFrame(), 12);
}

}  // namespace
}  // namespace engine
