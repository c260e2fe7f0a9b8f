/*
 * Feeds the window's events through one bridge to everything that listens: the UI from
 * construction on, the battle's keyboard, pad and touch sources after Attach, the menus' own after
 * AttachMenu. The input services own the sources; this class keeps plain pointers to two of them,
 * so it relies on those services keeping them alive.
 */
#include "app/input_devices.h"

#include "battle/hud_input.h"
#include "common/game_controls.h"
#include "engine/input/gamepad_source.h"
#include "engine/input/input_service.h"
#include "engine/input/keyboard_source.h"
#include "engine/input/sdl_input_bridge.h"
#include "engine/input/touch_controls_source.h"
#include "engine/render/render_device.h"
#include "engine/ui/ui_system.h"
#include "ui/menu_controls.h"

namespace auraduel::app {

InputDevices::InputDevices(engine::RenderDevice& device, engine::UISystem& ui)
    : device_(device), bridge_(std::make_unique<engine::SdlInputBridge>()) {
    bridge_->AddSink(&ui.input());
    UpdateScreenMapping();
}

InputDevices::~InputDevices() = default;

void InputDevices::Attach(engine::InputService& input) {
    // The keyboard pointer doubles as the "already attached" mark; a second round would add every
    // source twice.
    if (keys_) return;
    RegisterBattleButtons(input);
    auto& keys = input.AddSource<engine::KeyboardSource>(kBattleKeyBindings);
    auto& pads = input.AddSource<engine::GamepadSource>(kBattlePadBindings);
    auto& touch = input.AddSource<engine::TouchControlsSource>(DefaultTouchControlsLayout());
    bridge_->AddSink(&keys);
    bridge_->AddSink(&pads);
    bridge_->AddSink(&touch);
    keys_ = &keys;
    touch_ = &touch;
    // The constructor's call came before the touch source existed, so its mapping is set now.
    UpdateScreenMapping();
}

void InputDevices::AttachMenu(engine::InputService& menu) {
    if (menuAttached_) return;
    menuAttached_ = true;
    bridge_->AddSink(&menu.AddSource<engine::KeyboardSource>(MenuControls::kKeyBindings));
    bridge_->AddSink(&menu.AddSource<engine::GamepadSource>(MenuControls::kPadBindings,
                                                            MenuControls::StickOptions()));
}

void InputDevices::Handle(const void* sdlEvent) {
    bridge_->HandleSdlEvent(sdlEvent);
}

// Has to run again whenever the window's size changes, or touches would land beside the drawn
// controls.
void InputDevices::UpdateScreenMapping() {
    const engine::Letterbox box = device_.letterbox();
    int w = 0, h = 0;
    device_.GetWindowSize(w, h);
    bridge_->SetWindowSize(w, h);
    if (touch_) {
        touch_->SetScreenMapping(box.scale, {static_cast<float>(box.x), static_cast<float>(box.y)});
    }
}

}  // namespace auraduel::app
