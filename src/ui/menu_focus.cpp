/*
 * Lets keys and pads work the menus by keeping a focus on one button of the layer in front. Update
 * finds that layer, collects its pressable buttons into scratch_, repairs the focus if its button
 * is gone, and then applies the direction and submit presses. LateUpdate reads the same scratch_
 * to lay the highlight over the focused button, so it depends on Update having run earlier in the
 * frame.
 */
#include "ui/menu_focus.h"

#include <cmath>
#include <limits>

#include "engine/core/runtime.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "services/ads_manager.h"
#include "services/global_gui.h"
#include "ui/button_handler.h"
#include "ui/dialog_manager.h"
#include "ui/menu_controls.h"
#include "ui/view_manager.h"

namespace auraduel {

namespace {
// Margin around the button on each side, in canvas units, not screen pixels.
constexpr float kFramePad = 6.0f;
}

void MenuFocus::Awake() {
    ownCanvas_ = GetComponent<engine::Canvas>();
    if (highlight) highlight->gameObject().SetActive(false);
}

// The order of the tests is the priority: video, overlays, a running view switch, the top dialog,
// then the current view. Null means no layer takes the keys, and Update then ignores them.
engine::Canvas* MenuFocus::ActiveLayer() const {
    // A video over everything takes the keys (its Skip button) while it shows.
    if (AdsManager::Existing() && AdsManager::I()->IsShowingVideo()) {
        return AdsManager::I()->videoCanvas();
    }
    if (GlobalGUI::Existing() && GlobalGUI::I()->IsAnyOverlayShown()) return nullptr;
    if (!ViewManager::Existing() || ViewManager::I()->IsSwitching()) return nullptr;
    if (DialogManager::Existing()) {
        if (BaseDialog* top = DialogManager::I()->TopDialog()) return top->_canv.get();
    }
    View* view = ViewManager::I()->currentView.get();
    return view ? view->_canv.get() : nullptr;
}

void MenuFocus::Collect(engine::Canvas& layer, std::vector<Candidate>& out) const {
    out.clear();
    const engine::UISystem* ui = engine::UISystem::Current();
    for (const engine::UINode& n : layer.nodes()) {
        engine::Button* b = n.button;
        if (!b || !b->interactable() || !n.interactable || !b->isActiveAndEnabled()) continue;
        if (n.screen.width <= 0 || n.screen.height <= 0) continue;
        // Only what a finger could press now: nothing drawn over its middle.
        if (ui) {
            // Without a UISystem this test is skipped, and covered buttons count as candidates
            // too.
            const engine::UIHit hit = ui->HitTest(n.screen.center());
            if (hit.button != b || !hit.buttonInteractable) continue;
        }
        out.push_back({b, n.screen});
    }
}

const MenuFocus::Candidate* MenuFocus::Find(const std::vector<Candidate>& list,
                                            const engine::Button* b) const {
    for (const Candidate& c : list) {
        if (c.button == b) return &c;
    }
    return nullptr;
}

// The first button flagged defaultFocus wins. Otherwise it is the topmost, then the leftmost,
// where tops within 4 of each other count as one row: a button at x 50, y 103 beats one at x 300,
// y 100. An empty list gives null.
engine::Button* MenuFocus::Default(const std::vector<Candidate>& list) const {
    for (const Candidate& c : list) {
        const auto* h = c.button->GetComponent<ButtonHandler>();
        if (h && h->defaultFocus) return c.button;
    }
    const Candidate* best = nullptr;
    for (const Candidate& c : list) {
        if (!best || c.screen.y < best->screen.y - 4 ||
            (std::abs(c.screen.y - best->screen.y) <= 4 && c.screen.x < best->screen.x)) {
            best = &c;
        }
    }
    return best ? best->button : nullptr;
}

// Picks the best button in direction dir, which must have length 1. There is no wrap-around: with
// nothing ahead, the focus stays where it is.
engine::Button* MenuFocus::Move(const std::vector<Candidate>& list, engine::Vector2 dir) const {
    const Candidate* from = Find(list, focus_.get());
    if (!from) return Default(list);
    const engine::Vector2 c = from->screen.center();
    const Candidate* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& o : list) {
        if (o.button == from->button) continue;
        const engine::Vector2 d = o.screen.center() - c;
        const float along = d.x * dir.x + d.y * dir.y;
        // Buttons level with the current one are not ahead, so Up and Down skip neighbours in the
        // same row.
        if (along <= 1.0f) continue;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Straight ahead wins over nearer but far to the side.
        const float score = along + across * 2.5f;
        if (score < bestScore) {
            bestScore = score;
            best = &o;
        }
    }
    return best ? best->button : from->button;
}

void MenuFocus::Update() {
    engine::Canvas* layer = ActiveLayer();
    if (layer != layer_.get()) {
        layer_ = layer;
        focus_ = nullptr;
    }
    if (!layer) return;
    Collect(*layer, scratch_);
    // The focused button may have been disabled, covered or removed since the last frame, so it is
    // looked up afresh and replaced by the default if missing.
    if (!Find(scratch_, focus_.get())) focus_ = Default(scratch_);
    const struct {
        std::string_view control;
        engine::Vector2 dir;
    } moves[] = {{MenuControls::kUp, {0, -1}},
                 {MenuControls::kDown, {0, 1}},
                 {MenuControls::kLeft, {-1, 0}},
                 {MenuControls::kRight, {1, 0}}};
    for (const auto& m : moves) {
        if (!MenuControls::Pressed(m.control)) continue;
        // The first key press only shows where the focus is.
        if (visible_) focus_ = Move(scratch_, m.dir);
        visible_ = true;
    }
    // Submit also works while the highlight is still hidden, and then clicks the default button.
    if (MenuControls::Pressed(MenuControls::kSubmit) && focus_) {
        visible_ = true;
        // The click may change the focus or close the layer, so it goes through a separate handle.
        engine::Ref<engine::Button> target = focus_;
        target->Click();
    }
}

void MenuFocus::LateUpdate() {
    engine::RectTransform* frame = highlight.get();
    if (!frame) return;
    const Candidate* c = layer_ ? Find(scratch_, focus_.get()) : nullptr;
    // The layer is asked for again because a click in Update may have opened or closed something,
    // which leaves scratch_ describing a layer no longer in front.
    const bool show = visible_ && c && ActiveLayer() == layer_.get();
    frame->gameObject().SetActive(show);
    if (!show) return;
    // Screen sizes are divided by this, so it is kept above zero.
    const float scale = ownCanvas_ ? std::max(ownCanvas_->scaleFactor(), 1e-3f) : 1.0f;
    frame->SetAnchors({0, 0}, {0, 0});
    frame->SetPivot({0, 0});
    // At scale 2, a button at x 200 and 100 wide gives a frame at 100 - 6 = 94 that is 50 + 12 =
    // 62 wide.
    frame->SetAnchoredPosition({c->screen.x / scale - kFramePad, c->screen.y / scale - kFramePad});
    frame->SetSizeDelta(
        {c->screen.width / scale + 2 * kFramePad, c->screen.height / scale + 2 * kFramePad});
    pulse_ += runtime().clock().deltaTime;
    if (auto* image = frame->GetComponent<engine::UIImage>()) {
        // The alpha swings between 0.5 and 1, so the frame pulses but never vanishes.
        image->SetAlpha(0.75f + 0.25f * std::sin(pulse_ * 6.0f));
    }
}

void MenuFocus::Deserialize(engine::ComponentReader& r) {
    r.ReadRef("highlight", highlight);
}

}  // namespace auraduel
