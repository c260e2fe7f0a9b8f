/*
 * Checks transform arithmetic on small hand-worked cases, and the repeatability and bounds of the
 * random generator. The transform tests set local values and read world values back through a
 * parent, then go the other way. The random tests run generators with equal seeds side by side,
 * which only agree while both make the same calls in the same order.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(TransformTest, LocalToWorldWithRotationScaleAndMirroring) {
    Runtime rt;
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", &parent->transform());
    parent->transform().SetLocalPosition({10, 5, 1});
    parent->transform().SetLocalScale({-2, 1, 1});  // mirrored fighter
    child->transform().SetLocalPosition({1, 1, 2});
    // Scale, then offset: x = 10 - 2 * 1 = 8, y = 5 + 1 = 6, z = 1 + 2 = 3.
    ExpectNear(child->transform().position(), {8, 6, 3});
    ExpectNear(child->transform().right(), {-1, 0, 0});
    parent->transform().SetLocalScale({1, 1, 1});
    parent->transform().SetLocalRotation(90);
    // A quarter turn takes (1, 1) to (-1, 1), so x = 10 - 1 = 9 and y = 5 + 1 = 6.
    ExpectNear(child->transform().position(), {9, 6, 3});
    EXPECT_NEAR(child->transform().rotation(), 90.0f, 1e-4f);
    ExpectNear(parent->transform().InverseTransformPoint({9, 6, 3}), {1, 1, 2});
    ExpectNear(child->transform().InverseTransformPoint({9, 6, 3}), {0, 0, 0});
    child->transform().SetPosition({0, 0, 0});
    ExpectNear(child->transform().position(), {0, 0, 0});
}

TEST(TransformTest, SetParentKeepsWorldPoseOrLocalValuesAndRefusesCycles) {
    Runtime rt;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->transform().SetLocalPosition({3, 4, 0});
    a->transform().SetLocalScale({2, 2, 1});
    b->transform().SetLocalPosition({5, 6, 0});
    b->transform().SetParent(&a->transform(), true);
    ExpectNear(b->transform().position(), {5, 6, 0});
    // World position kept, so the local one is worked back: (5 - 3) / 2 = 1 and (6 - 4) / 2 = 1.
    ExpectNear(b->transform().localPosition(), {1, 1, 0});
    ExpectNear(b->transform().lossyScale(), {1, 1, 1});
    b->transform().SetParent(nullptr, false);
    // With false the local values stay, and without a parent they are the world values.
    ExpectNear(b->transform().position(), {1, 1, 0});
    b->transform().SetParent(&a->transform());
    // b is already a child of a, so this would close a loop; a must stay a root.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(a->transform().childCount(), 1);
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
    Random a(42), b(42), c(43);
    bool differs = false;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int x = a.Range(0, 10);
        EXPECT_EQ(x, b.Range(0, 10));
        differs |= x != c.Range(0, 10);
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 10);
        seen.insert(x);
        const float f = a.Range(-1.5f, 2.5f);
        // The result is not needed, but the draw keeps b in step with a for the next round.
        b.Range(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(a.Range(5, 5), 5) << "empty range gives its start";
    // The upper end is excluded for integers, which leaves -3 as the single choice.
    EXPECT_EQ(a.Range(-3, -2), -3);
    // An odd length, so the fill cannot consist of whole words alone.
    unsigned char bytes1[13], bytes2[13];
    Random d(7), e(7);
    d.Bytes(bytes1, sizeof bytes1);
    e.Bytes(bytes2, sizeof bytes2);
    EXPECT_EQ(0, memcmp(bytes1, bytes2, sizeof bytes1));
}
