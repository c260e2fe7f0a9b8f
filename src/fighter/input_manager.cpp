#include "fighter/input_manager.h"

#include "engine/core/math.h"
#include "fighter/battle_host.h"

namespace auraduel {

void InputManager::UpdateInput() {
    engine::InputService* in = inputService_;
    if (in == nullptr) {
        const BattleHost* keep = host;
        *this = InputManager{};
        host = keep;
        return;
    }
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
}

}  // namespace auraduel
