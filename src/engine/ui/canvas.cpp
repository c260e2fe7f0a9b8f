/*
 * Lays out the objects under a canvas, then draws them. UpdateLayout finds the canvas scale and
 * hands the canvas rectangle to LayoutChildren, which recurses depth first, writes results into
 * each RectTransform and appends a node to nodes_ for each object with a graphic or button. Draw
 * walks that list in the same order, so it shows the state of the last UpdateLayout. Nodes hold
 * raw pointers to objects and components, so the list must be rebuilt before use once any of them
 * is gone. Canvases also enter themselves in a shared registry for as long as they exist.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/anim_hash.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_fields.h"

namespace engine {

namespace {
constexpr int kAlpha = HashAnimationName("alpha");

// A function-local static is built on first use, so a canvas constructed during static
// initialisation still finds a valid list.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
uint64_t NextCanvasIndex() {
    static uint64_t next = 0;
    return ++next;
}

// The UI components of one object, found in one pass over its components.
struct NodeParts {
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    Button* button = nullptr;
    CanvasGroup* group = nullptr;
    GridLayout* grid = nullptr;
    Canvas* canvas = nullptr;
};

// The first match of each kind wins. A disabled graphic, button, group or grid is passed over, so
// a later enabled one can take its place. The rectangle and canvas are taken even when disabled;
// LayoutChildren needs the disabled canvas to know which subtree to skip.
NodeParts PartsOf(const GameObject& object) {
    NodeParts p;
    for (const auto& c : object.components()) {
        Component* raw = c.get();
        if (raw->isDestroying()) continue;
        if (!p.rect) p.rect = dynamic_cast<RectTransform*>(raw);
        if (!p.graphic) {
            if (auto* g = dynamic_cast<Graphic*>(raw); g && g->enabled()) p.graphic = g;
        }
        if (!p.button) {
            if (auto* b = dynamic_cast<Button*>(raw); b && b->enabled()) p.button = b;
        }
        if (!p.group) {
            if (auto* g = dynamic_cast<CanvasGroup*>(raw); g && g->enabled()) p.group = g;
        }
        if (!p.grid) {
            if (auto* g = dynamic_cast<GridLayout*>(raw); g && g->enabled()) p.grid = g;
        }
        if (!p.canvas) p.canvas = dynamic_cast<Canvas*>(raw);
    }
    return p;
}
}  // namespace

bool CanvasGroup::GetAnimatedProperty(int hash, float& value) const {
    if (hash != kAlpha) return false;
    value = alpha_;
    return true;
}

void CanvasGroup::SetAnimatedProperty(int hash, float value) {
    if (hash == kAlpha) SetAlpha(value);
}

void CanvasGroup::Deserialize(ComponentReader& reader) {
    if (reader.Read("alpha", alpha_)) SetAlpha(alpha_);
    reader.Read("interactable", interactable_);
    reader.Read("blocksRaycasts", blocksRaycasts_);
}

Canvas::Canvas() : creationIndex_(NextCanvasIndex()) {
    Registry().push_back(this);
}

Canvas::~Canvas() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// This is the live list, not a copy: creating or destroying a canvas while walking it invalidates
// the walk.
const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

// A canvas below another canvas is not a root: LayoutChildren of the outer one passes through it
// like any other object and collects its nodes.
bool Canvas::IsRoot() const {
    if (!isActiveAndEnabled()) return false;
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

float Canvas::ScaleFactorFor(Vector2 screen) const {
    // Sizes that are not positive have no usable logarithm. Returning 1 also keeps the divisions
    // in UpdateLayout valid.
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screen.x <= 0 ||
        screen.y <= 0)
        return 1.0f;
    // Blend in log space so that a screen twice as wide and half as high, matched half-way,
    // keeps the scale at 1.
    const float lw = std::log2(screen.x / referenceResolution_.x);
    const float lh = std::log2(screen.y / referenceResolution_.y);
    // With a 100 x 100 reference and a 400 x 100 screen, lw is 2 and lh is 0: match 0 gives scale
    // 4, match 1 gives 1 and match 0.5 gives 2.
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight_);
}

void Canvas::UpdateLayout(Vector2 screen) {
    nodes_.clear();
    scale_ = ScaleFactorFor(screen);
    // Layout works in canvas units, and the map multiplies back to pixels: a 400 x 100 screen at
    // scale 2 is laid out as 200 x 50.
    rect_ = {0, 0, screen.x / scale_, screen.y / scale_};
    UIMapping map{{scale_, scale_}, {0, 0}};
    float alpha = 1;
    bool interactable = true, blocks = true;
    const NodeParts own = PartsOf(gameObject());
    if (own.group) {
        alpha = own.group->alpha();
        interactable = own.group->interactable();
        blocks = own.group->blocksRaycasts();
    }
    // The canvas's own rectangle is always the whole screen; its anchors and size are not
    // consulted.
    if (own.rect) {
        own.rect->rect_ = rect_;
        own.rect->screenRect_ = map.Apply(rect_);
        own.rect->mapping_ = map;
    }
    if (own.graphic || own.button) {
        UINode n;
        n.object = &gameObject();
        n.graphic = own.graphic;
        n.button = own.button;
        n.rect = rect_;
        n.screen = map.Apply(rect_);
        n.map = map;
        n.alpha = alpha;
        n.interactable = interactable;
        n.blocksRaycasts = blocks;
        nodes_.push_back(n);
    }
    // The canvas's own node, if it has one, was pushed first and so has index 0; -1 means no
    // parent node.
    LayoutChildren(transform(), own.graphic || own.button ? 0 : -1, rect_, map, alpha, interactable,
                   blocks);
}

void Canvas::LayoutChildren(Transform& parent, int parentNode, const Rect& parentRect,
                            const UIMapping& parentMap, float alpha, bool interactable,
                            bool blocks) {
    const NodeParts parentParts = PartsOf(parent.gameObject());
    GridLayout* grid = parentParts.grid;
    int columns = 1;
    if (grid) {
        int count = 0;
        for (Transform* child : parent.children())
            if (child->gameObject().activeSelf()) ++count;
        columns = grid->ColumnsFor(count, parentRect.width);
    }
    int cell = 0;
    for (Transform* child : parent.children()) {
        GameObject& obj = child->gameObject();
        // Skipped objects take no grid cell, and nothing below them is visited.
        if (!obj.activeSelf() || obj.isDestroying()) continue;
        NodeParts p = PartsOf(obj);
        // A disabled canvas hides its whole subtree but keeps its cell, so its siblings in a grid
        // do not move up.
        if (p.canvas && !p.canvas->enabled()) {
            ++cell;
            continue;
        }
        // A grid places its children: top-left anchors and pivot, one cell each.
        if (grid && p.rect) {
            const Vector2 at = grid->CellPosition(cell, columns);
            // This overwrites the child's stored values on every layout, so anchors, position or
            // size set elsewhere on a grid child do not last.
            p.rect->anchorMin_ = p.rect->anchorMax_ = p.rect->pivot_ = {0, 0};
            p.rect->anchoredPosition_ = at;
            p.rect->sizeDelta_ = grid->cellSize();
        }
        // A fitting grid sizes its own rectangle to its content before it is placed.
        if (p.grid && p.rect && (p.grid->fitWidth() || p.grid->fitHeight())) {
            int count = 0;
            for (Transform* c : child->children())
                if (c->gameObject().activeSelf()) ++count;
            // The column count depends on a width, so the rectangle is first computed with the
            // size as it stands. Inside a parent grid that size is the cell just assigned, which
            // the fit then replaces.
            const Rect unfitted =
                ComputeAnchoredRect(parentRect, p.rect->anchorMin_, p.rect->anchorMax_,
                                    p.rect->pivot_, p.rect->anchoredPosition_, p.rect->sizeDelta_);
            const Vector2 need =
                p.grid->ContentSize(count, p.grid->ColumnsFor(count, unfitted.width));
            // sizeDelta is the size beyond the anchored span.
            const Vector2 span{(p.rect->anchorMax_.x - p.rect->anchorMin_.x) * parentRect.width,
                               (p.rect->anchorMax_.y - p.rect->anchorMin_.y) * parentRect.height};
            // With anchors spanning a parent 300 wide and content needing 200, sizeDelta becomes
            // -100. With both anchors on one point the span is 0 and sizeDelta is the content size
            // itself.
            if (p.grid->fitWidth()) p.rect->sizeDelta_.x = need.x - span.x;
            if (p.grid->fitHeight()) p.rect->sizeDelta_.y = need.y - span.y;
        }
        // Without a RectTransform or a parent grid, the object takes over its parent's rectangle,
        // so plain grouping objects do not disturb the layout below them.
        Rect r = parentRect;
        if (p.rect) {
            r = ComputeAnchoredRect(parentRect, p.rect->anchorMin_, p.rect->anchorMax_,
                                    p.rect->pivot_, p.rect->anchoredPosition_, p.rect->sizeDelta_);
        } else if (grid) {
            const Vector2 at = grid->CellPosition(cell, columns);
            r = {parentRect.x + at.x, parentRect.y + at.y, grid->cellSize().x, grid->cellSize().y};
        }
        ++cell;
        // The local position is an offset on top of the anchored place. It goes into r, so the
        // children move along.
        const Vector3 lp = child->localPosition();
        r.x += lp.x;
        r.y += lp.y;
        // The object's scale works about its pivot.
        const Vector2 pivot = p.rect ? p.rect->pivot_ : Vector2{0.5f, 0.5f};
        const Vector2 pv{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
        const Vector3 s = child->localScale();
        // The offset keeps the pivot still: with the pivot at 100 and scale 2 it is -100, so 100
        // maps to 100 and 150 maps to 200. The rectangle itself stays unscaled; scale is carried
        // down only in the map.
        const UIMapping local{{s.x, s.y}, {pv.x - pv.x * s.x, pv.y - pv.y * s.y}};
        const UIMapping map = parentMap.Then(local);

        float a = alpha;
        bool inter = interactable, blk = blocks;
        // Groups add up on the way down: alpha 0.5 inside 0.5 gives 0.25, and a child group cannot
        // turn back on what a parent group turned off.
        if (p.group) {
            a *= p.group->alpha();
            inter = inter && p.group->interactable();
            blk = blk && p.group->blocksRaycasts();
        }
        if (p.rect) {
            p.rect->rect_ = r;
            p.rect->screenRect_ = map.Apply(r);
            p.rect->mapping_ = map;
        }
        // An object that adds no node passes its parent's index on, so children link to the
        // nearest ancestor that has a node.
        int index = parentNode;
        if (p.graphic || p.button) {
            UINode n;
            n.object = &obj;
            n.graphic = p.graphic;
            n.button = p.button;
            n.parent = parentNode;
            n.rect = r;
            n.screen = map.Apply(r);
            n.map = map;
            n.alpha = a;
            n.interactable = inter;
            n.blocksRaycasts = blk;
            index = static_cast<int>(nodes_.size());
            nodes_.push_back(n);
        }
        // Descending before the next sibling puts a parent ahead of its children and a whole
        // subtree ahead of later siblings, which is the draw order.
        if (!child->children().empty()) LayoutChildren(*child, index, r, map, a, inter, blk);
    }
}

void Canvas::Draw(UIBatch& batch) {
    for (const UINode& n : nodes_) {
        if (n.button) n.button->ApplyLook(n.interactable);
        // A fully transparent node is not drawn but stays in nodes_, and its button still gets its
        // state colour.
        if (n.graphic && n.alpha > 0) n.graphic->Draw(batch, n.rect, n.map, n.alpha, scale_);
    }
}

void Canvas::Deserialize(ComponentReader& reader) {
    reader.Read("sortingOrder", sortingOrder_);
    reader.Read("referenceResolution", referenceResolution_);
    // The value is read straight into the field, then passed through the setter so that template
    // data is handled like a value set from code.
    if (reader.Read("matchWidthOrHeight", matchWidthOrHeight_))
        SetMatchWidthOrHeight(matchWidthOrHeight_);
}

}  // namespace engine
