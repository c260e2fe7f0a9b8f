/*
 * Expands a 64-bit seed into four state words and steps them for each draw. Integers, floats and
 * bytes are all cut from NextU64, so one extra draw anywhere shifts the results that follow.
 */
#include "engine/core/random.h"

#include <cstring>

namespace engine {
namespace {
// Advances x through the reference. The mixing is one-to-one, so the four words Seed takes differ
// and cannot all be zero, a state NextU64 would never leave.
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    for (auto& s : s_) s = SplitMix64(x);
}

uint64_t Random::NextU64() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range takes no draw from the sequence.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, as INT_MIN to INT_MAX spans 4294967295, too much for an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t r;
    do {
        r = NextU64();
    } while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::Value() {
    return static_cast<float>(NextU64() >> 40) / static_cast<float>(1 << 24);
}

float Random::Range(float minInclusive, float maxInclusive) {
    // Dividing by 2^24 - 1 lets t reach exactly 1; Value divides by 2^24 and stays below it.
    const float t = static_cast<float>(NextU64() >> 40) / static_cast<float>((1 << 24) - 1);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

void Random::Bytes(void* out, size_t count) {
    auto* p = static_cast<unsigned char*>(out);
    while (count > 0) {
        const uint64_t r = NextU64();
        const size_t n = count < sizeof r ? count : sizeof r;
        std::memcpy(p, &r, n);
        p += n;
        count -= n;
    }
}

Random& Random::Global() {
    static Random instance;
    return instance;
}

}  // namespace engine
