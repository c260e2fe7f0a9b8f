// The how-to-play screen by UI script: every visit starts on the first page, the pages wrap both
// ways with their titles, and the pages name the keys, pad buttons and touch controls the battle
// really reads, following the bindings when they change.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game_rig.h"
#include "ui/tutorial_view.h"

namespace auraduel::testing {
namespace {

TutorialView* TutorialScreen() {
    return dynamic_cast<TutorialView*>(ViewManager::GetView(ViewIndex::TutorialView));
}

// Every text of every page, joined.
std::vector<std::string> PageTexts(const TutorialView& v) {
    std::vector<std::string> out;
    for (const auto& page : v.tutorialStep) {
        std::vector<engine::Text*> texts;
        page->GetComponentsInChildren(texts, true);
        for (engine::Text* t : texts) out.push_back(t->text());
    }
    return out;
}

TEST(Tutorial, PagesWrapBothWaysAndEveryVisitStartsOnTheFirst) {
    TutorialView::bindings.reset();
    GameRig rig({.art = false});
    ASSERT_TRUE(
        rig.RunScript("wait-view MenuView\nclick MenuView/BottomBar/BTN_HELP\n"
                      "wait-view TutorialView"));
    TutorialView& v = *TutorialScreen();
    const int pages = static_cast<int>(v.tutorialStep.size());
    ASSERT_GE(pages, 3);
    const auto expectPage = [&](int page) {
        EXPECT_EQ(v.curentPage, page);
        for (int i = 0; i < pages; ++i) EXPECT_EQ(v.tutorialStep[i]->activeSelf(), i == page);
        EXPECT_EQ(v.LBL_TITLE->text(),
                  page < 2 ? TutorialView::kBasicTitle : TutorialView::kAdvanceTitle);
    };
    expectPage(0);
    ASSERT_TRUE(rig.RunScript("click TutorialView/BTN_PRE"));
    expectPage(pages - 1);
    ASSERT_TRUE(rig.RunScript("click TutorialView/BTN_NEXT"));
    expectPage(0);
    for (int i = 1; i < pages; ++i) {
        ASSERT_TRUE(rig.RunScript("click TutorialView/BTN_NEXT"));
        expectPage(i);
    }
    ASSERT_TRUE(rig.RunScript("click TutorialView/BTN_NEXT"));
    expectPage(0);
    ASSERT_TRUE(
        rig.RunScript("click TutorialView/BTN_PRE\nclick TutorialView/BTN_BACK\n"
                      "wait-view MenuView\nclick MenuView/BottomBar/BTN_HELP\n"
                      "wait-view TutorialView"));
    expectPage(0);

    // With the battle's bindings every token is filled and every control is bound.
    for (const std::string& text : PageTexts(v)) {
        EXPECT_EQ(text.find('{'), std::string::npos) << text;
        EXPECT_NE(text, "-");
    }
}

TEST(Tutorial, ThePagesFollowTheBindings) {
    ControlBindings b = ControlBindings::Battle();
    const auto has = [](const std::vector<std::string>& texts, const std::string& s) {
        return std::find(texts.begin(), texts.end(), s) != texts.end();
    };
    {
        GameRig rig({.art = false});
        ASSERT_TRUE(
            rig.RunScript("wait-view MenuView\nclick MenuView/BottomBar/BTN_HELP\n"
                          "wait-view TutorialView"));
        const auto texts = PageTexts(*TutorialScreen());
        EXPECT_TRUE(has(texts, "J")) << "attack on the keyboard";
        EXPECT_TRUE(has(texts, "A (bottom)")) << "attack on the pad";
        EXPECT_TRUE(has(texts, "ATK button"));
        EXPECT_TRUE(has(texts, "Left/A / Right/D"));
        EXPECT_TRUE(has(texts, "Escape"));
    }
    // Attack moved to Z and the top face button, a second block key, no on-screen block.
    for (auto& k : b.keys) {
        if (k.control == "ATK") k.key = engine::KeyCode::Z;
    }
    b.keys.push_back({engine::KeyCode::X, "BLOCK", engine::BindingKind::Button});
    for (auto& p : b.pad) {
        if (p.control == "ATK") p.button = engine::PadButton::North;
    }
    std::erase_if(b.touch.buttons, [](const auto& t) { return t.control == "BLOCK"; });
    TutorialView::bindings = b;
    GameRig rig({.art = false});
    const bool ran = rig.RunScript(
        "wait-view MenuView\nclick MenuView/BottomBar/BTN_HELP\n"
        "wait-view TutorialView");
    const auto texts = PageTexts(*TutorialScreen());
    TutorialView::bindings.reset();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(has(texts, "Z"));
    EXPECT_FALSE(has(texts, "J"));
    EXPECT_FALSE(has(texts, "A (bottom)"));  // attack was the only control on it
    EXPECT_TRUE(has(texts, "K/X"));
    EXPECT_FALSE(has(texts, "BLOCK button"));
}

TEST(Tutorial, TokensReadAsTheBindingsSay) {
    const ControlBindings b = ControlBindings::Battle();
    struct Case {
        const char* text;
        const char* filled;
    };
    const Case cases[] = {
        {"{keys:Vertical+}", "Up/W"},
        {"Hold {keys:CHARGE} or {pad:CHARGE}.", "Hold L or Right shoulder."},
        {"{pad:BLOCK}", "Left shoulder/Left trigger"},
        {"{padstick:Vertical}", "left stick"},
        {"{padstick:ATK}", "-"},
        {"{touch:TRANSFORM_POWER}", "TRANSFORM button"},
        {"{touch:Horizontal}", "left stick"},
        {"{keys:NOPE}", "-"},
        {"{shout:ATK} {keys:ATK", "{shout:ATK} {keys:ATK"},  // not tokens: left as written
    };
    for (const Case& c : cases) EXPECT_EQ(b.Fill(c.text), c.filled) << c.text;
}

}  // namespace
}  // namespace auraduel::testing
