// The performance overlay: hidden until asked for, then the monitor's numbers and the renderer
// in its label, refreshed every tenth frame rather than every frame.
#include <gtest/gtest.h>

#include "app/perf_overlay.h"
#include "engine/core/runtime.h"
#include "engine/render/perf_monitor.h"
#include "engine/render/render_device.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace auraduel::app {
namespace {

TEST(PerfOverlay, ShowsTheMonitorsNumbersWhenAskedAndRefreshesThemNowAndThen) {
    engine::RegisterUIComponents();
    engine::Runtime runtime;
    engine::RenderDeviceSettings s;
    s.backend = engine::RenderBackend::Headless;
    auto device = engine::RenderDevice::Create(s);
    ASSERT_TRUE(device);
    PerfOverlay overlay(runtime, *device);
    EXPECT_FALSE(overlay.visible());

    engine::PerfMonitor perf;
    engine::RenderStats stats;
    stats.drawCalls = 12;
    // A begin and end pair makes one measured frame; the 34 passed at its end is the sprite count
    // expected in the label.
    perf.BeginFrame();
    perf.EndFrame(stats, 34);
    overlay.Update(perf);  // hidden: nothing is built

    overlay.Toggle();
    ASSERT_TRUE(overlay.visible());
    // The label is looked up only once the overlay is shown, because the hidden overlay has not
    // built one. The same pointer is then used for the later refreshes.
    const engine::Text* text = runtime.FindObjectOfType<engine::Text>();
    ASSERT_NE(text, nullptr);
    overlay.Update(perf);
    EXPECT_NE(text->text().find("draw calls 12"), std::string::npos) << text->text();
    EXPECT_NE(text->text().find("sprites 34"), std::string::npos) << text->text();
    EXPECT_NE(text->text().find("software"), std::string::npos) << text->text();

    // A second frame with a different count makes a stale label tell itself apart from a refreshed
    // one.
    stats.drawCalls = 99;
    perf.BeginFrame();
    perf.EndFrame(stats, 34);
    overlay.Update(perf);
    EXPECT_NE(text->text().find("draw calls 12"), std::string::npos) << "not every frame";
    // The update above was the second since the overlay was shown. Nine more make eleven, ten
    // after the one that first filled the label, so a refresh every tenth update must have brought
    // in the 99 by now.
    for (int i = 0; i < 9; ++i) overlay.Update(perf);
    EXPECT_NE(text->text().find("draw calls 99"), std::string::npos) << text->text();

    overlay.Toggle();
    EXPECT_FALSE(overlay.visible());
}

}  // namespace
}  // namespace auraduel::app
