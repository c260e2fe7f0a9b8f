#include "fighter/input_manager.h"

#include "engine/core/math.h"

namespace auraduel {

void InputManager::UpdateInput() {
    engine::InputService* in = inputService_;
    if (in == nullptr) {
        *this = InputManager{};
        return;
    }
    const engine::Vector2 stick =
        engine::Vector2{in->GetAxis("Horizontal"), in->GetAxis("Vertical")}.normalized();
    moveX = stick.x;
    moveY = stick.y;
    attack = in->GetButtonDown("ATK");
    ki = in->GetButtonDown("KI");
    counter = in->GetButtonDown("TELEPORT");
    transformPress = in->GetButtonDown("TRANSFORM_POWER");
    specialPress = in->GetButtonDown("SPECIAL");
    blockHold = in->GetButton("BLOCK");
    charge = in->GetButton("CHARGE");
}

}  // namespace auraduel
