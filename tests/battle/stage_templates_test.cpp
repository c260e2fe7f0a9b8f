// The shipped stage templates: they build without a log line, carry what battle setup and the
// camera look for, dress their scenery behind the fighters, and their layers cover every view
// the camera can take, on both kinds of stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_data_components.h"
#include "battle/camera_control.h"
#include "battle/map_info.h"
#include "battle/parallax.h"
#include "battle/parallax_spr.h"
#include "battle/stage_object_move.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "game/register_game.h"
#include "services/config_data_manager.h"

namespace auraduel::testing {
namespace {

// Layers that run the width of the stage: each must reach past both sides of every view.
const std::set<std::string> kLongLayers = {"far",  "mid",      "ground",     "sea",     "cloudband",
                                           "lava", "cloudsea", "cloudfloor", "riftglow"};

class StageTemplates : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Resources::Instance().SetRoot(AURADUEL_ASSETS);
        RegisterGame();
        runtime.SetFixedStep(1.0 / 45);
        maps = ConfigDataManager::LoadTable<ConfigBattleMap>();
        ASSERT_NE(maps, nullptr);
    }
    void TearDown() override {
        engine::SpriteLibrary::Instance().RemoveAtlas("stages");
        engine::Resources::Instance().UnloadAll();
    }

    // Every sprite a stage names, as a 10 × 10 unit stand-in, so the layers take their sizes.
    void StandInSprites(engine::GameObject& stage) {
        auto atlas = std::make_shared<engine::SpriteAtlas>("stages");
        auto tex = engine::Texture::Create(engine::Image(10, 10, {255, 255, 255, 255}), "stand-in");
        std::vector<engine::SpriteRenderer*> all;
        Collect(stage, all);
        for (const engine::SpriteRenderer* r : all) {
            const std::string& path = r->spritePath();
            atlas->Add(path.substr(path.find('/') + 1), tex, engine::RectInt{0, 0, 10, 10},
                       {0.5f, 0.5f}, 1.0f);
        }
        engine::SpriteLibrary::Instance().RegisterAtlas(atlas);
    }

    static void Collect(engine::GameObject& go, std::vector<engine::SpriteRenderer*>& out) {
        if (auto* r = go.GetComponent<engine::SpriteRenderer>()) out.push_back(r);
        for (engine::Transform* c : go.transform().children()) Collect(c->gameObject(), out);
    }

    engine::Runtime runtime;
    std::shared_ptr<ConfigBattleMap> maps;
};

TEST_F(StageTemplates, EveryStageBuildsQuietlyWithWhatSetupNeeds) {
    for (const ConfigBattleMapRecord& rec : maps->records) {
        SCOPED_TRACE(rec.template_);
        // Once its art is in the sprite library (a stand-in here), a stage builds and runs its
        // first frame without a single log line.
        {
            engine::LogCapture missingArt;
            engine::GameObject* first =
                engine::Resources::Instance().Instantiate("Map/" + rec.template_);
            ASSERT_NE(first, nullptr);
            StandInSprites(*first);
            engine::Destroy(first);
        }
        runtime.Step();
        engine::LogCapture log;
        engine::GameObject* stage =
            engine::Resources::Instance().Instantiate("Map/" + rec.template_);
        ASSERT_NE(stage, nullptr);
        runtime.Step();
        EXPECT_EQ(log.text(), "");
        EXPECT_EQ(stage->tag(), "MAP");
        const MapInfo* info = stage->GetComponent<MapInfo>();
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->p1SpawmPoint && info->p2SpawmPoint);

        engine::Transform* scenery = stage->transform().Find("Scenery");
        ASSERT_NE(scenery, nullptr);
        std::vector<engine::SpriteRenderer*> sprites;
        Collect(scenery->gameObject(), sprites);
        std::set<std::string> layers;
        for (const engine::SpriteRenderer* r : sprites) {
            SCOPED_TRACE(r->gameObject().name());
            // Behind everything the fighters and effects draw, from the stage's own art.
            EXPECT_LT(r->sortingLayer(), 0);
            EXPECT_EQ(r->spritePath().rfind("stages/" + rec.template_ + ".", 0), 0u)
                << r->spritePath();
            const StageSpriteFit* fit = r->GetComponent<StageSpriteFit>();
            ASSERT_NE(fit, nullptr);
            EXPECT_GT(fit->size.x, 0);
            EXPECT_GT(fit->size.y, 0);
            layers.insert(r->spritePath().substr(r->spritePath().find('.') + 1));
        }
        // Every stage is dressed: sky, far, mid and ground among at least five kinds of layer,
        // things drifting across it, a strip and a scrolling texture.
        for (const char* layer : {"sky", "far", "mid", "ground"})
            EXPECT_EQ(layers.count(layer), 1u) << layer;
        EXPECT_GE(layers.size(), 5u);
        const int moving = static_cast<int>(std::count_if(
            sprites.begin(), sprites.end(),
            [](const engine::SpriteRenderer* r) { return r->GetComponent<StageObjectMove>(); }));
        EXPECT_GE(moving, 2) << "things drift across every stage";
        EXPECT_NE(scenery->gameObject().GetComponentInChildren<ParallaxSpr>(), nullptr);
        EXPECT_NE(scenery->gameObject().GetComponentInChildren<Parallax>(), nullptr);
        engine::Destroy(stage);
        runtime.Step();
        engine::SpriteLibrary::Instance().RemoveAtlas("stages");
    }
}

TEST_F(StageTemplates, TheStagesCoverOneOfEachCameraKind) {
    std::set<CAMARE_TYPE> kinds;
    engine::LogCapture missingArt;
    for (const ConfigBattleMapRecord& rec : maps->records) {
        engine::GameObject* stage =
            engine::Resources::Instance().Instantiate("Map/" + rec.template_);
        ASSERT_NE(stage, nullptr);
        kinds.insert(stage->GetComponent<MapInfo>()->cameraType);
        engine::Destroy(stage);
    }
    EXPECT_EQ(kinds.size(), 2u);
}

// The camera's extreme views: every zoom it uses, at each corner of its area. Orthographic
// views stay inside the area; perspective ones may show 10 units more at the sides.
struct View {
    float cx, cy, size;  // size: orthographic half height or field of view
};

std::vector<View> ExtremeViews(const MapInfo& m) {
    const float aspect = 16.0f / 9.0f;
    std::vector<View> out;
    const bool ortho = m.cameraType == CAMARE_TYPE::ORTHOGRAPHIC;
    const std::vector<float> zooms =
        ortho ? std::vector<float>{60, 70, m.zoomInOrthographicSize, m.zoomOutOrthographicSize}
              : std::vector<float>{m.zoomInFov, 50, 60, m.zoomOutFov};
    for (float z : zooms) {
        const float H = ortho ? z : m.cameraDepth * std::tan(z * 0.5f * engine::kDeg2Rad);
        const float W = ortho ? H * aspect : (H * 2 * aspect - 20) / 2;
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                const float cx = sx < 0 ? m.cameraLimitLeft + W : m.cameraLimitRight - W;
                const float cy = sy < 0 ? m.cameraLimitBottom + H : m.cameraLimitTop - H;
                out.push_back({cx, cy, z});
            }
        }
    }
    return out;
}

TEST_F(StageTemplates, LayersCoverEveryViewTheCameraCanTake) {
    for (const ConfigBattleMapRecord& rec : maps->records) {
        SCOPED_TRACE(rec.template_);
        engine::LogCapture missingArt;  // the stand-ins come after the build
        engine::GameObject* stage =
            engine::Resources::Instance().Instantiate("Map/" + rec.template_);
        ASSERT_NE(stage, nullptr);
        StandInSprites(*stage);
        MapInfo* info = stage->GetComponent<MapInfo>();
        const bool ortho = info->cameraType == CAMARE_TYPE::ORTHOGRAPHIC;

        // A passive controller stands for the camera, so the layers follow a camera placed
        // by hand.
        engine::GameObject* camRoot = engine::GameObject::Create("INGAME_CAM");
        camRoot->SetTag("INGAME_CAM");
        engine::Camera* cam = BuildBattleCameraRig(*camRoot);
        cam->SetPixelSize(1280, 720);
        cam->SetOrthographic(ortho);
        auto* control = camRoot->AddComponent<CameraControl>();
        control->mapInfo = info;
        control->mainCamera = cam;  // the layers read its zoom
        control->isInitDone = true;

        std::vector<engine::SpriteRenderer*> sprites;
        Collect(*stage, sprites);
        for (const View& v : ExtremeViews(*info)) {
            SCOPED_TRACE("view at " + std::to_string(v.cx) + ", " + std::to_string(v.cy) +
                         " zoom " + std::to_string(v.size));
            camRoot->transform().SetPosition({v.cx, v.cy, info->cameraStartPoint.z});
            ortho ? cam->SetOrthographicSize(v.size) : cam->SetFieldOfView(v.size);
            runtime.Step();
            for (const engine::SpriteRenderer* r : sprites) {
                const std::string layer = r->spritePath().substr(r->spritePath().find('.') + 1);
                const engine::Rect b = r->WorldBounds();
                ASSERT_GT(b.width, 0) << layer << " was not fitted";
                const float d = r->transform().position().z - cam->transform().position().z;
                const engine::Rect view = cam->WorldViewAt(d);
                // The sky fills the picture; the long layers reach past both sides; the ground
                // reaches below the bottom.
                if (layer == "sky") {
                    EXPECT_LE(b.x, view.x) << layer;
                    EXPECT_GE(b.xMax(), view.xMax()) << layer;
                    EXPECT_LE(b.y, view.y) << layer;
                    EXPECT_GE(b.yMax(), view.yMax()) << layer;
                } else if (kLongLayers.count(layer)) {
                    EXPECT_LE(b.x, view.x) << layer;
                    EXPECT_GE(b.xMax(), view.xMax()) << layer;
                }
                if (layer == "ground") {
                    EXPECT_LE(b.y, view.y) << "the ground reaches the bottom of the picture";
                    EXPECT_GE(b.yMax(), info->limitMoveBottom) << "and up to the ground line";
                }
            }
        }
        engine::Destroy(camRoot);
        engine::Destroy(stage);
        runtime.Step();
        engine::SpriteLibrary::Instance().RemoveAtlas("stages");
    }
}

TEST_F(StageTemplates, StripsAndDriftersCoverTheViewAndRestartOffScreen) {
    // Moving scenery must never show an end of its strip or pop in or out in sight: over a
    // long run at the widest view, each strip spans the view and every drifter wraps outside
    // it.
    for (const ConfigBattleMapRecord& rec : maps->records) {
        SCOPED_TRACE(rec.template_);
        engine::LogCapture missingArt;  // the stand-ins come after the build
        engine::GameObject* stage =
            engine::Resources::Instance().Instantiate("Map/" + rec.template_);
        ASSERT_NE(stage, nullptr);
        StandInSprites(*stage);
        MapInfo* info = stage->GetComponent<MapInfo>();
        const bool ortho = info->cameraType == CAMARE_TYPE::ORTHOGRAPHIC;
        engine::GameObject* camRoot = engine::GameObject::Create("INGAME_CAM");
        camRoot->SetTag("INGAME_CAM");
        engine::Camera* cam = BuildBattleCameraRig(*camRoot);
        cam->SetPixelSize(1280, 720);
        cam->SetOrthographic(ortho);
        auto* control = camRoot->AddComponent<CameraControl>();
        control->mapInfo = info;
        control->mainCamera = cam;  // the layers read its zoom
        control->isInitDone = true;
        const std::vector<View> views = ExtremeViews(*info);

        std::vector<ParallaxSpr*> strips;
        std::vector<StageObjectMove*> movers;
        std::vector<engine::SpriteRenderer*> sprites;
        Collect(*stage, sprites);
        for (engine::SpriteRenderer* r : sprites) {
            if (auto* m = r->GetComponent<StageObjectMove>()) movers.push_back(m);
            if (auto* s = r->transform().parent()->gameObject().GetComponent<ParallaxSpr>();
                s && std::find(strips.begin(), strips.end(), s) == strips.end())
                strips.push_back(s);
        }
        std::map<StageObjectMove*, float> lastX;
        for (int frame = 0; frame < 45 * 120; ++frame) {
            // A new view every second; the frame it changes on, layers that follow the camera
            // jump with it, which is not a restart.
            const bool newView = frame % 45 == 0;
            const View& v = views[static_cast<size_t>(frame / 45) % views.size()];
            camRoot->transform().SetPosition({v.cx, v.cy, info->cameraStartPoint.z});
            ortho ? cam->SetOrthographicSize(v.size) : cam->SetFieldOfView(v.size);
            runtime.Step();
            for (ParallaxSpr* s : strips) {
                float lo = 1e9f, hi = -1e9f;
                for (engine::Transform* t : s->sprList) {
                    const engine::Rect b =
                        t->gameObject().GetComponent<engine::SpriteRenderer>()->WorldBounds();
                    lo = std::min(lo, b.x);
                    hi = std::max(hi, b.xMax());
                }
                const float d = s->transform().position().z - cam->transform().position().z;
                const engine::Rect view = cam->WorldViewAt(d);
                ASSERT_LE(lo, view.x) << s->gameObject().name() << " frame " << frame;
                ASSERT_GE(hi, view.xMax()) << s->gameObject().name() << " frame " << frame;
            }
            for (StageObjectMove* m : movers) {
                const float x = m->transform().position().x;
                auto it = lastX.find(m);
                if (!newView && it != lastX.end() && std::fabs(x - it->second) > 50) {
                    // It restarted: both where it left and where it came back are out of sight.
                    const auto* r = m->GetComponent<engine::SpriteRenderer>();
                    const float half = r->WorldBounds().width / 2;
                    const float d = m->transform().position().z - cam->transform().position().z;
                    const engine::Rect view = cam->WorldViewAt(d);
                    for (float at : {x, it->second}) {
                        EXPECT_TRUE(at + half < view.x || at - half > view.xMax())
                            << m->gameObject().name() << " wraps in sight at " << at;
                    }
                }
                lastX[m] = x;
            }
        }
        engine::Destroy(camRoot);
        engine::Destroy(stage);
        runtime.Step();
        engine::SpriteLibrary::Instance().RemoveAtlas("stages");
    }
}

}  // namespace
}  // namespace auraduel::testing
