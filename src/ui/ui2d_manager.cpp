/*
 * Switches the layers behind the menu screens and sets the fighter previews on them. ShowUI picks
 * one layer by number, while the preview methods all pass their own image to Show, which handles
 * missing images and sprites.
 */
#include "ui/ui2d_manager.h"

#include "engine/render/sprite.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/graphic.h"

namespace auraduel {

void UI2DManager::Awake() {
    // The menu scene's own layer is the one the screens mean, even when an accessor-made one
    // is still cached from a test.
    singleton = this;
}

void UI2DManager::ShowUI(UI2D ui) {
    shown_ = ui;
    // The enum value is the index into UIList, so a value past the end leaves every layer off.
    for (size_t i = 0; i < UIList.size(); ++i) {
        if (UIList[i]) UIList[i]->SetActive(static_cast<int>(i) == static_cast<int>(ui));
    }
}

void UI2DManager::Show(const engine::Ref<engine::UIImage>& preview, const std::string& sprName) {
    engine::UIImage* image = preview.get();
    if (!image) return;
    const engine::SpriteLibrary& lib = engine::SpriteLibrary::Instance();
    // An unknown name gets the placeholder from the same atlas, so the preview does not keep the
    // previous fighter.
    const bool known = lib.FindSprite(characterAtlas, sprName) != nullptr;
    image->SetSprite(characterAtlas + "/" + (known ? sprName : std::string(kPlaceholder)));
}

void UI2DManager::ShowArcadePlayerChoose(const std::string& sprName) {
    Show(arcadeChoose, sprName);
}
void UI2DManager::ShowVersusPlayer1Choose(const std::string& sprName) {
    Show(versusPlayer1, sprName);
}
void UI2DManager::ShowVersusPlayer2Choose(const std::string& sprName) {
    Show(versusPlayer2, sprName);
}
void UI2DManager::ShowShopWarrior(const std::string& sprName) {
    Show(shopWarrior, sprName);
}
void UI2DManager::ShowUnlockWarrior(const std::string& sprName) {
    Show(unlockWarrior, sprName);
}

void UI2DManager::Deserialize(engine::ComponentReader& r) {
    r.Read("characterAtlas", characterAtlas);
    r.ReadRef("arcadeChoose", arcadeChoose);
    r.ReadRef("versusPlayer1", versusPlayer1);
    r.ReadRef("versusPlayer2", versusPlayer2);
    r.ReadRef("shopWarrior", shopWarrior);
    r.ReadRef("unlockWarrior", unlockWarrior);
    // The list order has to follow the UI2D values, as ShowUI matches them by position.
    r.ReadRef("UIList", UIList);
}

}  // namespace auraduel
