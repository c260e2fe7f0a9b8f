#pragma once
// The layer behind the menu screens: the menu backdrop and the large fighter pictures. Every
// menu screen chooses which preview group shows (ShowUI) and which fighter each preview shows.
// It lives in the menu scene and dies with it.
//
// The previews are UI images on a canvas of their own drawn under the screens' canvases (the
// screens leave room for them), rather than world sprites: the menu scene has no camera, and a
// canvas keeps the pictures where the layout puts them at every window size.
//
// Template component "UI2DManager", fields: "characterAtlas" (atlas name, default "fullbody"),
// "arcadeChoose", "versusPlayer1", "versusPlayer2", "shopWarrior", "unlockWarrior" (Image
// nodes), "UIList" (one node per UI2D value, in value order).
#include <string>
#include <string_view>
#include <vector>

#include "common/singleton_mono.h"
#include "engine/core/object.h"

namespace engine {
class ComponentReader;
class GameObject;
class UIImage;
}  // namespace engine

namespace auraduel {

class UI2DManager : public SingletonMono<UI2DManager> {
  public:
    enum class UI2D : int {
        MENU = 0,
        ARCADE = 1,
        VERSUS = 2,
        SHOP = 3,
        SELECTMODE = 4,
        BOSSMODE = 5,
        TOURNAMENT = 6,
        UNLOCK = 7,
    };
    // The picture of a fighter not known yet.
    static constexpr std::string_view kPlaceholder = "000000";

    std::string characterAtlas = "fullbody";
    engine::Ref<engine::UIImage> arcadeChoose;
    engine::Ref<engine::UIImage> versusPlayer1;
    engine::Ref<engine::UIImage> versusPlayer2;
    engine::Ref<engine::UIImage> shopWarrior;
    engine::Ref<engine::UIImage> unlockWarrior;
    std::vector<engine::Ref<engine::GameObject>> UIList;

    // Every group of UIList is active exactly when its index is `ui`.
    void ShowUI(UI2D ui);
    UI2D shownUI() const { return shown_; }

    // The previews show `sprName` of characterAtlas (the placeholder when the atlas lacks it).
    void ShowArcadePlayerChoose(const std::string& sprName);
    void ShowVersusPlayer1Choose(const std::string& sprName);
    void ShowVersusPlayer2Choose(const std::string& sprName);
    void ShowShopWarrior(const std::string& sprName);
    void ShowUnlockWarrior(const std::string& sprName);

    void Deserialize(engine::ComponentReader& reader);

  protected:
    void Awake() override;

  private:
    void Show(const engine::Ref<engine::UIImage>& preview, const std::string& sprName);
    UI2D shown_ = UI2D::MENU;
};

}  // namespace auraduel
