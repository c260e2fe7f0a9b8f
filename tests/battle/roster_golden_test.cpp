// The whole roster in its fighting stance, drawn the way a battle draws it: for every form of
// every puppet of the art catalog, a fighter rig dressed by PuppetSkin and posed by the first
// frame of the form's own "Idle" clip (so the family's posture and the form's size show), one
// row per fighter, compared with a golden picture. docs/art.md shows the same picture.
//
// Run with AURADUEL_UPDATE_GOLDENS=1 to rewrite tests/fixtures/battle/roster/roster_idle.png
// (look at it, and copy it to docs/art/roster_idle.png); a mismatch writes what it got to
// <temp>/auraduel_roster_failures/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "art/art_library.h"
#include "art/puppet.h"
#include "art/puppet_skin.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/resources/resources.h"
#include "fighter/character_info.h"
#include "game/register_game.h"

namespace auraduel {
namespace {

using namespace engine;

constexpr float kCellWidth = 130;   // world units per column
constexpr float kCellHeight = 140;  // and per row (a fighter stands about 110 tall)
constexpr float kPixelsPerUnit = 1.25f;

bool UpdatingGoldens() {
    const char* v = std::getenv("AURADUEL_UPDATE_GOLDENS");
    return v && *v && std::string(v) != "0";
}

// The fighter templates' rig: the node of each part at its rest position (the rig asset holds
// the same positions; a test in tests/engine/art checks them against the templates).
GameObject* BuildRig(const PuppetRig& rig, Vector3 at) {
    GameObject* root = GameObject::Create("Fighter");
    root->transform().SetPosition(at);
    auto nodeOf = [&](const std::string& path) {
        Transform* t = &root->transform();
        size_t start = 0;
        while (start < path.size()) {
            const size_t slash = path.find('/', start);
            const std::string name = path.substr(start, slash - start);
            Transform* next = t->Find(name);
            t = next ? next : &GameObject::Create(name, t)->transform();
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return t;
    };
    for (const PuppetRig::Part& p : rig.parts()) {
        nodeOf(p.node)->SetLocalPosition({p.position.x, p.position.y, 0});
    }
    return root;
}

TEST(RosterGolden, EveryFormInItsIdleStance) {
    Resources::Instance().SetRoot(AURADUEL_ASSETS);
    RegisterGame();
    Runtime runtime;

    auto catalog = Resources::Instance().Load<ArtCatalog>("Art/Catalog");
    ASSERT_TRUE(catalog);
    std::vector<std::shared_ptr<const Puppet>> puppets;
    size_t columns = 0;
    for (const std::string& path : catalog->puppets) {
        auto puppet = Resources::Instance().Load<Puppet>(path);
        ASSERT_TRUE(puppet) << path;
        puppets.push_back(puppet);
        columns = std::max(columns, puppet->formOrder().size());
    }
    // Two blocks of rows side by side keep the sheet near square.
    const size_t rows = (puppets.size() + 1) / 2;
    const float width = kCellWidth * static_cast<float>(columns * 2);
    const float height = kCellHeight * static_cast<float>(rows);

    RenderDeviceSettings settings;
    settings.backend = RenderBackend::Headless;
    settings.designWidth = static_cast<int>(width * kPixelsPerUnit);
    settings.designHeight = static_cast<int>(height * kPixelsPerUnit);
    std::unique_ptr<RenderDevice> device = RenderDevice::Create(settings);
    ASSERT_NE(device, nullptr);
    RenderSystem render(runtime, *device);
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetPosition({width / 2, height / 2, -10});
    auto* camera = camObj->AddComponent<Camera>();
    camera->SetOrthographicSize(height / 2);
    camera->SetBackgroundColor(Color::FromBytes(54, 58, 78));

    std::set<std::string> shown;
    for (size_t i = 0; i < puppets.size(); ++i) {
        const Puppet& puppet = *puppets[i];
        const float left = static_cast<float>(i / rows * columns) * kCellWidth;
        const float top = height - static_cast<float>(i % rows) * kCellHeight;
        for (size_t c = 0; c < puppet.formOrder().size(); ++c) {
            const std::string& form = puppet.formOrder()[c];
            SCOPED_TRACE(form);
            auto info =
                Resources::Instance().Load<auraduel::CharacterInfo>("CharacterInfo/" + form);
            ASSERT_TRUE(info) << "a puppet form without a tuning asset";
            GameObject* fighter = BuildRig(
                *puppet.rig(),
                {left + kCellWidth * (static_cast<float>(c) + 0.5f), top - kCellHeight + 58, 0});
            auto* skin = fighter->AddComponent<PuppetSkin>();
            ASSERT_TRUE(skin->SetPuppet(puppets[i], form));
            auto* animator = fighter->AddComponent<Animator>();
            auto controller = Resources::Instance().Load<AnimatorController>(
                "Animator/" + info->animatorController);
            ASSERT_TRUE(controller) << info->animatorController;
            animator->SetController(controller);
            animator->Play(Animator::StringToHash("Idle"), 0.0f);
            animator->Advance(0.0f);
            shown.insert(form);
            // Every form has a second colour set for a match against itself.
            EXPECT_NE(puppet.FindForm(Puppet::MirrorForm(form)), nullptr);
        }
    }
    // Every fighter of the table is on the sheet.
    const auto table = nlohmann::json::parse(
        std::ifstream(std::filesystem::path(AURADUEL_ASSETS) / "DataTable/ConfigWarrior.json"));
    for (const auto& rec : table.at("records")) {
        EXPECT_TRUE(shown.count(rec.at("config_asset").get<std::string>()))
            << rec.at("config_asset");
    }

    Image shot;
    render.RenderNow(false);
    ASSERT_TRUE(device->ReadPixels(shot));
    device->EndFrame();

    const auto golden =
        std::filesystem::path(AURADUEL_TEST_FIXTURES) / "battle" / "roster" / "roster_idle.png";
    if (UpdatingGoldens()) {
        std::filesystem::create_directories(golden.parent_path());
        ASSERT_TRUE(shot.SavePng(golden));
        return;
    }
    std::optional<Image> expected = Image::LoadPng(golden);
    ASSERT_TRUE(expected) << "no golden roster_idle.png; run with AURADUEL_UPDATE_GOLDENS=1";
    // Rounding noise per channel, and a few edge pixels of turned parts.
    const ImageDifference d = CompareImages(shot, *expected, 4);
    const long allowed = static_cast<long>(0.005 * shot.width() * shot.height());
    if (!d.sameSize || d.differingPixels > allowed) {
        const auto dump = std::filesystem::temp_directory_path() / "auraduel_roster_failures";
        std::filesystem::create_directories(dump);
        shot.SavePng(dump / "roster_idle.png");
        FAIL() << d.differingPixels << " pixels differ (allowed " << allowed << "); got "
               << (dump / "roster_idle.png").string();
    }
    Resources::Instance().UnloadAll();
}

}  // namespace
}  // namespace auraduel
