#pragma once
// The one seeded random source of the game. Every draw of game logic goes through it, so a run
// with the same seed and the same input is repeatable. The generator (xoshiro256**) and the
// mappings to ranges are written here rather than taken from <random>, whose distributions are
// not the same across standard libraries.
#include <cstddef>
#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 0x5eed5eedULL) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    uint64_t NextU64();
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1).
    float Value();
    void Bytes(void* out, size_t count);

    // The process-wide source that game code draws from.
    static Random& Global();

  private:
    uint64_t s_[4] = {};
    uint64_t seed_ = 0;
};

}  // namespace engine
