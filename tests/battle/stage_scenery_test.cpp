// The stage scenery components: texture scrolling, layers that follow the camera by a factor,
// the endless sprite strip and the drifting object, on small scenes built here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/camera_rig.h"
#include "battle/parallax.h"
#include "battle/parallax_spr.h"
#include "battle/stage_components.h"
#include "battle/stage_object_move.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "game/register_game.h"

namespace auraduel::testing {
namespace {

constexpr float kEps = 1e-3f;

class StageScenery : public ::testing::Test {
  protected:
    void SetUp() override { runtime.SetFixedStep(kCamStep); }
    engine::Transform& Node(const std::string& name, float x, float y = 0) {
        engine::Transform& t = engine::GameObject::Create(name)->transform();
        t.SetPosition({x, y, 5});
        return t;
    }
    engine::Runtime runtime;
};

TEST_F(StageScenery, ParallaxScrollsTheTextureWithTheClock) {
    engine::GameObject* sky = engine::GameObject::Create("Sky");
    auto* r = sky->AddComponent<engine::SpriteRenderer>();
    auto* p = sky->AddComponent<Parallax>();
    p->speed = 0.25f;
    p->offset = {0, 0.4f};
    runtime.RunFrames(90);  // two seconds
    EXPECT_EQ(p->renderer, r);
    const engine::Vector2 o = r->material().mainTextureOffset();
    EXPECT_NEAR(o.x, 2.0f * 0.25f, kEps);
    EXPECT_NEAR(o.y, 0.4f, kEps) << "y is the authored one";
}

TEST_F(StageScenery, ParallaxWithoutASpriteRendererDoesNothingHarmful) {
    auto* p = engine::GameObject::Create("Bare")->AddComponent<Parallax>();
    runtime.RunFrames(3);
    EXPECT_EQ(p->renderer, nullptr);
    EXPECT_NEAR(p->offset.x, 3 * kCamStep * 0.5f, kEps);
}

TEST(StageSceneryLayers, FollowTheCameraByTheirFactor) {
    // On an orthographic stage: each layer's move is the camera's move times its factor.
    CameraRig rig(CAMARE_TYPE::ORTHOGRAPHIC);
    struct Layer {
        engine::Vector2 factor;
        ParallaxLayer* layer;
    };
    std::vector<Layer> layers = {
        {{0, 0}, nullptr}, {{0.3f, 0.1f}, nullptr}, {{0.8f, 0.5f}, nullptr}, {{1, 1}, nullptr}};
    for (Layer& l : layers) {
        engine::GameObject* go = engine::GameObject::Create("Layer", &rig.map->transform());
        go->transform().SetLocalPosition({10, 20, 300});
        l.layer = go->AddComponent<ParallaxLayer>();
        l.layer->factor = l.factor;
    }
    rig.Step(5);  // no targets yet: the layers stay as authored
    for (const Layer& l : layers) EXPECT_EQ(l.layer->transform().position().x, 10);

    rig.Begin({-100, -175}, {100, -175});
    for (int moves = 0; moves < 3; ++moves) {
        rig.Place({-600.0f + 500 * moves, 200}, {-300.0f + 500 * moves, -200});
        rig.Step(60);
        const engine::Vector3 d = rig.position() - rig.map->cameraStartPoint;
        ASSERT_GT(std::fabs(d.x) + std::fabs(d.y), 50) << "the camera should have moved";
        for (const Layer& l : layers) {
            const engine::Vector3 p = l.layer->transform().position();
            EXPECT_NEAR(p.x, 10 + d.x * l.factor.x, kEps);
            EXPECT_NEAR(p.y, 20 + d.y * l.factor.y, kEps);
            EXPECT_EQ(p.z, 300);
        }
    }
}

TEST(StageSceneryLayers, CloseFramingsScaleFarLayersLessThanTheFighters) {
    // On an orthographic stage a layer takes (size / zoom-in size) ^ zoom of a closer framing,
    // about the camera, on top of its own fitted scale; framings at or wider than the close
    // one leave it as it is.
    CameraRig rig(CAMARE_TYPE::ORTHOGRAPHIC);
    struct Layer {
        float zoom;
        ParallaxLayer* layer;
    };
    std::vector<Layer> layers = {{0, nullptr}, {0.5f, nullptr}, {0.8f, nullptr}};
    for (Layer& l : layers) {
        engine::GameObject* go = engine::GameObject::Create("Layer", &rig.map->transform());
        go->transform().SetLocalPosition({10, 20, 300});
        go->transform().SetLocalScale({3, 2, 1});  // as StageSpriteFit leaves it
        l.layer = go->AddComponent<ParallaxLayer>();
        l.layer->factor = {0.5f, 0.4f};
        l.layer->zoom = l.zoom;
    }
    rig.Begin({-300, -175}, {300, -175});
    auto check = [&](float expectedSize) {
        const float size = rig.zoom();
        EXPECT_NEAR(size, expectedSize, 1.0f);
        const engine::Vector3 cam = rig.position();
        for (const Layer& l : layers) {
            SCOPED_TRACE("zoom " + std::to_string(l.zoom) + " size " + std::to_string(size));
            const float m = size < 200 ? std::pow(size / 200, l.zoom) : 1.0f;
            const engine::Vector3 s = l.layer->transform().localScale();
            EXPECT_NEAR(s.x, 3 * m, 1e-3f);
            EXPECT_NEAR(s.y, 2 * m, 1e-3f);
            const engine::Vector3 follow = l.layer->PositionFor(cam, rig.map->cameraStartPoint);
            const engine::Vector3 p = l.layer->transform().position();
            EXPECT_NEAR(p.x, cam.x + (follow.x - cam.x) * m, 1e-2f);
            EXPECT_NEAR(p.y, cam.y + (follow.y - cam.y) * m, 1e-2f);
        }
    };
    rig.Step(90);
    check(200);
    rig.control->ShowTarget(rig.p1, 0);  // the one-fighter framing of a skill: size 60
    rig.Step(90);
    check(60);
    EXPECT_LT(layers[2].layer->transform().localScale().x, 3 * 0.4f) << "far layers shrink";
    rig.control->ShowAll();
    rig.Place({-600, -175}, {600, -175});  // far apart: the wide framing
    rig.Step(120);
    check(340);
}

TEST_F(StageScenery, PerspectiveDepthMovesFartherLayersLessOnTheScreen) {
    // What perspective stages rely on instead of ParallaxLayer: a camera move of dx shifts a
    // point at distance d by dx × pixels-per-unit(d) on the screen, so a layer twice as far
    // shifts half as much.
    engine::GameObject* go = engine::GameObject::Create("Cam");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->SetPixelSize(1280, 720);
    cam->SetOrthographic(false);
    cam->SetFieldOfView(38);
    go->transform().SetPosition({0, 40, -620});
    const std::vector<float> depths = {0, 620, 1860, 4340};  // distances 620, 1240, 2480, 4960
    std::vector<float> before;
    for (float z : depths) before.push_back(cam->WorldToScreenPoint({0, 0, z}).x);
    go->transform().SetPosition({100, 40, -620});
    std::vector<float> shift;
    for (size_t i = 0; i < depths.size(); ++i)
        shift.push_back(before[i] - cam->WorldToScreenPoint({0, 0, depths[i]}).x);
    for (size_t i = 0; i < depths.size(); ++i) {
        SCOPED_TRACE(depths[i]);
        EXPECT_GT(shift[i], 0);
        if (i > 0) {
            EXPECT_LT(shift[i], shift[i - 1]);
        }
        EXPECT_NEAR(shift[i] * (depths[i] + 620), shift[0] * 620, shift[0] * 620 * 1e-3f);
    }
}

// The strip: five sprites 100 apart moving left at 450 units a second (10 a frame) with the
// hand-over at x = -200.
struct Strip {
    ParallaxSpr* spr;
    std::vector<engine::Transform*> nodes;
};

Strip MakeStrip(Direction d, std::vector<float> xs, float endPoint) {
    Strip s;
    engine::GameObject* go = engine::GameObject::Create("Strip");
    s.spr = go->AddComponent<ParallaxSpr>();
    s.spr->direction = d;
    s.spr->speed = 450;
    s.spr->sprWidth = 100;
    s.spr->endPoint = endPoint;
    for (float x : xs) {
        engine::Transform& t = engine::GameObject::Create("Piece", &go->transform())->transform();
        t.SetPosition({x, 30, 800});
        s.nodes.push_back(&t);
    }
    s.spr->sprList = s.nodes;
    return s;
}

TEST_F(StageScenery, ParallaxSprLeftHandsOverWhenTheNextStepWouldPassTheEnd) {
    // The lead at -185: its next step ends at -195, inside; the one after would end at -205.
    Strip s = MakeStrip(Direction::LEFT, {-185, -85, 15, 115, 215}, -200);
    runtime.Step();
    EXPECT_EQ(s.spr->startIndex, 0);
    EXPECT_NEAR(s.nodes[0]->position().x, -195, kEps);
    for (int i = 1; i < 5; ++i) EXPECT_NEAR(s.nodes[i]->position().x, -195 + 100 * i, kEps);

    runtime.Step();
    // Handed over: the new lead moved on from where it stood (-95 → -105), the old lead went to
    // the back, four widths behind the new one; y and z untouched.
    EXPECT_EQ(s.spr->startIndex, 1);
    EXPECT_NEAR(s.nodes[1]->position().x, -105, kEps);
    EXPECT_NEAR(s.nodes[2]->position().x, -5, kEps);
    EXPECT_NEAR(s.nodes[4]->position().x, 195, kEps);
    EXPECT_NEAR(s.nodes[0]->position().x, 295, kEps);
    EXPECT_EQ(s.nodes[0]->position().y, 30);
    EXPECT_EQ(s.nodes[0]->position().z, 800);
}

TEST_F(StageScenery, ParallaxSprNeverRunsOutOrJumps) {
    for (Direction d : {Direction::LEFT, Direction::RIGHT}) {
        SCOPED_TRACE(EnumToString(d));
        const float sign = d == Direction::LEFT ? -1.0f : 1.0f;
        Strip s = d == Direction::LEFT ? MakeStrip(d, {-150, -50, 50, 150}, -200)
                                       : MakeStrip(d, {150, 50, -50, -150}, 200);
        int handOvers = 0;
        for (int frame = 0; frame < 200; ++frame) {
            const int lead = s.spr->startIndex;
            runtime.Step();
            if (s.spr->startIndex != lead) {
                ++handOvers;
                EXPECT_EQ(s.spr->startIndex, (lead + 1) % 4) << "the lead goes round in order";
            }
            // The strip keeps its spacing in the moving direction and covers the same span.
            const float x0 = s.nodes[static_cast<size_t>(s.spr->startIndex)]->position().x;
            for (int i = 1; i < 4; ++i) {
                const size_t k = static_cast<size_t>((s.spr->startIndex + i) % 4);
                ASSERT_NEAR(s.nodes[k]->position().x, x0 - sign * 100 * i, kEps);
            }
            EXPECT_GE(-sign * (x0 - sign * 200), -kEps) << "the lead never passes the end point";
        }
        // 200 frames × 10 units = 2000 units = 20 widths.
        EXPECT_EQ(handOvers, 20);
    }
}

TEST_F(StageScenery, DirectionsOtherThanLeftAndRightLeaveSceneryStill) {
    for (Direction d : {Direction::NONE, Direction::UP, Direction::DOWN, Direction::RIGHT_UP}) {
        SCOPED_TRACE(EnumToString(d));
        Strip s = MakeStrip(d, {-150, -50}, -200);
        auto* mover = engine::GameObject::Create("Bird")->AddComponent<StageObjectMove>();
        mover->transform().SetPosition({12, 34, 56});
        mover->moveDirection = d;
        mover->moveSpeed = 100;
        mover->startPosition = -500;
        mover->endPosition = 500;
        runtime.RunFrames(20);
        EXPECT_EQ(s.nodes[0]->position().x, -150);
        EXPECT_EQ(s.nodes[1]->position().x, -50);
        EXPECT_EQ(mover->transform().position().x, 12);
    }
}

TEST_F(StageScenery, StageObjectMoveDriftsAndStartsOver) {
    struct Case {
        Direction d;
        float from, start, end;
        float afterOne;  // x after the first frame
    };
    const std::vector<Case> cases = {
        {Direction::RIGHT, 0, -500, 500, 10},
        {Direction::LEFT, 0, 500, -500, -10},
        {Direction::RIGHT, 900, -500, 500, -500},  // begins past the end: jumps at once
        {Direction::LEFT, -900, 500, -500, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumToString(c.d)) + " from " + std::to_string(c.from));
        auto* m = engine::GameObject::Create("Cloud")->AddComponent<StageObjectMove>();
        m->transform().SetPosition({c.from, 250, 900});
        m->moveDirection = c.d;
        m->moveSpeed = 450;  // 10 a frame
        m->startPosition = c.start;
        m->endPosition = c.end;
        runtime.Step();
        EXPECT_NEAR(m->transform().position().x, c.afterOne, kEps);
        EXPECT_EQ(m->transform().position().y, 250);
        EXPECT_EQ(m->transform().position().z, 900);
        // Round trips: 100 frames of 10 across the 1000-wide span, one frame on the end, then
        // the restart; it never strays outside the span.
        std::vector<int> wraps;
        for (int i = 0; i < 400; ++i) {
            runtime.Step();
            const float x = m->transform().position().x;
            if (x == c.start) wraps.push_back(i);
            EXPECT_GE(x, std::min(c.start, c.end) - kEps);
            EXPECT_LE(x, std::max(c.start, c.end) + kEps);
        }
        ASSERT_GE(wraps.size(), 3u);
        for (size_t k = 1; k < wraps.size(); ++k) EXPECT_EQ(wraps[k] - wraps[k - 1], 101);
        engine::Destroy(&m->gameObject());
    }
}

TEST_F(StageScenery, TemplatesSetTheSceneryFields) {
    RegisterGame();
    const nlohmann::json tree = nlohmann::json::parse(R"({
        "name": "Scenery",
        "components": [
            {"type": "ParallaxSpr", "direction": "RIGHT", "startIndex": 1, "endPoint": 900,
             "speed": 30, "sprWidth": 512, "sprList": [{"$node": "A"}, {"$node": "B"}]},
            {"type": "StageObjectMove", "moveDirection": 0, "moveSpeed": 12,
             "startPosition": 1200, "endPosition": -1200},
            {"type": "ParallaxLayer", "factor": [0.4, 0.2]},
            {"type": "Parallax", "speed": 0.02}
        ],
        "children": [{"name": "A"}, {"name": "B"}]
    })");
    engine::LogCapture log;
    engine::GameObject* go = engine::Resources::Instance().Instantiate(tree);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(log.text(), "");
    const ParallaxSpr* spr = go->GetComponent<ParallaxSpr>();
    EXPECT_EQ(spr->direction, Direction::RIGHT);
    EXPECT_EQ(spr->startIndex, 1);
    EXPECT_EQ(spr->sprWidth, 512);
    ASSERT_EQ(spr->sprList.size(), 2u);
    EXPECT_EQ(spr->sprList[1], go->transform().Find("B"));
    const StageObjectMove* m = go->GetComponent<StageObjectMove>();
    EXPECT_EQ(m->moveDirection, Direction::LEFT);
    EXPECT_EQ(m->endPosition, -1200);
    EXPECT_FLOAT_EQ(go->GetComponent<ParallaxLayer>()->factor.x, 0.4f);
    EXPECT_FLOAT_EQ(go->GetComponent<Parallax>()->speed, 0.02f);
}

TEST_F(StageScenery, ABadDirectionIsOneLogLineAndKeepsTheDefault) {
    RegisterGame();
    const nlohmann::json tree = nlohmann::json::parse(R"({
        "name": "Bad",
        "components": [{"type": "StageObjectMove", "moveDirection": "SIDEWAYS", "moveSpeed": 3}]
    })");
    engine::LogCapture log;
    engine::GameObject* go = engine::Resources::Instance().Instantiate(tree);
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(log.Contains("moveDirection")) << log.text();
    EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
    const StageObjectMove* m = go->GetComponent<StageObjectMove>();
    EXPECT_EQ(m->moveDirection, Direction::RIGHT);
    EXPECT_EQ(m->moveSpeed, 3);
}

TEST_F(StageScenery, StageSpriteFitSizesTheLayerWhateverTheArtsResolution) {
    engine::GameObject* go = engine::GameObject::Create("Layer");
    go->transform().SetLocalScale({-1, 1, 1});  // mirrored on purpose
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    auto* fit = go->AddComponent<StageSpriteFit>();
    fit->size = {1600, 120};
    runtime.Step();  // no sprite yet: nothing to fit
    EXPECT_EQ(go->transform().localScale().x, -1);

    auto tex = engine::Texture::Create(engine::Image(64, 8, {255, 255, 255, 255}), "strip");
    r->SetSprite(std::make_shared<engine::Sprite>("a", tex, engine::RectInt{},
                                                  engine::Vector2{0.5f, 0.5f}, 4.0f));
    runtime.Step();
    engine::Rect b = r->WorldBounds();
    EXPECT_NEAR(b.width, 1600, kEps);
    EXPECT_NEAR(b.height, 120, kEps);
    EXPECT_LT(go->transform().localScale().x, 0) << "still mirrored";

    // A sharper picture of the same layer: the same world size.
    r->SetSprite(std::make_shared<engine::Sprite>("b", tex, engine::RectInt{0, 0, 32, 8},
                                                  engine::Vector2{0.5f, 0.5f}, 100.0f));
    runtime.Step();
    b = r->WorldBounds();
    EXPECT_NEAR(b.width, 1600, kEps);
    EXPECT_NEAR(b.height, 120, kEps);
}

}  // namespace
}  // namespace auraduel::testing
