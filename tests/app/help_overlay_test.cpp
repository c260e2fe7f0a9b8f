// The controls card of a window: where it sits never hides the announcer's banners or the
// fighters' panels, and it names the counter button as the on-screen button does.
#include <gtest/gtest.h>

#include <vector>

#include "app/help_overlay.h"
#include "battle/hud_input.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/keyboard_source.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/register_game.h"

namespace {

// Comparisons are strict, so rectangles that merely share an edge do not count as overlapping:
// with a at x 0 and width 10, and b at x 10, the test 10 < 10 fails and the result is false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Looks a node up by its path below root and returns its rectangle on screen, which is current
// only after the canvas has been laid out. A missing node fails the test here and gives an empty
// rectangle, so the caller's loop can go on to the other paths.
engine::Rect LaidOut(engine::GameObject& root, const char* path) {
    engine::Transform* node = root.transform().Find(path);
    EXPECT_NE(node, nullptr) << path;
    if (!node) return {};
    return node->gameObject().GetComponent<engine::RectTransform>()->screenRect();
}

TEST(HelpOverlay, TheCardSitsClearOfTheBannersAndThePanels) {
    engine::Resources::Instance().SetRoot(AURADUEL_ASSETS);
    auraduel::RegisterGame();
    engine::Runtime runtime;
    engine::KeyboardSource keys(auraduel::kBattleKeyBindings);
    auraduel::app::HelpOverlay help(runtime, keys);
    help.SetVisible(true);
    engine::GameObject* hud = engine::Resources::Instance().Instantiate("UI/IngameHUD");
    ASSERT_NE(hud, nullptr);
    // Lay out every canvas for the design picture, the banners at their full size.
    for (const char* banner :
         {"Banners/Ready", "Banners/Fight", "Banners/KO", "Banners/Win", "Banners/Lose"}) {
        // A banner that is not found is passed over here; LaidOut reports it later with its path.
        if (engine::Transform* b = hud->transform().Find(banner)) {
            b->SetLocalScale({1, 1, 1});
            b->gameObject().SetActive(true);
        }
    }
    // Layout has to come after the banners are switched on and scaled, and before the first
    // rectangle is read. It covers the card's canvas and the HUD's alike, so their rectangles
    // share the 1280 x 720 space.
    for (engine::Canvas* c : engine::Canvas::All()) c->UpdateLayout({1280, 720});

    engine::GameObject* overlay = nullptr;
    for (engine::Canvas* c : engine::Canvas::All()) {
        if (c->gameObject().name() == "HelpOverlay") overlay = &c->gameObject();
    }
    ASSERT_NE(overlay, nullptr);
    const engine::Rect card = LaidOut(*overlay, "Panel");
    // An empty rectangle at the origin would clear any panel that starts at x 0 or beyond, so the
    // card must have a width before the overlap checks mean anything.
    EXPECT_GT(card.width, 0.0f);
    for (const char* other : {"Banners/Ready", "Banners/Fight", "Banners/KO", "Banners/Win",
                              "Banners/Lose", "P1Hub", "P2Hub"}) {
        EXPECT_FALSE(Overlap(card, LaidOut(*hud, other))) << other;
    }
    EXPECT_NE(auraduel::app::HelpOverlay::Text(keys).find("Counter Space"), std::string::npos);
}

}  // namespace
