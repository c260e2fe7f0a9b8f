#include "battle/hub.h"

namespace auraduel {

void Hub::SetHp(int currentHp, int maxHp) {
    ++setHpCalls;
    lastCurrentHp = currentHp;
    lastMaxHp = maxHp;
}

void Hub::SetKi(float ki) {
    ++setKiCalls;
    lastKi = ki;
}

void Hub::SetAvatar(const std::string& image) {
    ++setAvatarCalls;
    lastAvatar = image;
}

}  // namespace auraduel
