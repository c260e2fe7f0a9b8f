#pragma once
// A vertical band of the battle picture, as fractions of its width (0 the left edge, 1 the
// right): the part left free by the on-screen controls, in which the camera frames the fighters.
namespace auraduel {

struct FreeBand {
    float left = 0.0f;
    float right = 1.0f;
};

}  // namespace auraduel
