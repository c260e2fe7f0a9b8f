#pragma once
// One kind of forced movement (lunge, rush or knock-back): the starting speed, how fast it slows
// and how long it moves the fighter. Rushes and knock-backs slow proportionally
// (speed -= friction * speed * dt), attack lunges linearly (speed -= friction * dt); the record
// does not say which, the state that uses it does.
#include <nlohmann/json_fwd.hpp>

#include "fighter/push_type.h"

namespace auraduel {

class DataReader;

struct PushData {
    PushType pushType = PushType::NONE;
    float speed = 0.0f;     // world units per second at the start
    float friction = 0.0f;  // per second (proportional) or units per second squared (linear)
    float pushTime = 0.0f;  // seconds during which it moves the fighter
};

void ReadRecord(DataReader& reader, const nlohmann::json& json, PushData& out);

}  // namespace auraduel
