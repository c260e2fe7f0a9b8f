#include "ui/menu_controls.h"

#include "engine/input/input_service.h"

namespace auraduel {

namespace {
constexpr float kStickPress = 0.5f;
constexpr float kStickRelease = 0.3f;
}  // namespace

bool MenuControls::Pressed(std::string_view control) {
    return current_ && current_->Pressed(control);
}

MenuInput::MenuInput(engine::Runtime& runtime)
    : runtime_(runtime), service_(std::make_unique<engine::InputService>()) {
    service_->RegisterNames(MenuControls::kAxes, MenuControls::kButtons);
    runtime_.AddSystem(this);
    previous_ = MenuControls::current_;
    MenuControls::current_ = this;
}

MenuInput::~MenuInput() {
    runtime_.RemoveSystem(this);
    if (MenuControls::current_ == this) MenuControls::current_ = previous_;
}

void MenuInput::EarlyUpdate() {
    service_->BeginFrame();
    stickBefore_ = stick_;
    const float x = service_->GetAxis(MenuControls::kStickX);
    const float y = service_->GetAxis(MenuControls::kStickY);
    // Up is +1 on the stick axes. A direction is held from half way until it falls back under
    // a third, so a stick resting near the threshold does not stutter.
    const float pushes[4] = {y, -y, -x, x};
    for (size_t i = 0; i < 4; ++i) {
        stick_[i] = stick_[i] ? pushes[i] > kStickRelease : pushes[i] > kStickPress;
    }
}

bool MenuInput::Pressed(std::string_view control) const {
    const engine::ButtonId id = service_->Layout().FindButton(control);
    if (id.IsValid() && service_->GetButtonDown(id)) return true;
    const std::string_view dirs[4] = {MenuControls::kUp, MenuControls::kDown, MenuControls::kLeft,
                                      MenuControls::kRight};
    for (size_t i = 0; i < 4; ++i) {
        if (control == dirs[i]) return stick_[i] && !stickBefore_[i];
    }
    return false;
}

}  // namespace auraduel
