// A small battle-screen canvas drawn by the software renderer and compared with
// tests/fixtures/ui/hud.png: panels anchored to both top corners with avatar, filled HP bars from
// either side, outlined HP and KI texts, a scaled banner with a shadow, and a pressed button.
#include <gtest/gtest.h>

#include "ui_test_support.h"

namespace engine {
namespace {

using namespace ui_test;

std::shared_ptr<Sprite> AvatarSprite() {
    // A round face on a square, so mirroring and scaling would show.
    Image img(16, 16, Rgba8{60, 90, 200, 255});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float dx = x - 7.5f, dy = y - 8.5f;
            if (dx * dx + dy * dy < 36) img.SetPixel(x, y, {240, 200, 150, 255});
        }
    img.SetPixel(5, 7, {0, 0, 0, 255});
    img.SetPixel(10, 7, {0, 0, 0, 255});
    return std::make_shared<Sprite>("avatar", Texture::Create(std::move(img), "avatar"));
}

// One fighter's panel, pinned to the top-left or top-right corner.
void AddPanel(Canvas* canvas, bool right, float hp, const char* hpText, const char* kiText,
              const std::shared_ptr<Sprite>& avatar) {
    GameObject* panelObj = GameObject::Create(right ? "P2" : "P1", &canvas->transform());
    auto* panel = panelObj->AddComponent<RectTransform>();
    const float side = right ? 1.0f : 0.0f;
    panel->SetAnchors({side, 0}, {side, 0});
    panel->SetPivot({side, 0});
    panel->SetAnchoredPosition({right ? -6.0f : 6.0f, 6});
    panel->SetSizeDelta({140, 40});

    UIImage* face = AddImage(panel, "Avatar", {right ? 108.0f : 0.0f, 0, 32, 32});
    face->SetSprite(avatar);
    face->SetPreserveAspect(true);

    const float barX = right ? 0.0f : 36.0f;
    AddImage(panel, "HPBack", {barX, 4, 104, 12}, Color::FromBytes(40, 40, 40));
    UIImage* bar = AddImage(panel, "HP", {barX + 2, 6, 100, 8},
                            right ? Color::FromBytes(220, 60, 40) : Color::FromBytes(60, 200, 80));
    bar->SetType(ImageType::Filled);
    bar->SetFillOrigin(right ? FillOrigin::Right : FillOrigin::Left);
    bar->SetFillAmount(hp);

    auto* hpLabel =
        AddRect(panel, "TXT_HP", {barX, 17, 104, 14})->gameObject().AddComponent<Text>();
    hpLabel->SetText(hpText);
    hpLabel->SetFontSize(11);
    hpLabel->SetAlignment(right ? TextAnchor::MiddleLeft : TextAnchor::MiddleRight);
    hpLabel->SetOutlineSize(1);
    auto* kiLabel = AddRect(panel, "TXT_KI", {right ? 108.0f : 0.0f, 32, 32, 10})
                        ->gameObject()
                        .AddComponent<Text>();
    kiLabel->SetText(kiText);
    kiLabel->SetFontSize(9);
    kiLabel->SetAlignment(TextAnchor::MiddleCenter);
    kiLabel->SetColor(Color::FromBytes(120, 200, 255));
}

TEST(UIGolden, HudCanvas) {
    UI_REQUIRE_FONT();
    UIScene scene(320, 180);
    Canvas* canvas = scene.AddCanvas("InGameGUI");
    const auto avatar = AvatarSprite();
    AddPanel(canvas, false, 0.7f, "700/1000", "45%", avatar);
    AddPanel(canvas, true, 0.4f, "400/1000", "99%", avatar);

    // The ready banner, half-way through its scale-up, with a drop shadow.
    GameObject* bannerObj = GameObject::Create("readyImg", &canvas->transform());
    auto* banner = bannerObj->AddComponent<RectTransform>();
    banner->SetSizeDelta({200, 50});
    bannerObj->transform().SetLocalScale({0.8f, 0.8f, 1});
    auto* ready = bannerObj->AddComponent<Text>();
    ready->SetText("READY");
    ready->SetFontSize(40);
    ready->SetAlignment(TextAnchor::MiddleCenter);
    ready->SetColor(Color::FromBytes(255, 220, 60));
    ready->SetShadowOffset({3, 3});
    ready->SetShadowColor(Color(0, 0, 0, 0.6f));

    // A wrapped line of instructions in a translucent box.
    auto* group =
        AddRect(canvas, "Hint", {60, 130, 200, 40})->gameObject().AddComponent<CanvasGroup>();
    group->SetAlpha(0.8f);
    AddImage(group->GetComponent<RectTransform>(), "Box", {0, 0, 200, 40}, Color(0, 0, 0, 0.6f));
    auto* hint = AddRect(group->GetComponent<RectTransform>(), "Line", {6, 4, 188, 32})
                     ->gameObject()
                     .AddComponent<Text>();
    hint->SetText("Tap a fighter to choose it, then pick a stage");
    hint->SetFontSize(11);
    hint->SetAlignment(TextAnchor::MiddleCenter);

    // The pause button, held down.
    Button* pause = AddButton(canvas, "pauseBtn", {148, 6, 24, 24});
    pause->GetComponent<UIImage>()->SetColor(Color::FromBytes(230, 230, 230));
    auto* label = AddRect(pause, "Label", {0, 0, 24, 24})->gameObject().AddComponent<Text>();
    label->SetText("II");
    label->SetFontSize(14);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(Color::FromBytes(30, 30, 30));
    scene.ui->input().PointerDown(1, {160, 18});
    scene.runtime.Step(1.0 / 45);

    const Image frame = scene.Render();
    EXPECT_TRUE(MatchesGolden(frame, "hud"));
    EXPECT_EQ(scene.Render(), frame);  // the same picture every time
}

}  // namespace
}  // namespace engine
