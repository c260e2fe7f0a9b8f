/*
 * Connects the UI to the frame loop, the render system and the pointer source. Pointer events
 * collect in a bounded queue; EarlyUpdate lays out the root canvases and then replays the queue,
 * hit-testing each press and release against that layout. Draw lays out again and sends the
 * canvases through one shared batch. The sorted canvas list serves both sides: drawing walks it
 * forwards and hit testing backwards, so what is painted last is hit first.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/text.h"

namespace engine {

namespace {
// Returns a reference to the pointer itself, so the constructor and destructor can assign through
// it. The static is created on first use.
UISystem*& CurrentSystem() {
    static UISystem* current = nullptr;
    return current;
}
}  // namespace

// --- UIInput -----------------------------------------------------------------------------------

UIInput::UIInput(UISystem& system) : system_(system) {
    // Both buffers are reserved because ProcessQueued swaps them; each takes its turn as the
    // queue.
    queue_.reserve(kQueueCapacity);
    processing_.reserve(kQueueCapacity);
}

void UIInput::PointerDown(std::int64_t id, Vector2 at) {
    Push({UIPointerEvent::Type::Down, id, at});
}
void UIInput::PointerMove(std::int64_t id, Vector2 at) {
    Push({UIPointerEvent::Type::Move, id, at});
}
void UIInput::PointerUp(std::int64_t id, Vector2 at) {
    Push({UIPointerEvent::Type::Up, id, at});
}
void UIInput::PointerCancel(std::int64_t id) {
    Push({UIPointerEvent::Type::Cancel, id, {}});
}

void UIInput::CancelAll() {
    Push({UIPointerEvent::Type::CancelAll, 0, {}});
}

void UIInput::Push(const UIPointerEvent& event) {
    if (queue_.size() >= kQueueCapacity) {
        // Moves of a pointer that has a later move queued add nothing; drop the oldest of them
        // rather than grow the queue in the middle of a frame.
        auto it = std::find_if(queue_.begin(), queue_.end(), [](const UIPointerEvent& e) {
            return e.type == UIPointerEvent::Type::Move;
        });
        // With no move to give up, the new event is the one lost. The warning is logged once and
        // armed again by the next ProcessQueued.
        if (it == queue_.end()) {
            if (!overflowReported_) {
                overflowReported_ = true;
                Log::Warning("[UI] Pointer event queue full; events dropped this frame");
            }
            return;
        }
        queue_.erase(it);
    }
    queue_.push_back(event);
}

void UIInput::OnInputEvent(const InputEvent& event) {
    // Without a render device there is no letterbox to undo, so window positions pass through as
    // design positions.
    const auto toDesign = [&](Vector2 window) {
        RenderDevice* device = system_.device();
        return device ? device->WindowToDesign(window) : window;
    };
    switch (event.type) {
        case InputEvent::Type::PointerDown:
            PointerDown(event.pointer, toDesign(event.position));
            break;
        case InputEvent::Type::PointerMove:
            PointerMove(event.pointer, toDesign(event.position));
            break;
        case InputEvent::Type::PointerUp:
            PointerUp(event.pointer, toDesign(event.position));
            break;
        case InputEvent::Type::FocusLost:
            CancelAll();
            break;
        default:
            break;
    }
}

int UIInput::activePointers() const {
    int n = 0;
    for (const PointerState& p : pointers_) n += p.down ? 1 : 0;
    return n;
}

UIInput::PointerState* UIInput::Find(std::int64_t id) {
    for (PointerState& p : pointers_)
        if (p.down && p.id == id) return &p;
    return nullptr;
}

void UIInput::ProcessQueued() {
    // Swapped out first: a click handler that pushes events writes to `queue_`, not to the vector
    // being walked, and those events wait for the next call.
    std::swap(queue_, processing_);
    overflowReported_ = false;
    for (const UIPointerEvent& e : processing_) Handle(e);
    processing_.clear();
    RefreshPressed();
}

// Ends a press. The slot is freed before the button is told, so code run by Click already finds
// this pointer up.
void UIInput::Release(PointerState& p, bool click, Vector2 at) {
    Button* b = p.button.get();
    const uint64_t generation = p.pressGeneration;
    p.down = false;
    p.button.reset();
    if (!b) return;
    if (b->pressGeneration_ != generation) return;  // the press was dropped meanwhile
    b->SetPressState(false, false);
    if (!click) return;
    // The release point is tested afresh: a press that began on one button and ends over another,
    // or over nothing, gives no click.
    const UIHit hit = system_.HitTest(at);
    if (hit.button == b && hit.buttonInteractable) b->Click();
}

void UIInput::Handle(const UIPointerEvent& e) {
    PointerState* p = Find(e.pointer);
    switch (e.type) {
        case UIPointerEvent::Type::Down: {
            if (p) Release(*p, false, e.position);  // its up never came
            p = nullptr;
            for (PointerState& s : pointers_)
                if (!s.down) {
                    p = &s;
                    break;
                }
            if (!p) return;  // more fingers than followed: this one is ignored
            p->down = true;
            p->id = e.pointer;
            p->position = e.position;
            p->button.reset();
            const UIHit hit = system_.HitTest(e.position);
            Button* b = hit.button;
            // A button held by one pointer ignores a second; that pointer is still followed, but
            // with no button, so its release clicks nothing.
            if (b && hit.buttonInteractable && !b->isHeld()) {
                p->button = b;
                p->pressGeneration = b->pressGeneration_;
                b->SetPressState(true, true);
            }
            break;
        }
        case UIPointerEvent::Type::Move:
            if (p) p->position = e.position;
            break;
        case UIPointerEvent::Type::Up:
            if (p) {
                p->position = e.position;
                Release(*p, true, e.position);
            }
            break;
        case UIPointerEvent::Type::Cancel:
            if (p) Release(*p, false, e.position);
            break;
        case UIPointerEvent::Type::CancelAll:
            for (PointerState& s : pointers_)
                if (s.down) Release(s, false, e.position);
            break;
    }
    RefreshPressed();
}

void UIInput::RefreshPressed() {
    for (PointerState& p : pointers_) {
        Button* b = p.down ? p.button.get() : nullptr;
        if (!b) continue;
        // A changed generation means the button dropped this press by itself. The pointer lets go
        // of it without touching the button's newer state.
        if (b->pressGeneration_ != p.pressGeneration) {
            p.button.reset();
            continue;
        }
        // The first flag stays true while the pointer is down; the second follows whether it is
        // over the button, so sliding off and back turns it off and on again.
        b->SetPressState(true, system_.HitTest(p.position).button == b);
    }
}

// --- UISystem ----------------------------------------------------------------------------------

UISystem::UISystem(Runtime& runtime, RenderSystem* render, int overlayOrder)
    : runtime_(runtime), render_(render), input_(*this), previous_(CurrentSystem()) {
    // Registration comes after the members are built; the previous system is remembered so that
    // the destructor can put it back.
    canvases_.reserve(16);
    runtime_.AddSystem(this);
    if (render_) {
        render_->AddOverlay(this, overlayOrder);
        batch_.SetDevice(&render_->device());
    }
    CurrentSystem() = this;
}

UISystem::~UISystem() {
    if (render_) render_->RemoveOverlay(this);
    runtime_.RemoveSystem(this);
    // Only the current system hands the place back; one destroyed while a later system is current
    // leaves the pointer alone.
    if (CurrentSystem() == this) CurrentSystem() = previous_;
}

UISystem* UISystem::Current() {
    return CurrentSystem();
}

RenderDevice* UISystem::device() const {
    return render_ ? &render_->device() : nullptr;
}

Vector2 UISystem::screenSize() const {
    if (render_)
        return {static_cast<float>(render_->device().designWidth()),
                static_cast<float>(render_->device().designHeight())};
    // Both sides must be positive for a set size to count; a size of 800 by 0 falls back to 1280
    // by 720.
    if (screenSize_.x > 0 && screenSize_.y > 0) return screenSize_;
    return {1280, 720};
}

void UISystem::UpdateLayout() {
    canvases_.clear();
    for (Canvas* c : Canvas::All()) {
        // Canvas::All can hold canvases of other runtimes, and nested canvases; both are left out.
        if (&c->runtime() == &runtime_ && c->IsRoot()) canvases_.push_back(c);
    }
    std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        // Equal sorting orders fall back to creation order, so the draw order is the same on every
        // run.
        return a->creationIndex() < b->creationIndex();
    });
    const Vector2 screen = screenSize();
    for (Canvas* c : canvases_) c->UpdateLayout(screen);
}

// Uses the canvas list and node rectangles of the last UpdateLayout, so a canvas created since
// then is not found until the next one.
UIHit UISystem::HitTest(Vector2 at) const {
    UIHit hit;
    for (auto ci = canvases_.rbegin(); ci != canvases_.rend(); ++ci) {
        Canvas* canvas = *ci;
        if (!canvas->isActiveAndEnabled()) continue;
        const std::vector<UINode>& nodes = canvas->nodes();
        // Backwards, so a later node wins over an earlier one it overlaps. The first catching node
        // ends the search even if it has no button: a raycast-target image covers the buttons
        // beneath it.
        for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
            const UINode& n = nodes[static_cast<size_t>(i)];
            if (!n.blocksRaycasts) continue;
            const bool catches = n.button || (n.graphic && n.graphic->raycastTarget());
            if (!catches || !n.screen.Contains(at)) continue;
            hit.canvas = canvas;
            hit.node = &n;
            // The pointer belongs to the nearest button at or above the node.
            for (int k = i; k >= 0; k = nodes[static_cast<size_t>(k)].parent) {
                const UINode& up = nodes[static_cast<size_t>(k)];
                if (up.button) {
                    hit.button = up.button;
                    // A button that is not interactable still comes back in the hit; it takes the
                    // pointer without being pressed, and nothing behind it is reached.
                    hit.buttonInteractable = up.interactable && up.button->interactable() &&
                                             up.button->isActiveAndEnabled();
                    break;
                }
            }
            return hit;
        }
    }
    return hit;
}

void UISystem::EarlyUpdate() {
    // Layout must come first: the queued events are tested against it.
    UpdateLayout();
    input_.ProcessQueued();
}

void UISystem::Draw(RenderDevice& device) {
    // Laid out again, since code run after EarlyUpdate may have changed the UI.
    UpdateLayout();
    batch_.SetDevice(&device);
    batch_.ResetCounters();
    for (Canvas* c : canvases_) c->Draw(batch_);
    // Sends the last run of quads, which no texture change has pushed out. Flush leaves the quad
    // counter alone, so it can be read afterwards.
    batch_.Flush();
    lastQuads_ = batch_.quadsThisFrame();
}

void UISystem::DrawOverlay(RenderDevice& device) {
    Draw(device);
}

void RegisterUIComponents() {
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<RectTransform>("RectTransform");
    // The one component registered under a name other than its class: templates must say "Image".
    ComponentRegistry::Register<UIImage>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<GridLayout>("GridLayout");
}

}  // namespace engine
