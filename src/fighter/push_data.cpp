#include "fighter/push_data.h"

#include "fighter/data_reader.h"

namespace auraduel {

void ReadRecord(DataReader& r, const nlohmann::json& j, PushData& out) {
    r.Field(j, "pushType", out.pushType);
    r.Field(j, "speed", out.speed);
    r.Field(j, "friction", out.friction);
    r.Field(j, "pushTime", out.pushTime);
    if (r.ok() && !(out.speed >= 0.0f && out.friction >= 0.0f && out.pushTime >= 0.0f)) {
        r.Fail("speed, friction and pushTime must not be negative");
    }
}

}  // namespace auraduel
