/*
 * Builds the controls card once, from the key bindings, as a hidden object that survives scene
 * changes, then only switches it on and off. A timed showing stores the frame at which it ends,
 * and BeginFrame, called ahead of each frame, does the hiding. Without an overlay object the calls
 * do nothing and the card counts as hidden.
 */
#include "app/help_overlay.h"

#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/text_panel.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/keyboard_source.h"
#include "engine/resources/resources.h"

namespace auraduel::app {

namespace {
// "Left / A" for the keys bound to a control (or one side of an axis).
std::string KeysText(const engine::KeyboardSource& keys, std::string_view control,
                     engine::BindingKind kind = engine::BindingKind::Button) {
    std::string out;
    for (engine::KeyCode k : keys.KeysFor(control, kind)) {
        if (!out.empty()) out += "/";
        out += engine::KeyName(k);
    }
    // A control with no key shows a dash, so its label is not left hanging.
    return out.empty() ? "-" : out;
}
}  // namespace

std::string HelpOverlay::Text(const engine::KeyboardSource& keys) {
    using K = engine::BindingKind;
    const auto item = [&](const char* label, std::string_view control) {
        return std::string(label) + " " + KeysText(keys, control) + "   ";
    };
    // Vertical gives its plus side first, so the keys read left, right, up, down.
    std::string text = "CONTROLS (F1)   Fly " + KeysText(keys, "Horizontal", K::AxisMinus) + " " +
                       KeysText(keys, "Horizontal", K::AxisPlus) + " " +
                       KeysText(keys, "Vertical", K::AxisPlus) + " " +
                       KeysText(keys, "Vertical", K::AxisMinus) + "   " + item("Pause", "PAUSE") +
                       "Fullscreen F11   Performance F3\n";
    text += item("Attack", "ATK") + item("Block", "BLOCK") + item("Charge ki", "CHARGE") +
            item("Ki move", "KI") + item("Special", "SPECIAL") + "\n";
    text += item("Counter", "TELEPORT") + "(a dash attack on a reeling foe)   " +
            item("Transform", "TRANSFORM_POWER") + "\n";
    // The beam struggle's bar stops on its own control or on the attack.
    text += "Stop the bar " + KeysText(keys, "POWER_BAR") + "/" + KeysText(keys, "ATK") + "   ";
    text += "A game controller and the on-screen controls (mouse or touch) work too.";
    return text;
}

// The text is made here once; bindings changed later would not appear on the card.
HelpOverlay::HelpOverlay(engine::Runtime& runtime, const engine::KeyboardSource& keys) {
    const std::string text = Text(keys);
    const TextPanel panel{"HelpOverlay",
                          1000,
                          {0.5, 0.0},
                          {kPanelX, kPanelTop},
                          {kPanelWidth, kPanelHeight},
                          {28, 14},
                          {0.02, 0.03, 0.08, 0.82},
                          {1, 1, 1, 1},
                          15};
    const nlohmann::json tree = TextPanelTree(panel, text);
    overlay_ = engine::Resources::Instance().Instantiate(tree);
    if (!overlay_) return;
    // Otherwise the next scene change would destroy the object and leave the pointer dangling.
    runtime.scenes().DontDestroyOnLoad(overlay_);
    overlay_->SetActive(false);
}

bool HelpOverlay::visible() const {
    return overlay_ && overlay_->activeSelf();
}

void HelpOverlay::SetVisible(bool visible) {
    if (overlay_) overlay_->SetActive(visible);
}

void HelpOverlay::BeginFrame(int64_t frame) {
    // Zero means no hiding is due. With 370 stored, frame 369 still shows the card.
    if (hideFrame_ > 0 && frame >= hideFrame_) {
        SetVisible(false);
        // Cleared so that a later SetVisible(true) is not undone by an old deadline.
        hideFrame_ = 0;
    }
}

}  // namespace auraduel::app
