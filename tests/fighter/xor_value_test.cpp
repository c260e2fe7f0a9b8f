/*
 * Checks two number holders that store their value XORed with a key and give back the plain number
 * wherever it is read. For the integer and the float holder alike, one test covers the round trip
 * and arithmetic, and another undoes the XOR by hand to inspect the stored form. Keys are drawn
 * from the global engine::Random, so the tests that compare keys or stored forms seed it first and
 * depend on the order of draws after that.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>

#include "common/xor_value.h"
#include "engine/core/random.h"

using namespace auraduel;

TEST(XorIntTest, ValuesRoundTripAndArePlainInArithmetic) {
    // The two limits exercise all the bits, the sign bit included.
    for (int v :
         {0, 1, -5, 1000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        XorInt h = v;
        EXPECT_EQ(static_cast<int>(h), v);
        EXPECT_EQ(h.value(), v);
        EXPECT_EQ(h.ToString(), std::to_string(v));
    }
    XorInt hp = 1000;
    hp = hp - 37;
    EXPECT_EQ(hp, 963);
    EXPECT_TRUE(hp > 900 && hp <= 963);
    XorInt absent;
    EXPECT_EQ(absent, 0);
    EXPECT_EQ(++absent, 1) << "increment of an empty holder gives 1";
    XorInt before = absent++;
    EXPECT_EQ(before, 1);
    EXPECT_EQ(absent, 2);
    --absent;
    absent--;
    EXPECT_EQ(absent, 0);
}

TEST(XorIntTest, StoresTheValueUnderAPerHolderKey) {
    engine::Random::Global().Seed(1234);
    std::set<int> raws;
    for (int i = 0; i < 16; ++i) {
        XorInt h = 500;
        EXPECT_EQ(h.RawValue() ^ h.Key(), 500);
        EXPECT_NE(h.RawValue(), 500) << "the plain value must not be what is stored";
        raws.insert(h.RawValue());
    }
    // Two draws may coincide, so the test asks for more than one distinct stored value, not for
    // sixteen.
    EXPECT_GT(raws.size(), 1u) << "every holder draws its own key";

    XorInt a = 77;
    XorInt copy = a;
    EXPECT_EQ(copy, 77);
    EXPECT_EQ(copy.Key(), a.Key()) << "a copy is the same holder value";
    XorInt reassigned = a;
    reassigned = 77;
    EXPECT_EQ(reassigned, 77);
    EXPECT_NE(reassigned.Key(), a.Key()) << "assigning a number builds a new holder";
    const int key = a.Key();
    a.value(12);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(a.Key(), key) << "value() assigns in place";
}

TEST(XorIntTest, KeysFollowTheSeededSource) {
    engine::Random::Global().Seed(99);
    const XorInt first = 5;
    // Seeding again rewinds the generator, so the next holder draws the key that the first one
    // drew.
    engine::Random::Global().Seed(99);
    const XorInt again = 5;
    EXPECT_EQ(first.Key(), again.Key()) << "runs with one seed are repeatable";
}

TEST(XorFloatTest, ValuesRoundTripExactlyAndArePlainInArithmetic) {
    for (float v : {0.0f, 0.5f, -0.1f, 123456.789f, 1e-7f, std::numeric_limits<float>::max()}) {
        XorFloat h = v;
        EXPECT_EQ(static_cast<float>(h), v);
        EXPECT_EQ(h.value(), v);
    }
    XorFloat ki = 50.0f;
    ki = ki + 0.25f * 10.0f;
    EXPECT_FLOAT_EQ(ki, 52.5f);
    EXPECT_TRUE(ki >= 52.5f);
    EXPECT_EQ(XorFloat().value(), 0.0f);
    EXPECT_EQ(XorFloat(0.5f).ToString(), "0.5");
    EXPECT_EQ(XorFloat(37.0f).ToString(), "37");
}

TEST(XorFloatTest, StoresTheBytesXoredWithItsKey) {
    engine::Random::Global().Seed(4321);
    const float v = 0.5f;
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    int differing = 0;
    for (int i = 0; i < 8; ++i) {
        XorFloat h = v;
        // 0.5f is 0x3F000000, so bytes 0 to 2 are 0x00 and byte 3 is 0x3F; the first three stored
        // bytes therefore equal their key bytes.
        for (size_t b = 0; b < 4; ++b) {
            const uint8_t plainByte = static_cast<uint8_t>(bits >> (8 * b));  // little-endian order
            EXPECT_EQ(static_cast<uint8_t>(h.Bytes()[b] ^ h.Key()[b]), plainByte);
        }
        uint32_t stored = 0;
        for (size_t b = 0; b < 4; ++b) stored |= static_cast<uint32_t>(h.Bytes()[b]) << (8 * b);
        // The words match only if all four key bytes are zero.
        if (stored != bits) ++differing;
    }
    EXPECT_EQ(differing, 8) << "the plain bytes never sit in the holder";

    XorFloat a = 3.0f;
    XorFloat copy = a;
    EXPECT_EQ(copy, 3.0f);
    a.value(4.0f);
    EXPECT_EQ(a, 4.0f);
    EXPECT_EQ(copy, 3.0f) << "copies are independent values";
}
