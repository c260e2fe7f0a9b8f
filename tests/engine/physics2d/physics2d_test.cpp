#include "engine/physics2d/physics2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics2d/box_collider_2d.h"

namespace engine {
namespace {

constexpr float kEps = 1e-4f;
constexpr int kLayerA = 8;
constexpr int kLayerB = 9;
constexpr int kMaskA = 1 << kLayerA;
constexpr int kMaskB = 1 << kLayerB;

struct Pose {
    Vector2 position{};
    float rotation = 0.0f;
    Vector3 scale{1, 1, 1};
};

class Physics2DTest : public ::testing::Test {
  protected:
    void SetUp() override { rt.SetFixedStep(1.0 / 45.0); }

    BoxCollider2D* Box(const std::string& name, Vector2 size, Pose pose = {}, int layer = kLayerA,
                       Transform* parent = nullptr, Vector2 offset = {}) {
        GameObject* go = GameObject::Create(name, parent);
        go->SetLayer(layer);
        go->transform().SetLocalPosition({pose.position.x, pose.position.y, 0});
        go->transform().SetLocalRotation(pose.rotation);
        go->transform().SetLocalScale(pose.scale);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = size;
        box->offset = offset;
        return box;
    }

    static std::string NameOf(const RaycastHit2D& hit) {
        return hit ? hit.gameObject()->name() : std::string("-");
    }
    std::vector<std::string> OverlapNames(Vector2 center, Vector2 size, float angle,
                                          int mask = Physics2D::kAllLayers) {
        std::vector<RaycastHit2D> hits;
        Physics2D::OverlapBoxAll(center, size, angle, mask, hits);
        std::vector<std::string> names;
        for (const auto& h : hits) names.push_back(NameOf(h));
        return names;
    }

    Runtime rt;
};

// The signed area of a corner list: positive for counter-clockwise.
float SignedArea(const std::array<Vector2, 4>& c) {
    float twice = 0.0f;
    for (size_t i = 0; i < 4; ++i) {
        const Vector2 a = c[i], b = c[(i + 1) % 4];
        twice += a.x * b.y - a.y * b.x;
    }
    return 0.5f * twice;
}

// ---------------------------------------------------------------------------------------------
// World boxes

TEST_F(Physics2DTest, WorldBoxFollowsPoseAndStaysCounterClockwiseWhenMirrored) {
    struct Case {
        const char* name;
        Pose parent;
        Vector2 offset;
        Vector2 expectCentre;
        float expectArea;
    };
    const Case cases[] = {
        {"plain", {{10, 5}}, {2, 0}, {12, 5}, 8.0f},
        {"mirrored x", {{10, 5}, 0, {-1, 1, 1}}, {2, 0}, {8, 5}, 8.0f},
        {"mirrored y", {{0, 0}, 0, {1, -1, 1}}, {0, 3}, {0, -3}, 8.0f},
        {"mirrored both", {{0, 0}, 0, {-1, -1, 1}}, {2, 3}, {-2, -3}, 8.0f},
        {"rotated 90", {{0, 0}, 90}, {2, 0}, {0, 2}, 8.0f},
        {"mirrored and scaled", {{1, 1}, 0, {-2, 3, 1}}, {1, 0}, {-1, 1}, 48.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::Create("parent");
        parent->transform().SetLocalPosition({c.parent.position.x, c.parent.position.y, 0});
        parent->transform().SetLocalRotation(c.parent.rotation);
        parent->transform().SetLocalScale(c.parent.scale);
        BoxCollider2D* box = Box("box", {4, 2}, {}, kLayerA, &parent->transform(), c.offset);
        const Vector2 centre = box->worldCenter();
        EXPECT_NEAR(centre.x, c.expectCentre.x, kEps);
        EXPECT_NEAR(centre.y, c.expectCentre.y, kEps);
        EXPECT_NEAR(SignedArea(box->WorldCorners()), c.expectArea, 1e-3f);
        DestroyImmediate(parent);
    }
}

// ---------------------------------------------------------------------------------------------
// Rays

TEST_F(Physics2DTest, RayReportsTheNearestMatchingBoxWithinReach) {
    // Three boxes on the x axis, 2 wide: faces at 9, 29 and 49.
    Box("near", {2, 2}, {{10, 0}}, kLayerA);
    Box("middle", {2, 2}, {{30, 0}}, kLayerB);
    Box("far", {2, 2}, {{50, 0}}, kLayerA);
    struct Case {
        const char* name;
        Vector2 origin, direction;
        float distance;
        int mask;
        const char* expect;
        float expectDistance;
    };
    const Case cases[] = {
        {"nearest of three", {0, 0}, {1, 0}, 100, Physics2D::kAllLayers, "near", 9},
        {"direction is normalised", {0, 0}, {5, 0}, 100, Physics2D::kAllLayers, "near", 9},
        {"mask skips the nearer", {0, 0}, {1, 0}, 100, kMaskB, "middle", 29},
        {"no reach to the first face", {0, 0}, {1, 0}, 8.9f, Physics2D::kAllLayers, "-", 0},
        {"reach ends on the face", {0, 0}, {1, 0}, 9, Physics2D::kAllLayers, "near", 9},
        {"infinite reach", {0, 0}, {1, 0}, Physics2D::kInfinity, kMaskB, "middle", 29},
        {"from the far side", {60, 0}, {-1, 0}, 100, Physics2D::kAllLayers, "far", 9},
        {"passes above", {0, 1.5f}, {1, 0}, 100, Physics2D::kAllLayers, "-", 0},
        {"pointing away", {0, 0}, {-1, 0}, 100, Physics2D::kAllLayers, "-", 0},
        {"empty mask", {0, 0}, {1, 0}, 100, 0, "-", 0},
        {"zero direction", {0, 0}, {0, 0}, 100, Physics2D::kAllLayers, "-", 0},
        {"zero distance", {0, 0}, {1, 0}, 0, Physics2D::kAllLayers, "-", 0},
        {"from between", {40, 0}, {1, 0}, 100, Physics2D::kAllLayers, "far", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
        EXPECT_EQ(NameOf(hit), c.expect);
        if (!hit) continue;
        EXPECT_NEAR(hit.distance, c.expectDistance, kEps);
        const Vector2 dir = c.direction.normalized();
        EXPECT_NEAR(hit.point.x, c.origin.x + dir.x * c.expectDistance, kEps);
        EXPECT_NEAR(hit.point.y, c.origin.y, kEps);
        EXPECT_NEAR(hit.normal.x, -dir.x, kEps);  // the face turned towards the ray
        EXPECT_NEAR(hit.normal.y, 0.0f, kEps);
        const float reach = std::isinf(c.distance) ? Physics2D::kMaxRayDistance : c.distance;
        EXPECT_NEAR(hit.fraction, c.expectDistance / reach, 1e-5f);
    }
}

TEST_F(Physics2DTest, RayStartingInsideABoxPassesOutOfIt) {
    // A fighter's own body around the ray's origin, the opponent ahead.
    Box("own body", {40, 80}, {{0, 0}}, kLayerA);
    Box("opponent", {40, 80}, {{100, 0}}, kLayerA);
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 200, kMaskA);
    EXPECT_EQ(NameOf(hit), "opponent");
    EXPECT_NEAR(hit.distance, 80, kEps);
    // Inside the only box on the way: nothing at all.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, 200, kMaskA));
    // Starting inside the opponent: its own box does not count either.
    EXPECT_FALSE(Physics2D::Raycast({100, 0}, {1, 0}, 200, kMaskA));
}

TEST_F(Physics2DTest, RayIgnoresTheNamedObject) {
    BoxCollider2D* self = Box("self", {2, 2}, {{10, 0}});
    Box("other", {2, 2}, {{20, 0}});
    EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {1, 0}, 100, kMaskA, &self->gameObject())),
              "other");
}

TEST_F(Physics2DTest, RayAgainstRotatedAndMirroredBoxes) {
    // A 10 x 10 box turned 45 degrees about (20, 0): a diamond reaching 7.071 to each side.
    Box("diamond", {10, 10}, {{20, 0}, 45});
    RaycastHit2D hit = Physics2D::Raycast({0, 1}, {1, 0}, 100);
    EXPECT_EQ(NameOf(hit), "diamond");
    EXPECT_NEAR(hit.distance, 20 - 5 * std::sqrt(2.0f) + 1, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(hit.normal.y, std::sqrt(0.5f), 1e-4f);

    // A box offset 5 to the right of a mirrored parent sits 5 to the left of it.
    GameObject* body = GameObject::Create("body");
    body->transform().SetLocalPosition({-100, 0, 0});
    body->transform().SetLocalScale({-1, 1, 1});
    Box("fist", {2, 2}, {}, kLayerB, &body->transform(), {5, 0});
    EXPECT_FALSE(Physics2D::Raycast({-100, 0}, {1, 0}, 50, kMaskB));
    hit = Physics2D::Raycast({-100, 0}, {-1, 0}, 50, kMaskB);
    EXPECT_EQ(NameOf(hit), "fist");
    EXPECT_NEAR(hit.distance, 4, kEps);
    EXPECT_NEAR(hit.normal.x, 1, kEps);
}

// ---------------------------------------------------------------------------------------------
// Overlaps

TEST_F(Physics2DTest, OverlapsAreOrderedNearestFirst) {
    Box("inside", {2, 2}, {{1, 0}}, kLayerA);    // holds the query centre: distance 0
    Box("right", {4, 4}, {{8, 0}}, kLayerB);     // face at 6
    Box("left", {4, 4}, {{-14, 0}}, kLayerA);    // face at -12
    Box("outside", {4, 4}, {{40, 0}}, kLayerA);  // out of the query box
    Box("big", {40, 40}, {{0, 0}}, kLayerB);     // also holds the centre, centre nearer than inside

    EXPECT_EQ(OverlapNames({0, 0}, {30, 4}, 0),
              (std::vector<std::string>{"big", "inside", "right", "left"}));
    EXPECT_EQ(OverlapNames({0, 0}, {30, 4}, 0, kMaskA),
              (std::vector<std::string>{"inside", "left"}));
    EXPECT_EQ(NameOf(Physics2D::OverlapBox({0, 0}, {30, 4}, 0, kMaskA)), "inside");
    EXPECT_EQ(NameOf(Physics2D::OverlapBox({0, 0}, {30, 4}, 0)), "big");

    // A buffer too small keeps the nearest ones.
    RaycastHit2D buffer[2];
    ASSERT_EQ(Physics2D::OverlapBoxAll({0, 0}, {30, 4}, 0, Physics2D::kAllLayers, buffer), 2);
    EXPECT_EQ(NameOf(buffer[0]), "big");
    EXPECT_EQ(NameOf(buffer[1]), "inside");
    EXPECT_NEAR(buffer[1].distance, 0, kEps);

    std::vector<RaycastHit2D> hits;
    Physics2D::OverlapBoxAll({0, 0}, {30, 4}, 0, kMaskB, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[1].distance, 6, kEps);
    // Same ordering through the ignore parameter, and the vector is refilled, not appended to.
    Physics2D::OverlapBoxAll({0, 0}, {30, 4}, 0, kMaskB, hits, &hits[0].collider->gameObject());
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(NameOf(hits[0]), "right");
}

TEST_F(Physics2DTest, OverlapEdgeCasesOfContact) {
    Box("target", {10, 10}, {{15, 0}});  // spans x 10..20, y -5..5
    struct Case {
        const char* name;
        Vector2 center, size;
        float angle;
        bool expect;
    };
    const Case cases[] = {
        {"query inside the box", {15, 0}, {2, 2}, 0, true},
        {"box inside the query", {15, 0}, {100, 100}, 0, true},
        {"edges touch", {5, 0}, {10, 4}, 0, true},
        {"corners touch", {5, 10}, {10, 10}, 0, true},
        {"small gap", {4.99f, 0}, {10, 4}, 0, false},
        {"gap above", {15, 6.01f}, {4, 2}, 0, false},
        // Turned 45 degrees, a 2 x 2 query at (8.5, 0) reaches 1.414 to the right: x 9.914.
        {"turned, short of the face", {8.5f, 0}, {2, 2}, 45, false},
        {"turned, corner across the face", {8.7f, 0}, {2, 2}, 45, true},
        // A long thin query along the diagonal: its bounds cover the box's corner region, the
        // box itself is not on it.
        {"bounds overlap, shapes do not", {0, 0}, {60, 1}, 135, false},
        {"thin query across", {15, 0}, {60, 1}, 90, true},
        {"zero size", {15, 0}, {0, 4}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RaycastHit2D hit = Physics2D::OverlapBox(c.center, c.size, c.angle);
        EXPECT_EQ(static_cast<bool>(hit), c.expect);
        std::vector<RaycastHit2D> all;
        EXPECT_EQ(Physics2D::OverlapBoxAll(c.center, c.size, c.angle, Physics2D::kAllLayers, all),
                  c.expect ? 1 : 0);
        if (!hit) continue;
        EXPECT_GE(hit.contactCount, 1);
        // The reported point is inside both boxes.
        EXPECT_GE(hit.point.x, 10 - 1e-3f);
        EXPECT_LE(hit.point.x, 20 + 1e-3f);
        EXPECT_GE(hit.point.y, -5 - 1e-3f);
        EXPECT_LE(hit.point.y, 5 + 1e-3f);
    }
}

TEST_F(Physics2DTest, ContactOfAnAttackBoxOnAHurtBox) {
    // A 10-wide attack box reaching 2 units into a hurt box whose left face is at x = 10.
    Box("hurt", {10, 20}, {{15, 0}});
    const RaycastHit2D hit = Physics2D::OverlapBox({7, 0}, {10, 4}, 0);
    ASSERT_TRUE(hit);
    ASSERT_EQ(hit.contactCount, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(hit.contacts[i].x, 11, kEps);  // midway through the 2-unit overlap
        EXPECT_NEAR(std::fabs(hit.contacts[i].y), 2, kEps);
    }
    EXPECT_NEAR(hit.point.x, 11, kEps);
    EXPECT_NEAR(hit.point.y, 0, kEps);
    EXPECT_NEAR(hit.normal.x, -1, kEps);  // from the hurt box back towards the attack box
    EXPECT_NEAR(hit.normal.y, 0, kEps);
    EXPECT_NEAR(hit.distance, 3, kEps);
}

TEST_F(Physics2DTest, DeepCrossingOverlapReportsAPointInsideTheSharedRegion) {
    // A beam-like box across a tall hurt box: the manifold's points lie far up the hurt box, the
    // reported point must stay where the two really meet.
    Box("tall", {2, 100}, {{0, 0}});
    const RaycastHit2D hit = Physics2D::OverlapBox({0, 0}, {100, 2}, 0);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, 0, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
}

TEST_F(Physics2DTest, OverlapPointLiesInBothBoxesForRandomPoses) {
    Random random(1234);
    BoxCollider2D* box = Box("box", {1, 1});
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        const Vector2 boxSize{random.Range(1.0f, 30.0f), random.Range(1.0f, 30.0f)};
        box->size = boxSize;
        box->transform().SetLocalPosition(
            {random.Range(-20.0f, 20.0f), random.Range(-20.0f, 20.0f), 0});
        box->transform().SetLocalRotation(random.Range(0.0f, 360.0f));
        box->transform().SetLocalScale({random.Range(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f, 1, 1});
        const Vector2 qSize{random.Range(1.0f, 30.0f), random.Range(1.0f, 30.0f)};
        const float qAngle = random.Range(0.0f, 360.0f);
        const RaycastHit2D hit = Physics2D::OverlapBox({0, 0}, qSize, qAngle);
        if (!hit) continue;
        ++hits;
        // Back into each box's own frame: the point must be within the half extents.
        const Vector3 inBox = box->transform().InverseTransformPoint({hit.point.x, hit.point.y});
        EXPECT_LE(std::fabs(inBox.x), boxSize.x / 2 + 1e-2f) << i;
        EXPECT_LE(std::fabs(inBox.y), boxSize.y / 2 + 1e-2f) << i;
        const Affine2D q = Affine2D::Make({}, qAngle, {1, 1, 1});
        const Vector3 inQuery = q.Inverse().MultiplyPoint({hit.point.x, hit.point.y});
        EXPECT_LE(std::fabs(inQuery.x), qSize.x / 2 + 1e-2f) << i;
        EXPECT_LE(std::fabs(inQuery.y), qSize.y / 2 + 1e-2f) << i;
    }
    EXPECT_GT(hits, 500);  // the poses really overlap often enough to mean something
}

// ---------------------------------------------------------------------------------------------
// Following transforms and fields

TEST_F(Physics2DTest, CollidersFollowMovingMirroredParentsAndFieldChanges) {
    GameObject* fighter = GameObject::Create("fighter");
    GameObject* bodyNode = GameObject::Create("BODY", &fighter->transform());
    BoxCollider2D* fist = Box("fist", {4, 4}, {}, kLayerA, &bodyNode->transform(), {10, 0});

    EXPECT_EQ(NameOf(Physics2D::OverlapBox({10, 0}, {1, 1}, 0)), "fist");

    fighter->transform().SetLocalPosition({100, 50, 0});
    EXPECT_FALSE(Physics2D::OverlapBox({10, 0}, {1, 1}, 0));
    EXPECT_EQ(NameOf(Physics2D::OverlapBox({110, 50}, {1, 1}, 0)), "fist");

    // Facing left: the fist swings to the other side.
    bodyNode->transform().SetLocalScale({-1, 1, 1});
    EXPECT_FALSE(Physics2D::OverlapBox({110, 50}, {1, 1}, 0));
    EXPECT_EQ(NameOf(Physics2D::OverlapBox({90, 50}, {1, 1}, 0)), "fist");
    EXPECT_EQ(NameOf(Physics2D::Raycast({100, 50}, {-1, 0}, 20)), "fist");

    // Turned 90 degrees while mirrored: the mirror image of a fist raised up is one held down.
    bodyNode->transform().SetLocalRotation(90);
    EXPECT_EQ(NameOf(Physics2D::OverlapBox({100, 40}, {1, 1}, 0)), "fist");
    EXPECT_FALSE(Physics2D::OverlapBox({90, 50}, {1, 1}, 0));
    EXPECT_FALSE(Physics2D::OverlapBox({100, 60}, {1, 1}, 0));
    bodyNode->transform().SetLocalRotation(0);

    // Fields and layer are read at query time.
    fist->size = {30, 4};
    EXPECT_EQ(NameOf(Physics2D::OverlapBox({77, 50}, {1, 1}, 0)), "fist");
    fist->offset = {0, 0};
    EXPECT_EQ(NameOf(Physics2D::OverlapBox({100, 50}, {1, 1}, 0, kMaskA)), "fist");
    fist->gameObject().SetLayer(kLayerB);
    EXPECT_FALSE(Physics2D::OverlapBox({100, 50}, {1, 1}, 0, kMaskA));
    EXPECT_TRUE(Physics2D::OverlapBox({100, 50}, {1, 1}, 0, kMaskB));

    // A box squashed flat by its scale is not reported, and comes back when it is not.
    bodyNode->transform().SetLocalScale({-1, 0, 1});
    EXPECT_FALSE(Physics2D::OverlapBox({100, 50}, {1, 1}, 0));
    EXPECT_FALSE(Physics2D::Raycast({0, 50}, {1, 0}, 200));
    bodyNode->transform().SetLocalScale({-1, 1, 1});
    EXPECT_TRUE(Physics2D::OverlapBox({100, 50}, {1, 1}, 0));
}

TEST_F(Physics2DTest, CollidersFollowAMovedGrandparentAndANewParent) {
    // Between queries nothing but an ancestor or the parent link changes: the box must follow.
    GameObject* left = GameObject::Create("left");
    GameObject* right = GameObject::Create("right");
    right->transform().SetLocalPosition({200, 0, 0});
    GameObject* arm = GameObject::Create("arm", &left->transform());
    Box("hand", {4, 4}, {}, kLayerA, &arm->transform(), {10, 0});
    EXPECT_EQ(NameOf(Physics2D::OverlapBox({10, 0}, {1, 1}, 0)), "hand");

    left->transform().SetLocalPosition({0, 50, 0});
    EXPECT_EQ(NameOf(Physics2D::OverlapBox({10, 50}, {1, 1}, 0)), "hand");
    left->transform().SetLocalRotation(90);
    EXPECT_EQ(NameOf(Physics2D::OverlapBox({0, 60}, {1, 1}, 0)), "hand");

    arm->transform().SetParent(&right->transform(), false);
    EXPECT_FALSE(Physics2D::OverlapBox({0, 60}, {1, 1}, 0));
    EXPECT_EQ(NameOf(Physics2D::OverlapBox({210, 0}, {1, 1}, 0)), "hand");
    right->transform().SetPosition({300, 0, 0});
    EXPECT_EQ(NameOf(Physics2D::Raycast({300, -20}, {0, 1}, 40)), "-");
    EXPECT_EQ(NameOf(Physics2D::Raycast({310, -20}, {0, 1}, 40)), "hand");
}

TEST_F(Physics2DTest, FarMovesAndManyMovingBoxesStayExact) {
    // Boxes on their own lanes, some creeping, some jumping far between queries, so the tree has
    // to re-insert them; every query must still see each box exactly where it is.
    std::vector<BoxCollider2D*> boxes;
    for (int i = 0; i < 30; ++i) {
        std::string name = "b";
        name += std::to_string(i);
        boxes.push_back(Box(name, {2, 2}, {{0, i * 10.0f}}));
    }
    for (int step = 0; step < 50; ++step) {
        for (int i = 0; i < 30; ++i) {
            const float x = std::fmod(step * (i % 3 == 0 ? 0.3f : 37.0f) + i, 500.0f);
            boxes[static_cast<size_t>(i)]->transform().SetLocalPosition({x, i * 10.0f, 0});
        }
        for (size_t i = 0; i < boxes.size(); i += 7) {
            const Vector2 centre = boxes[i]->worldCenter();
            EXPECT_EQ(Physics2D::OverlapBox(centre, {0.5f, 0.5f}, 0).collider, boxes[i]) << step;
            EXPECT_FALSE(Physics2D::OverlapBox(centre + Vector2{1.5f, 0}, {0.5f, 0.5f}, 0));
            const RaycastHit2D ray = Physics2D::Raycast(centre + Vector2{0, 4}, {0, -1}, 8);
            EXPECT_EQ(ray.collider, boxes[i]) << step;
            EXPECT_NEAR(ray.distance, 3, kEps);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

TEST_F(Physics2DTest, OnlyEnabledCollidersOnActiveObjectsAreReported) {
    GameObject* parent = GameObject::Create("parent");
    BoxCollider2D* box = Box("box", {4, 4}, {}, kLayerA, &parent->transform());
    auto visible = [] {
        return static_cast<bool>(Physics2D::OverlapBox({0, 0}, {1, 1}, 0)) &&
               static_cast<bool>(Physics2D::Raycast({-10, 0}, {1, 0}, 20));
    };
    auto hidden = [] {
        return !Physics2D::OverlapBox({0, 0}, {1, 1}, 0) &&
               !Physics2D::Raycast({-10, 0}, {1, 0}, 20);
    };
    ASSERT_TRUE(visible());
    EXPECT_EQ(Physics2D::registeredColliderCount(), 1);

    box->SetEnabled(false);
    EXPECT_TRUE(hidden());
    EXPECT_EQ(Physics2D::registeredColliderCount(), 0);
    box->SetEnabled(true);
    EXPECT_TRUE(visible());

    box->gameObject().SetActive(false);
    EXPECT_TRUE(hidden());
    box->gameObject().SetActive(true);
    EXPECT_TRUE(visible());

    parent->SetActive(false);
    EXPECT_TRUE(hidden());
    // Moved while inactive: found where it is now once active again.
    parent->transform().SetLocalPosition({50, 0, 0});
    parent->SetActive(true);
    EXPECT_TRUE(hidden());
    EXPECT_TRUE(Physics2D::OverlapBox({50, 0}, {1, 1}, 0));
    parent->transform().SetLocalPosition({0, 0, 0});

    // Added to an inactive object: registered only when the object wakes.
    GameObject* sleeper = GameObject::Create("sleeper");
    sleeper->SetActive(false);
    sleeper->transform().SetLocalPosition({0, 30, 0});
    sleeper->AddComponent<BoxCollider2D>()->size = {4, 4};
    EXPECT_FALSE(Physics2D::OverlapBox({0, 30}, {1, 1}, 0));
    sleeper->SetActive(true);
    EXPECT_TRUE(Physics2D::OverlapBox({0, 30}, {1, 1}, 0));

    // Destroy: gone from the queries at once, from the broadphase at the end of the frame.
    Destroy(parent);
    EXPECT_TRUE(hidden());
    rt.Step();
    EXPECT_TRUE(hidden());
    EXPECT_EQ(Physics2D::registeredColliderCount(), 1);  // the sleeper

    // A destroyed component alone, the object staying.
    BoxCollider2D* sleeperBox = sleeper->GetComponent<BoxCollider2D>();
    Destroy(sleeperBox);
    EXPECT_FALSE(Physics2D::OverlapBox({0, 30}, {1, 1}, 0));
    rt.Step();
    EXPECT_EQ(Physics2D::registeredColliderCount(), 0);
    EXPECT_FALSE(Physics2D::OverlapBox({0, 30}, {1, 1}, 0));
}

TEST_F(Physics2DTest, EachRuntimeSeesOnlyItsOwnColliders) {
    Box("outer", {4, 4});
    {
        Runtime inner;
        EXPECT_FALSE(Physics2D::OverlapBox({0, 0}, {1, 1}, 0));
        GameObject* go = GameObject::Create("inner");
        go->AddComponent<BoxCollider2D>();
        EXPECT_EQ(NameOf(Physics2D::OverlapBox({0, 0}, {1, 1}, 0)), "inner");
        EXPECT_EQ(Physics2D::registeredColliderCount(), 1);
    }
    EXPECT_EQ(NameOf(Physics2D::OverlapBox({0, 0}, {1, 1}, 0)), "outer");
    EXPECT_EQ(Physics2D::registeredColliderCount(), 1);
}

}  // namespace
}  // namespace engine
