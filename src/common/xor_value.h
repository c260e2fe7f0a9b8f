#pragma once
// Holders for the fighter numbers that memory editors like to find (HP, KI, defence, damage).
// The plain value never sits in memory: each holder keeps it XOR-ed with a key of its own, drawn
// from the game's one random source when the holder is made. They convert implicitly to and from
// the plain number, so `hp = hp - damage` and `ki >= maxKi` read as with plain numbers.
//
// Treat them as values: assigning a number builds a new holder with a new key. The parameterless
// constructor holds 0.
#include <array>
#include <cstdint>
#include <string>

namespace auraduel {

class XorInt {
  public:
    XorInt() : XorInt(0) {}
    XorInt(int plain);  // NOLINT: implicit by design

    operator int() const { return key ^ rawValue; }  // NOLINT: implicit by design

    // The plain value; assigning through `value(v)` keeps the key.
    int value() const { return key ^ rawValue; }
    void value(int plain) { rawValue = key ^ plain; }

    // Return holders with the value one higher (lower); the prefix forms also store it.
    XorInt& operator++();
    XorInt operator++(int);
    XorInt& operator--();
    XorInt operator--(int);

    std::string ToString() const;

    // The stored representation, for tests and tools.
    int Key() const { return key; }
    int RawValue() const { return rawValue; }

  private:
    int key;
    int rawValue;
};

class XorFloat {
  public:
    XorFloat() : XorFloat(0.0f) {}
    XorFloat(float plain);  // NOLINT: implicit by design

    operator float() const { return Decode(); }  // NOLINT: implicit by design

    float value() const { return Decode(); }
    void value(float plain);

    // The shortest text that reads back as the same float ("0.5", "37", "1e-07").
    std::string ToString() const;

    const std::array<uint8_t, 4>& Key() const { return key; }
    const std::array<uint8_t, 4>& Bytes() const { return bytes; }

  private:
    float Decode() const;

    std::array<uint8_t, 4> key;
    std::array<uint8_t, 4> bytes;
};

}  // namespace auraduel
