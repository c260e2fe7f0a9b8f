/*
 * Builds picture names from stem and id: "hero" with id 7 gives "hero_7".
 */
#include "services/config_records.h"

namespace auraduel {

std::string ConfigWarriorRecord::GetAvatar() const {
    return avatar + "_" + std::to_string(id);
}

std::string ConfigWarriorRecord::GetFullAvatar() const {
    return avatar + "_" + std::to_string(id);
}

}  // namespace auraduel
