/*
 * Runs a one-tap timing bar from two flags: tapped (_isDone) and held (held_). ActivePowerBar
 * clears the tap and shows the panel; taps from the button listener and from the controls polled
 * in Update both end in OnClickBar; GetPower then reads the stopped fill. ApplySpeed has to follow
 * a change of either flag, since the animator moves only when both are clear.
 */
#include "skills/power_bar.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/input/input_service.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "fighter/input_manager.h"

namespace auraduel {

void PowerBar::OnDestroy() {
    // The listener captures this, so it is taken off before the bar goes; 0 means Start registered
    // none.
    if (button && button->IsAlive() && listener_ != 0) button->RemoveListener(listener_);
}

void PowerBar::Start() {
    if (button) listener_ = button->AddListener([this] { OnClickBar(); });
}

void PowerBar::ActivePowerBar() {
    _isDone = false;
    ApplySpeed();
    if (LBL_SCORE) LBL_SCORE->SetText("");
    if (LBL_RESULT) LBL_RESULT->SetText("");
    Panel().SetActive(true);
    if (clashSound) clashSound->Play();
}

void PowerBar::OnClickBar() {
    // After the first tap _isDone makes IsRunning false, so a second tap neither moves the result
    // nor repeats the sound.
    if (!IsRunning() || held_) return;
    _isDone = true;
    ApplySpeed();
    if (tapSound) tapSound->Play();
}

void PowerBar::SetHeld(bool held) {
    held_ = held;
    ApplySpeed();
}

void PowerBar::ApplySpeed() {
    if (anim) anim->speed = (_isDone || held_) ? 0.0f : 1.0f;
}

int PowerBar::GetPower() const {
    // Cuts rather than rounds: a fill of 0.7349 gives 734.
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
    // Without a panel the bar shows and hides its own node.
    return panel ? *panel : gameObject();
}

void PowerBar::Update() {
    if (!IsRunning() || held_) return;
    // Its own control, or the attack control the player's hand is on anyway (the attack does
    // nothing while the fighter holds its beam).
    if (const engine::InputService* input = InputManager::GetInputService()) {
        for (std::string_view name : {kPowerBarButton, std::string_view("ATK")}) {
            const engine::ButtonId tap = input->Layout().FindButton(name);
            if (tap.IsValid() && input->GetButtonDown(tap)) {
                OnClickBar();
                // Both controls pressed in one frame count as a single tap.
                return;
            }
        }
    }
}

void PowerBar::Deserialize(engine::ComponentReader& reader) {
    reader.ReadRef("IMG_BAR", IMG_BAR);
    reader.ReadRef("anim", anim);
    reader.ReadRef("LBL_SCORE", LBL_SCORE);
    reader.ReadRef("LBL_RESULT", LBL_RESULT);
    reader.ReadRef("button", button);
    reader.ReadRef("panel", panel);
    reader.ReadRef("clashSound", clashSound);
    reader.ReadRef("tapSound", tapSound);
}

}  // namespace auraduel
