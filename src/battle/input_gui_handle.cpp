/*
 * Draws the touch controls as UI nodes and keeps the drawing in step with a touch source. Start
 * builds the nodes under controlsRoot from the source's layout, or from the default layout when
 * there is no source. Each Update then runs Refresh, which reads held states, button visibility
 * and the knob offset from the source and applies them to the nodes. Both steps share views_,
 * where the stick is the entry with an empty control name and buttons are matched by name. The
 * wanted state of the transform button is kept in transformEnabled, so a request made before the
 * nodes or the source exist still takes effect later.
 */
#include "battle/input_gui_handle.h"

#include <algorithm>

#include "battle/hud_art.h"
#include "common/game_controls.h"
#include "engine/input/touch_controls_source.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace auraduel {

namespace {

// Holds views rather than copies, so the text behind control and label must outlive the style.
struct ButtonStyle {
    std::string_view control;
    std::string_view label;
    engine::Color color;
};

// Bright, distinct faces so a thumb finds its button without looking twice.
constexpr ButtonStyle kStyles[] = {
    {"ATK", "ATK", engine::Color::FromBytes(255, 86, 60)},
    {"BLOCK", "BLOCK", engine::Color::FromBytes(64, 150, 255)},
    {"CHARGE", "CHARGE", engine::Color::FromBytes(255, 200, 40)},
    {"KI", "KI", engine::Color::FromBytes(40, 220, 255)},
    {"SPECIAL", "SPECIAL", engine::Color::FromBytes(190, 90, 255)},
    {"TELEPORT", "COUNTER", engine::Color::FromBytes(70, 225, 120)},
    {"TRANSFORM_POWER", "TRANSFORM", engine::Color::FromBytes(255, 170, 30)},
};

// An unknown name becomes its own caption on a pale grey face. The returned views then point at
// the caller's text, so the result must not outlive that text.
ButtonStyle StyleOf(std::string_view control) {
    for (const ButtonStyle& s : kStyles) {
        if (s.control == control) return s;
    }
    return {control, control, engine::Color::FromBytes(220, 220, 230)};
}

std::string SpritePath(std::string_view name) {
    return std::string(kHudAtlas) + "/" + std::string(name);
}

// A node pinned at a fraction of its parent (`anchor`), `size` pixels, centred there.
engine::RectTransform* Pin(engine::GameObject* node, engine::Vector2 anchor, engine::Vector2 size) {
    auto* rt = node->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta(size);
    return rt;
}

engine::UIImage* Picture(engine::GameObject* node, std::string_view sprite, engine::Color color) {
    auto* img = node->AddComponent<engine::UIImage>();
    img->SetSprite(std::string_view(SpritePath(sprite)));
    img->SetColor(color);
    // The touch source works the controls; the UI must not take their pointers.
    img->SetRaycastTarget(false);
    return img;
}

engine::Color WithAlpha(engine::Color c, float a) {
    c.a = a;
    return c;
}

// Moves each channel the fraction t of the way to 1 and keeps alpha. With t = 0.45, a channel of
// 0.2 becomes 0.2 + 0.8 * 0.45 = 0.56.
engine::Color Lighter(engine::Color c, float t) {
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

}  // namespace

std::string_view TouchButtonLabel(std::string_view control) {
    return StyleOf(control).label;
}

void InputGUIHandle::Start() {
    if (!built_) Build(touch_ ? touch_->ControlsLayout() : DefaultTouchControlsLayout());
    Refresh();
}

void InputGUIHandle::Build(const engine::TouchControlsLayout& layout) {
    // Without a root built_ stays false and views_ stays empty, so ControlsShown reports false and
    // Refresh returns at once.
    if (!controlsRoot) return;
    EnsureHudAtlas();
    built_ = true;
    const engine::Vector2 design = layout.designSize;
    // Turns a layout position into a fraction of the design size for use as an anchor, so a
    // control keeps its relative place when the root has another size. In a design 1280 wide, x =
    // 320 becomes 0.25. Both sides of designSize must be nonzero.
    const auto at = [design](engine::Vector2 p) {
        return engine::Vector2{p.x / design.x, p.y / design.y};
    };
    engine::Transform& root = controlsRoot->transform();

    // The stick: a dark well with a rim, and the knob the thumb drags.
    const engine::TouchStickLayout& stick = layout.stick;
    stickRadius_ = stick.radius;
    stickBase_ = engine::GameObject::Create("Stick", &root);
    Pin(stickBase_, at(stick.center), {stick.radius * 2, stick.radius * 2});
    Picture(stickBase_, hud_sprite::kDisc, engine::Color(0.05f, 0.05f, 0.12f, 0.45f));
    engine::GameObject* rim = engine::GameObject::Create("Rim", &stickBase_->transform());
    Picture(rim, hud_sprite::kRing, engine::Color(1, 1, 1, 0.55f));
    knob_ = engine::GameObject::Create("Knob", &stickBase_->transform());
    Pin(knob_, {0.5f, 0.5f}, {stick.radius * 0.9f, stick.radius * 0.9f});
    // The stick's view pairs the base node with the knob's face, so only the knob lights up. Its
    // control name stays empty, which is how Refresh recognises the stick.
    ControlView stickView;
    stickView.node = stickBase_;
    stickView.face = Picture(knob_, hud_sprite::kDisc, engine::Color(0.9f, 0.92f, 1.0f, 0.8f));
    stickView.color = stickView.face->color();
    views_.push_back(stickView);

    for (const engine::TouchButtonLayout& b : layout.buttons) {
        const ButtonStyle style = StyleOf(b.control);
        ControlView v;
        v.control = b.control;
        // This is the resting colour that Refresh returns to on release; a held button is drawn at
        // full alpha instead.
        v.color = WithAlpha(style.color, 0.72f);
        v.node = engine::GameObject::Create(b.control, &root);
        Pin(v.node, at(b.center), {b.radius * 2, b.radius * 2});
        v.face = Picture(v.node, hud_sprite::kDisc, v.color);
        engine::GameObject* ring = engine::GameObject::Create("Ring", &v.node->transform());
        Picture(ring, hud_sprite::kRing, engine::Color(1, 1, 1, 0.85f));
        engine::GameObject* label = engine::GameObject::Create("Label", &v.node->transform());
        v.label = label->AddComponent<engine::Text>();
        v.label->SetText(style.label);
        v.label->SetFont("DejaVuSans-Bold");
        // Long names get a smaller face so they stay inside the circle.
        const float byWidth = b.radius * 1.5f / (0.62f * static_cast<float>(style.label.size()));
        // The size is the smaller of a share of the radius and what the caption's length allows.
        // With radius 60, "TRANSFORM" gives min(20.4, 90 / 5.58 = 16.1), so 16, while "ATK" gives
        // min(20.4, 48.4), so 20. An empty caption makes byWidth infinite, and the radius then
        // decides.
        v.label->SetFontSize(
            std::clamp(static_cast<int>(std::min(b.radius * 0.34f, byWidth)), 10, 26));
        v.label->SetAlignment(engine::TextAnchor::MiddleCenter);
        v.label->SetWrap(false);
        v.label->SetOutlineColor(engine::Color(0.05f, 0.03f, 0.1f, 1));
        v.label->SetOutlineSize(2);
        // A button already named by the template is kept; otherwise the drawn one takes the role.
        if (b.control == kTransformControl && !transformBtn) transformBtn = v.node;
        views_.push_back(v);
    }
    // Applies a value that EnableTransform may have stored before this node existed.
    if (transformBtn) transformBtn->SetActive(transformEnabled);
}

// The pointer leads into views_, so it is good only until that vector grows, which happens in
// Build. An empty name finds nothing, not the stick.
const InputGUIHandle::ControlView* InputGUIHandle::FindControl(std::string_view control) const {
    for (const ControlView& v : views_) {
        if (!v.control.empty() && v.control == control) return &v;
    }
    return nullptr;
}

bool InputGUIHandle::ControlsShown() const {
    return built_ && controlsRoot && controlsRoot->gameObject().activeInHierarchy();
}

// Takes the band from the layout's numbers and returns it as fractions of the design width. With
// width 1280, a stick at x 180 with radius 110 gives left = 306 / 1280 = 0.24, and a leftmost
// button at 900 with radius 60 gives right = 824 / 1280 = 0.64. With no visible button the band
// runs to the right edge.
FreeBand InputGUIHandle::FreeMiddle() const {
    if (!ControlsShown()) return {};
    // Static, so the reference taken below stays valid and the default layout is made only once.
    static const engine::TouchControlsLayout fallback = DefaultTouchControlsLayout();
    const engine::TouchControlsLayout& layout = touch_ ? touch_->ControlsLayout() : fallback;
    const float width = layout.designSize.x;
    if (width <= 0.0f) return {};
    // A little air between a fighter and a thumb.
    constexpr float kGap = 16.0f;
    float left = layout.stick.center.x + layout.stick.radius + kGap;
    float right = width;
    for (const engine::TouchButtonLayout& b : layout.buttons) {
        // A hidden button takes no room, so hiding the transform button can widen the band.
        if (!b.visible) continue;
        right = std::min(right, b.center.x - b.radius - kGap);
    }
    left = std::clamp(left / width, 0.0f, 1.0f);
    right = std::clamp(right / width, 0.0f, 1.0f);
    // Controls that leave (almost) nothing free do not squeeze the fighters into a sliver.
    if (right - left < 0.25f) return {};
    return {left, right};
}

void InputGUIHandle::EnableTransform(bool isEnable) {
    transformEnabled = isEnable;
    if (transformBtn) transformBtn->SetActive(isEnable);
    // The source has to be told as well: Refresh copies visibility from it, and would otherwise
    // undo the change to a drawn button on the next update.
    if (touch_) touch_->SetButtonVisible(kTransformControl, isEnable);
}

void InputGUIHandle::SetTouchControls(engine::TouchControlsSource* source) {
    touch_ = source;
    // Must come before Refresh, which takes the source's visibility as the truth and would show
    // the new source's own setting.
    if (touch_) touch_->SetButtonVisible(kTransformControl, transformEnabled);
    Refresh();
}

void InputGUIHandle::Update() {
    Refresh();
}

void InputGUIHandle::Refresh() {
    if (views_.empty()) return;
    const engine::TouchControlsLayout* layout = touch_ ? &touch_->ControlsLayout() : nullptr;
    for (ControlView& v : views_) {
        bool held = false;
        if (v.control.empty()) {
            held = touch_ && touch_->IsStickHeld();
            if (knob_) {
                // The knob is anchored at the centre of its base, so a zero offset puts it back in
                // the middle when there is no source.
                const engine::Vector2 offset =
                    touch_ ? touch_->StickKnobOffset() : engine::Vector2{};
                knob_->GetComponent<engine::RectTransform>()->SetAnchoredPosition(offset);
            }
        } else if (layout) {
            // The source is asked by its layout's index, which differs from the index in views_
            // because the stick comes first there. A button missing from the layout counts as not
            // held and keeps its visibility.
            for (std::size_t i = 0; i < layout->buttons.size(); ++i) {
                if (layout->buttons[i].control != v.control) continue;
                held = touch_->IsButtonHeld(i);
                // Whoever hid or showed it on the source, the drawing follows.
                if (v.node) v.node->SetActive(layout->buttons[i].visible);
                break;
            }
        }
        v.held = held;
        // A held control lights up and swells a little under the thumb.
        v.face->SetColor(held ? WithAlpha(Lighter(v.color, 0.45f), 1.0f) : v.color);
        const float s = held ? 1.12f : 1.0f;
        // For the stick only the knob swells; scaling its base would enlarge the well too. The
        // scale is set outright, so repeated updates do not compound it.
        engine::GameObject* grow = v.control.empty() ? knob_ : v.node;
        if (grow) grow->transform().SetLocalScale({s, s, 1});
    }
}

void InputGUIHandle::Deserialize(engine::ComponentReader& r) {
    r.ReadRef("controlsRoot", controlsRoot);
    r.ReadRef("transformBtn", transformBtn);
}

}  // namespace auraduel
