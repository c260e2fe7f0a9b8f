#pragma once
// Runs the UI: lays out the canvases, routes pointers to buttons, and draws the canvases over
// the world as the render system's overlay.
//
//   engine::UISystem ui(runtime, &renderSystem);     // frame system + overlay
//   ui.input().PointerDown(1, {640, 360});           // design pixels, y down
//   ui.input().PointerUp(1, {640, 360});             // handled in the next frame's EarlyUpdate
//
// Pointer events are queued as they come and handled in order at the start of the next frame
// (EarlyUpdate), each against the layout of that moment, so a run with the same events gives the
// same clicks. Mouse and fingers are pointers with their own ids; up to kMaxPointers are followed
// at once.
//
// The window loop can add ui.input() as a sink of the input module's device events (window
// pixels): it converts them to design pixels through the render device's letterbox.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/device_events.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_batch.h"

namespace engine {

class Button;
class UISystem;

// A pointer event in design pixels.
struct UIPointerEvent {
    enum class Type : std::uint8_t { Down, Move, Up, Cancel, CancelAll };
    Type type = Type::Down;
    std::int64_t pointer = 0;
    Vector2 position;
};

// What lies under a point: the topmost node that catches pointers, and the button it belongs
// to (the node's own or its nearest ancestor's), if any.
struct UIHit {
    Canvas* canvas = nullptr;
    const UINode* node = nullptr;
    Button* button = nullptr;
    bool buttonInteractable = false;  // the button and every canvas group above it allow it
};

class UIInput : public InputEventSink {
  public:
    static constexpr int kMaxPointers = 10;
    static constexpr int kQueueCapacity = 256;

    explicit UIInput(UISystem& system);

    void PointerDown(std::int64_t id, Vector2 designPosition);
    void PointerMove(std::int64_t id, Vector2 designPosition);
    void PointerUp(std::int64_t id, Vector2 designPosition);
    // Forgets a pointer without a click (a finger the system took away).
    void PointerCancel(std::int64_t id);
    // Forgets every pointer down when the event is handled (the window lost focus).
    void CancelAll();
    void Push(const UIPointerEvent& event);
    // Device events in window pixels (see device_events.h); focus loss cancels every pointer.
    void OnInputEvent(const InputEvent& event) override;

    // Handles the queued events in order (UISystem::EarlyUpdate calls it).
    void ProcessQueued();
    size_t queued() const { return queue_.size(); }
    // Pointers down now.
    int activePointers() const;

  private:
    struct PointerState {
        bool down = false;
        std::int64_t id = 0;
        Vector2 position;
        Ref<Button> button;  // the button it pressed, if any
        uint64_t pressGeneration = 0;
    };
    void Handle(const UIPointerEvent& e);
    PointerState* Find(std::int64_t id);
    void Release(PointerState& p, bool click, Vector2 at);
    void RefreshPressed();

    UISystem& system_;
    std::vector<UIPointerEvent> queue_;
    std::vector<UIPointerEvent> processing_;
    PointerState pointers_[kMaxPointers];
    bool overflowReported_ = false;
};

class UISystem final : public FrameSystem, public RenderOverlay {
  public:
    // Draws as an overlay of `render` when given (it must outlive this system).
    UISystem(Runtime& runtime, RenderSystem* render = nullptr, int overlayOrder = 100);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // The most recently constructed system still alive, or null.
    static UISystem* Current();

    UIInput& input() { return input_; }
    // The render system's device, or null.
    RenderDevice* device() const;
    // The design size canvases lay out for: the render device's, else 1280 × 720 or the one set.
    Vector2 screenSize() const;
    void SetScreenSize(Vector2 size) { screenSize_ = size; }

    // Lays out every root canvas and orders them for drawing (done at EarlyUpdate and Render).
    void UpdateLayout();
    // Root canvases in draw order (of the last layout).
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    // The topmost pointer-catching node at a design point; an empty hit over nothing.
    UIHit HitTest(Vector2 designPosition) const;
    // True when a canvas element catches pointers there (on-screen game controls ask this).
    bool IsPointerOverUI(Vector2 designPosition) const { return HitTest(designPosition).node; }

    // Draws every root canvas to `device` now (the overlay hook calls it).
    void Draw(RenderDevice& device);
    int quadsLastFrame() const { return lastQuads_; }

    void EarlyUpdate() override;
    void DrawOverlay(RenderDevice& device) override;

  private:
    Runtime& runtime_;
    RenderSystem* render_;
    UIInput input_;
    UIBatch batch_;
    std::vector<Canvas*> canvases_;
    Vector2 screenSize_{0, 0};
    int lastQuads_ = 0;
    UISystem* previous_ = nullptr;
};

// Registers Canvas, CanvasGroup, RectTransform, Image, Text, Button and GridLayout with the
// component registry (call once at boot, and in tests that build UI from templates).
void RegisterUIComponents();

}  // namespace engine
