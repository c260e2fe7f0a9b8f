#include "common/xor_value.h"

#include <bit>
#include <charconv>
#include <cstring>

#include "engine/core/random.h"

namespace auraduel {
namespace {

// Four bytes from the game's random source. An all-zero key would store the plain value, so it
// is drawn again (one chance in 2^32; the redraw keeps seeded runs repeatable).
std::array<uint8_t, 4> NewKeyBytes() {
    std::array<uint8_t, 4> k{};
    do {
        engine::Random::Global().Bytes(k.data(), k.size());
    } while (k[0] == 0 && k[1] == 0 && k[2] == 0 && k[3] == 0);
    return k;
}

// Little-endian bytes of a 32-bit pattern, independent of the host's byte order.
std::array<uint8_t, 4> ToLittleEndian(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

uint32_t FromLittleEndian(const std::array<uint8_t, 4>& b) {
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

}  // namespace

XorInt::XorInt(int plain) : key(static_cast<int>(FromLittleEndian(NewKeyBytes()))) {
    rawValue = key ^ plain;
}

XorInt& XorInt::operator++() {
    *this = XorInt(value() + 1);
    return *this;
}

XorInt XorInt::operator++(int) {
    XorInt before = *this;
    *this = XorInt(value() + 1);
    return before;
}

XorInt& XorInt::operator--() {
    *this = XorInt(value() - 1);
    return *this;
}

XorInt XorInt::operator--(int) {
    XorInt before = *this;
    *this = XorInt(value() - 1);
    return before;
}

std::string XorInt::ToString() const {
    return std::to_string(value());
}

XorFloat::XorFloat(float plain) : key(NewKeyBytes()) {
    value(plain);
}

void XorFloat::value(float plain) {
    const std::array<uint8_t, 4> plainBytes = ToLittleEndian(std::bit_cast<uint32_t>(plain));
    for (size_t i = 0; i < 4; ++i) bytes[i] = plainBytes[i] ^ key[i];
}

float XorFloat::Decode() const {
    std::array<uint8_t, 4> plainBytes{};
    for (size_t i = 0; i < 4; ++i) plainBytes[i] = bytes[i] ^ key[i];
    return std::bit_cast<float>(FromLittleEndian(plainBytes));
}

std::string XorFloat::ToString() const {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, Decode());
    return std::string(buf, result.ptr);
}

}  // namespace auraduel
