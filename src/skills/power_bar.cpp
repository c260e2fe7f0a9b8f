#include "skills/power_bar.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/input/input_service.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "fighter/input_manager.h"

namespace auraduel {

namespace {
engine::Ref<PowerBar> g_current;
}  // namespace

PowerBar* PowerBar::Current() {
    return g_current.get();
}

void PowerBar::Awake() {
    previous_ = g_current;
    g_current = this;
}

void PowerBar::OnDestroy() {
    if (g_current.get() == this) g_current = previous_;
    if (button && button->IsAlive() && listener_ != 0) button->RemoveListener(listener_);
}

void PowerBar::Start() {
    if (button) listener_ = button->AddListener([this] { OnClickBar(); });
}

void PowerBar::ActivePowerBar() {
    _isDone = false;
    if (anim) anim->speed = 1.0f;
    if (LBL_SCORE) LBL_SCORE->SetText("");
    if (LBL_RESULT) LBL_RESULT->SetText("");
    Panel().SetActive(true);
}

void PowerBar::OnClickBar() {
    if (!IsRunning()) return;
    _isDone = true;
    if (anim) anim->speed = 0.0f;
}

int PowerBar::GetPower() const {
    return static_cast<int>(std::trunc(Fill() * 1000.0f));
}

float PowerBar::Fill() const {
    return IMG_BAR ? IMG_BAR->fillAmount() : 0.0f;
}

void PowerBar::SetResult(std::string_view score, std::string_view result) {
    if (LBL_SCORE) LBL_SCORE->SetText(score);
    if (LBL_RESULT) LBL_RESULT->SetText(result);
}

void PowerBar::DisablePowerBar() {
    Panel().SetActive(false);
}

bool PowerBar::IsRunning() const {
    return Panel().activeInHierarchy() && !_isDone;
}

engine::GameObject& PowerBar::Panel() const {
    return panel ? *panel : gameObject();
}

void PowerBar::Update() {
    if (!IsRunning()) return;
    if (const engine::InputService* input = InputManager::GetInputService()) {
        const engine::ButtonId tap = input->Layout().FindButton(kPowerBarButton);
        if (tap.IsValid() && input->GetButtonDown(tap)) OnClickBar();
    }
}

void PowerBar::Deserialize(engine::ComponentReader& reader) {
    reader.ReadRef("IMG_BAR", IMG_BAR);
    reader.ReadRef("anim", anim);
    reader.ReadRef("LBL_SCORE", LBL_SCORE);
    reader.ReadRef("LBL_RESULT", LBL_RESULT);
    reader.ReadRef("button", button);
    reader.ReadRef("panel", panel);
}

}  // namespace auraduel
