// The fighter panels: HP and KI texts and bars, the damage bar that drains after a blow, the
// avatar with its placeholders, and the panels built from the shipped template.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "hud_test_support.h"

namespace auraduel::testing {
namespace {

class HudPanelTest : public ::testing::Test {
  protected:
    HudScene hud;
    Hub& p1() { return *hud.gui->p1Hub; }
    Hub& p2() { return *hud.gui->p2Hub; }
};

TEST_F(HudPanelTest, TheTemplateGivesEachPanelItsWidgetsMirrored) {
    for (Hub* hub : {hud.gui->p1Hub, hud.gui->p2Hub}) {
        ASSERT_NE(hub, nullptr);
        EXPECT_NE(hub->IMG_AVATAR, nullptr);
        EXPECT_NE(hub->IMG_HP, nullptr);
        EXPECT_NE(hub->IMG_HP_TRAIL, nullptr);
        EXPECT_NE(hub->IMG_KI, nullptr);
        EXPECT_NE(hub->TXT_HP, nullptr);
        EXPECT_NE(hub->TXT_KI, nullptr);
        EXPECT_NE(hub->TXT_NAME, nullptr);
    }
    // The computer fighter's bars empty towards the middle of the screen, as the player's do.
    EXPECT_EQ(p1().IMG_HP->fillOrigin(), engine::FillOrigin::Left);
    EXPECT_EQ(p2().IMG_HP->fillOrigin(), engine::FillOrigin::Right);
    EXPECT_EQ(p2().IMG_HP_TRAIL->fillOrigin(), engine::FillOrigin::Right);
    EXPECT_EQ(p2().IMG_KI->fillOrigin(), engine::FillOrigin::Right);
    EXPECT_EQ(p1().IMG_HP->type(), engine::ImageType::Filled);
    EXPECT_EQ(p2().IMG_KI->type(), engine::ImageType::Filled);
}

TEST_F(HudPanelTest, SetHpWritesTheTextAndTheFillKeptInRange) {
    struct Case {
        int hp, max;
        const char* text;
        float fill;
    } cases[] = {
        {0, 1000, "0/1000", 0.0f},          {250, 1000, "250/1000", 0.25f},
        {1000, 1000, "1000/1000", 1.0f},    {1500, 1000, "1500/1000", 1.0f},
        {-40, 1000, "-40/1000", 0.0f},      {3, 0, "3/0", 0.0f},
        {4999, 5000, "4999/5000", 0.9998f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        p2().SetHp(c.hp, c.max);
        EXPECT_EQ(p2().hpText(), c.text);
        EXPECT_EQ(p2().TXT_HP->text(), c.text);
        EXPECT_NEAR(p2().hpFill(), c.fill, 1e-4);
        EXPECT_NEAR(p2().IMG_HP->fillAmount(), c.fill, 1e-4);
        EXPECT_EQ(p2().shownHp(), c.hp);
        EXPECT_EQ(p2().shownMaxHp(), c.max);
    }
    EXPECT_EQ(p1().shownMaxHp(), 0) << "the other panel shows nothing of it";
}

TEST_F(HudPanelTest, SetKiShowsTheWholeValueAndFillsBySharesOfTheMaximum) {
    struct Case {
        float ki;
        const char* text;
        float fill;
    } cases[] = {
        {0.0f, "0%", 0.0f},     {99.9f, "99%", 0.999f}, {50.5f, "50%", 0.505f},
        {100.0f, "100%", 1.0f}, {180.0f, "180%", 1.0f}, {-5.0f, "-5%", 0.0f},
        {-0.7f, "0%", 0.0f},
    };
    ASSERT_EQ(p1().maxKi, 100.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        p1().SetKi(c.ki);
        EXPECT_EQ(p1().kiText(), c.text);
        EXPECT_EQ(p1().TXT_KI->text(), c.text);
        EXPECT_NEAR(p1().kiFill(), c.fill, 1e-4);
        EXPECT_NEAR(p1().IMG_KI->fillAmount(), c.fill, 1e-4);
    }
    // A larger maximum (a higher power level) rescales the bar without a new value.
    p1().SetKi(60.0f);
    p1().SetFighterLook("Ryvan", engine::Color(1, 0.5f, 0, 1), 120.0f);
    EXPECT_NEAR(p1().kiFill(), 0.5f, 1e-5);
    EXPECT_EQ(p1().kiText(), "60%");
    EXPECT_EQ(p1().TXT_NAME->text(), "Ryvan");
    EXPECT_EQ(p1().IMG_KI->color(), engine::Color(1, 0.5f, 0, 1));
}

TEST_F(HudPanelTest, TheDamageBarHoldsThenDrainsToTheHp) {
    Hub& hub = p1();
    hub.SetHp(1000, 1000);
    hub.SetHp(600, 1000);
    EXPECT_FLOAT_EQ(hub.hpFill(), 0.6f);
    EXPECT_FLOAT_EQ(hub.trailFill(), 1.0f);

    // It holds for trailDelay, then drains at trailSpeed bar widths per second.
    hud.StepSeconds(hub.trailDelay - 0.05);
    EXPECT_FLOAT_EQ(hub.trailFill(), 1.0f);
    hud.StepSeconds(0.05 + 0.25);
    EXPECT_LT(hub.trailFill(), 1.0f);
    EXPECT_GT(hub.trailFill(), 0.6f);
    EXPECT_NEAR(hub.trailFill(), 1.0f - hub.trailSpeed * 0.25f, 0.03f);
    EXPECT_FLOAT_EQ(hub.IMG_HP_TRAIL->fillAmount(), hub.trailFill());

    // A second blow while it drains restarts the hold from where it is.
    const float before = hub.trailFill();
    hub.SetHp(300, 1000);
    hud.StepSeconds(hub.trailDelay - 0.05);
    EXPECT_FLOAT_EQ(hub.trailFill(), before);

    // It catches up and stops at the HP, never below.
    hud.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(hub.trailFill(), 0.3f);
    EXPECT_FLOAT_EQ(hub.IMG_HP_TRAIL->fillAmount(), 0.3f);

    // Healing moves it with the bar at once.
    hub.SetHp(800, 1000);
    EXPECT_FLOAT_EQ(hub.trailFill(), 0.8f);
}

TEST_F(HudPanelTest, TheFirstHpIsWhereTheBarStartsWithNothingToDrain) {
    // A boss that carries damage over starts hurt.
    p2().SetHp(3800, 5000);
    EXPECT_FLOAT_EQ(p2().trailFill(), 0.76f);
    EXPECT_FLOAT_EQ(p2().IMG_HP_TRAIL->fillAmount(), 0.76f);
}

class AvatarTest : public HudPanelTest {
  protected:
    void SetUp() override {
        auto tex = engine::Texture::Create(engine::Image(8, 8, {200, 100, 50, 255}), "avatars");
        auto pack = std::make_shared<engine::SpriteAtlas>("AvatarTestPack");
        pack->Add("ryvan_10000000", tex, {});
        pack->Add(std::string(Hub::kPlaceholderAvatar), tex, {});
        engine::SpriteLibrary::Instance().RegisterAtlas(pack);
        auto bare = std::make_shared<engine::SpriteAtlas>("AvatarTestBare");
        bare->Add("mireth_13000000", tex, {});
        engine::SpriteLibrary::Instance().RegisterAtlas(bare);
    }
    void TearDown() override {
        engine::SpriteLibrary::Instance().RemoveAtlas("AvatarTestPack");
        engine::SpriteLibrary::Instance().RemoveAtlas("AvatarTestBare");
    }
};

TEST_F(AvatarTest, SetAvatarPicksTheSpriteOrThePlaceholder) {
    struct Case {
        const char* pack;
        const char* image;
        const char* shown;
    } cases[] = {
        {"AvatarTestPack", "ryvan_10000000", "AvatarTestPack/ryvan_10000000"},
        {"AvatarTestPack", "nobody_1", "AvatarTestPack/000000"},
        {"AvatarTestPack", "", "AvatarTestPack/000000"},
        // A pack without its placeholder, and no pack at all: the HUD's own blank picture.
        {"AvatarTestBare", "mireth_13000000", "AvatarTestBare/mireth_13000000"},
        {"AvatarTestBare", "nobody_1", "HUD/avatar_blank"},
        {"NoSuchPack", "ryvan_10000000", "HUD/avatar_blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pack) + " " + c.image);
        p1().avatarPack = c.pack;
        p1().SetAvatar(c.image);
        EXPECT_EQ(p1().avatar(), c.image);
        EXPECT_EQ(p1().avatarSprite(), c.shown);
        EXPECT_EQ(p1().IMG_AVATAR->spritePath(), c.shown);
        EXPECT_NE(p1().IMG_AVATAR->sprite(), nullptr);
    }
}

TEST(BareHub, WorksWithoutWidgets) {
    // The fighter harness's panel: a Hub on an empty object.
    engine::Runtime runtime;
    runtime.SetFixedStep(HudScene::kStep);
    Hub* hub = engine::GameObject::Create("P1Hub")->AddComponent<Hub>();
    hub->SetHp(1000, 1000);
    hub->SetHp(0, 1000);
    hub->SetKi(99.9f);
    hub->SetAvatar("ryvan_10000000");
    runtime.RunFrames(120);
    EXPECT_EQ(hub->hpText(), "0/1000");
    EXPECT_FLOAT_EQ(hub->hpFill(), 0.0f);
    EXPECT_FLOAT_EQ(hub->trailFill(), 0.0f);
    EXPECT_EQ(hub->kiText(), "99%");
    EXPECT_EQ(hub->avatar(), "ryvan_10000000");
}

}  // namespace
}  // namespace auraduel::testing
