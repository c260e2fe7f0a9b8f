#pragma once
// The box a fighter moves in. The stage's battle data (battle/map_info.h) implements it on the
// object tagged "MAP", where the movement controller finds it.
namespace auraduel {

struct MoveLimits {
    float left = -1.0e6f, right = 1.0e6f, bottom = -1.0e6f, top = 1.0e6f;
};

class StageBounds {
  public:
    virtual ~StageBounds() = default;
    virtual MoveLimits GetMoveLimits() const = 0;
};

}  // namespace auraduel
