#pragma once
// The player's devices: the window's keyboard, game controllers and the on-screen controls
// (mouse or fingers), fed from the window's events into an input service, with the pointer
// mapped onto the letterboxed picture.
#include <memory>

namespace engine {
class GamepadSource;
class InputService;
class KeyboardSource;
class RenderDevice;
class SdlInputBridge;
class TouchControlsSource;
class UISystem;
}  // namespace engine

namespace auraduel::app {

class InputDevices {
  public:
    // Pointer events reach `ui` (buttons on the canvases) from the start.
    InputDevices(engine::RenderDevice& device, engine::UISystem& ui);
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    // Feeds `input` from the keyboard (with the pause key), the pads and the on-screen controls
    // from now on. Once per run.
    void Attach(engine::InputService& input);
    // Feeds the menus' controls (`menu`, ui/menu_controls.h) from the keyboard and the pads,
    // beside the battle's. Once per run.
    void AttachMenu(engine::InputService& menu);
    const engine::KeyboardSource* keyboard() const { return keys_; }
    engine::TouchControlsSource* touchControls() const { return touch_; }

    // One window event (SDL_Event) for the devices.
    void Handle(const void* sdlEvent);
    // After the window changed size or went fullscreen.
    void UpdateScreenMapping();

  private:
    engine::RenderDevice& device_;
    std::unique_ptr<engine::SdlInputBridge> bridge_;
    engine::KeyboardSource* keys_ = nullptr;
    engine::TouchControlsSource* touch_ = nullptr;
    bool menuAttached_ = false;
};

}  // namespace auraduel::app
