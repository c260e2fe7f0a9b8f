#include "fighter/input_manager.h"

#include "engine/core/math.h"
#include "fighter/battle_host.h"

namespace auraduel {

void InputManager::UpdateInput(bool keepPresses) {
    engine::InputService* in = inputService_;
    if (in == nullptr) {
        const BattleHost* keep = host;
        const InputManager before = *this;
        *this = InputManager{};
        host = keep;
        if (keepPresses) KeepPresses(before);
        return;
    }
    const InputManager before = *this;
    const engine::Vector2 stick =
        engine::Vector2{in->GetAxis("Horizontal"), in->GetAxis("Vertical")}.normalized();
    moveX = stick.x;
    moveY = stick.y;
    attack = in->GetButtonDown("ATK");
    ki = in->GetButtonDown("KI");
    counter = in->GetButtonDown("TELEPORT");
    // The transform control counts only while its button is shown (the fighter's form can
    // transform into an unlocked form): a key or pad button must not do what the hidden
    // on-screen button cannot.
    transformPress = in->GetButtonDown("TRANSFORM_POWER") && (!host || host->IsTransformEnabled());
    specialPress = in->GetButtonDown("SPECIAL");
    blockHold = in->GetButton("BLOCK");
    charge = in->GetButton("CHARGE");
    if (keepPresses) KeepPresses(before);
}

void InputManager::KeepPresses(const InputManager& before) {
    attack = attack || before.attack;
    ki = ki || before.ki;
    counter = counter || before.counter;
    transformPress = transformPress || before.transformPress;
    specialPress = specialPress || before.specialPress;
}

}  // namespace auraduel
