// UI trees built from templates: every UI component reads its fields, node references resolve,
// and the tree lays out; damaged fields are named in the log and keep their defaults.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using namespace ui_test;

TEST(UITemplates, BuildAHudTree) {
    RegisterUIComponents();
    UIScene scene(640, 360);  // twice the template's reference resolution
    Resources::Instance().SetRoot(std::filesystem::path(AURADUEL_TEST_FIXTURES) / "ui");
    auto atlas = std::make_shared<SpriteAtlas>("UiTemplateAtlas");
    atlas->Add("hero_1", Texture::Create(Image(8, 4, Rgba8{255, 0, 0, 255}), "hero"), {0, 0, 8, 4});
    SpriteLibrary::Instance().RegisterAtlas(atlas);
    LogCapture log;
    GameObject* root = Resources::Instance().Instantiate("hud_panel");
    ASSERT_NE(root, nullptr);

    auto* canvas = root->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder(), 2);
    EXPECT_FLOAT_EQ(root->GetComponent<CanvasGroup>()->alpha(), 0.5f);
    const auto find = [&](const char* path) {
        Transform* t = root->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? &t->gameObject() : nullptr;
    };
    auto* avatar = find("p1Hub/IMG_AVATAR")->GetComponent<UIImage>();
    EXPECT_TRUE(avatar->preserveAspect());
    EXPECT_EQ(avatar->sprite(), atlas->GetSprite("hero_1"));
    auto* hpBar = find("p1Hub/IMG_HP")->GetComponent<UIImage>();
    EXPECT_EQ(hpBar->type(), ImageType::Filled);
    EXPECT_EQ(hpBar->fillOrigin(), FillOrigin::Right);
    EXPECT_FLOAT_EQ(hpBar->fillAmount(), 0.25f);
    EXPECT_EQ(hpBar->color(), Color::FromBytes(0x3C, 0xC8, 0x50));
    auto* hpText = find("p1Hub/TXT_HP")->GetComponent<Text>();
    EXPECT_EQ(hpText->text(), "1000/1000");
    EXPECT_EQ(hpText->fontSize(), 11);
    EXPECT_EQ(hpText->alignment(), TextAnchor::MiddleRight);
    EXPECT_EQ(hpText->outlineSize(), 1);
    EXPECT_EQ(hpText->shadowOffset(), (Vector2{1, 1}));
    auto* pause = find("pauseBtn")->GetComponent<Button>();
    EXPECT_FALSE(pause->interactable());
    EXPECT_EQ(pause->pressedColor(), Color::FromBytes(128, 128, 128));
    EXPECT_EQ(pause->targetGraphic(), find("pauseBtn/Icon")->GetComponent<UIImage>());
    auto* grid = find("warriorListContent")->GetComponent<GridLayout>();
    EXPECT_EQ(grid->columns(), 2);
    EXPECT_TRUE(grid->fitHeight());

    // The damaged node: each bad field is named once and keeps its default.
    auto* broken = find("Broken")->GetComponent<UIImage>();
    EXPECT_EQ(broken->fillOrigin(), FillOrigin::Left);
    EXPECT_EQ(broken->border(), ImageBorder{});
    EXPECT_EQ(find("Broken")->GetComponent<Text>()->alignment(), TextAnchor::UpperLeft);
    EXPECT_TRUE(log.Contains("fillOrigin")) << log.text();
    EXPECT_TRUE(log.Contains("border")) << log.text();
    EXPECT_TRUE(log.Contains("alignment")) << log.text();

    // Laid out on a device twice the reference size: canvas pixels are doubled.
    scene.ui->UpdateLayout();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    auto rectOf = [&](const char* path) { return find(path)->GetComponent<RectTransform>(); };
    EXPECT_EQ(rectOf("p1Hub/IMG_HP")->rect(), (Rect{42, 10, 104, 8}));
    EXPECT_EQ(rectOf("p1Hub/IMG_HP")->screenRect(), (Rect{84, 20, 208, 16}));
    EXPECT_EQ(rectOf("pauseBtn")->rect(), (Rect{148, 6, 24, 24}));
    // Three entries in two columns: two rows, the content pinned to the bottom and grown up.
    EXPECT_EQ(rectOf("warriorListContent")->rect(), (Rect{0, 180 - 68, 320, 68}));
    EXPECT_EQ(rectOf("warriorListContent/Item2")->rect(), (Rect{2, 180 - 68 + 36, 30, 30}));

    SpriteLibrary::Instance().RemoveAtlas("UiTemplateAtlas");
    Resources::Instance().SetRoot({});
}

}  // namespace
}  // namespace engine
