#include "fighter/push_data.h"

#include "fighter/data_reader.h"

namespace auraduel {

// docs/fighter_data.md: speeds in world units per second, friction per second (or units per
// second squared for lunges), times in seconds.
void ReadRecord(DataReader& r, const nlohmann::json& j, PushData& out) {
    r.Field(j, "pushType", out.pushType);
    r.Field(j, "speed", out.speed, Range{0, 100000});
    r.Field(j, "friction", out.friction, Range{0, 100000});
    r.Field(j, "pushTime", out.pushTime, Range{0, 60});
}

}  // namespace auraduel
