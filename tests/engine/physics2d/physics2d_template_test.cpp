/*
 * Checks that a BoxCollider2D described in a JSON template gets its size, offset and layer, first
 * by reading the fields and then by casting rays at it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/resources/resources.h"

using namespace engine;

TEST(Physics2DTemplateTest, BoxCollidersComeFromTemplatesWithTheirFieldsAndLayer) {
    RegisterPhysics2DComponents();
    Runtime rt;
    const auto tree = nlohmann::json::parse(R"({
        "name": "fighter", "position": [4, 0],
        "children": [{"name": "BODY", "children": [
            {"name": "HurtBox", "layer": 9,
             "components": [{"type": "BoxCollider2D", "size": [1, 2], "offset": [0, 1]}]}]}]})");
    GameObject* root = Resources::Instance().Instantiate(tree);
    ASSERT_NE(root, nullptr);
    auto* box = root->transform().Find("BODY/HurtBox")->gameObject().GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, Vector2(1, 2));
    EXPECT_EQ(box->offset, Vector2(0, 1));
    const auto hit = Physics2D::Raycast({0, 1}, {1, 0}, 10, 1 << 9);
    ASSERT_TRUE(hit);
    // The centre is at x 4 and half the width is 0.5, so the left face is at 3.5. Offset 1 and
    // height 2 span y 0 to 2, around the ray.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    EXPECT_FALSE(Physics2D::Raycast({0, 1}, {1, 0}, 10, 1 << 8)) << "other layers do not see it";
}
