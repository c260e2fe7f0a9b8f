/*
 * Shows the renderer's performance figures on a text panel that is created the first time it is
 * needed. SetVisible has Build make the panel and then switches it on or off. Update reads the
 * monitor and the device into line_ and hands that to the label, and does nothing while the panel
 * is hidden or has no label.
 */
#include "app/perf_overlay.h"

#include "app/text_panel.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/perf_monitor.h"
#include "engine/render/render_device.h"
#include "engine/resources/resources.h"
#include "engine/ui/text.h"

namespace auraduel::app {

PerfOverlay::PerfOverlay(engine::Runtime& runtime, const engine::RenderDevice& device)
    : runtime_(runtime), device_(device) {}

void PerfOverlay::Build() {
    // Top left, below the player's HUD panel.
    const TextPanel panel{
        "PerfOverlay",        1001, {0, 1}, {8, -130}, {430, 96}, {16, 12}, {0, 0, 0, 0.7},
        {0.7, 1.0, 0.7, 1.0}, 15};
    overlay_ = engine::Resources::Instance().Instantiate(TextPanelTree(panel, ""));
    if (!overlay_) return;
    runtime_.scenes().DontDestroyOnLoad(overlay_);
    if (engine::Transform* t = overlay_->transform().Find("Panel/Text"))
        text_ = t->gameObject().GetComponent<engine::Text>();
}

bool PerfOverlay::visible() const {
    return overlay_ && overlay_->activeSelf();
}

void PerfOverlay::SetVisible(bool visible) {
    if (!overlay_ && visible) Build();
    if (overlay_) overlay_->SetActive(visible);
    // Starting the count again makes the next Update write at once, since 0 % 10 is 0; otherwise a
    // panel just shown could wait up to nine calls for fresh numbers.
    updates_ = 0;
}

void PerfOverlay::Update(const engine::PerfMonitor& perf) {
    if (!visible() || !text_) return;
    // A few times a second: readable, and the label is not laid out again every frame.
    if (updates_++ % 10 != 0) return;
    perf.Summary(line_, device_.deviceBytes());
    line_ += "\n";
    line_ += device_.rendererName();
    text_->SetText(line_);
}

}  // namespace auraduel::app
