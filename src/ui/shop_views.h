#pragma once
// Money and fighters: the shop (ShopView) lists the fighters that can still be bought and
// unlocks the chosen one for its price; the money screen (IAPShopView) pays for rewarded videos,
// five in the life of a save. The unlock screen is UnlockFighterView (unlock_fighter_view.h).
// There is no real purchase on this platform: money is only earned by videos, and the money
// screen says so.
//
// ShopItem (entry template component), fields: "BTN_UNLOCK" (Button node), "WARRIOR_AVATAR"
// (Image node), "choosed" (node). Entries are named "Shop_<warrior id>".
//
// ShopView handlers: "OnUnlock", "OnIAP", "OnBack". Template fields: "LBL_PRICE", "LBL_MONEY",
// "LBL_NAME" (Text nodes), "UNLOCK_BTN", "PRICE_TAG" (nodes), "itemListRoot" (node),
// "shopItem" (entry template), "warriorAvatarPack" (atlas name, default "avatars"),
// "OBJ_EMPTY" (node shown when nothing is left to buy).
//
// IAPShopView handlers: "OnViewAds", "OnBack". Fields: "LBL_MONEY", "LBL_VIDEOS" (Text nodes),
// "BTN_WATCH_VIDEO" (node).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "ui/view.h"

namespace engine {
class Button;
class GameObject;
class Template;
class Text;
class UIImage;
}  // namespace engine

namespace auraduel {

class ShopItem : public engine::Component {
  public:
    engine::Ref<engine::Button> BTN_UNLOCK;
    engine::Ref<engine::UIImage> WARRIOR_AVATAR;
    engine::Ref<engine::GameObject> choosed;
    int warriorIndex = 0;

    void SetChoosed(bool isChoosed);
    // The entry shows exactly while its fighter is still locked.
    void SetUnlocked(bool isUnlocked);

    void Deserialize(engine::ComponentReader& reader);
};

class ShopView : public View {
  public:
    engine::Ref<engine::Text> LBL_PRICE;
    engine::Ref<engine::Text> LBL_MONEY;
    engine::Ref<engine::Text> LBL_NAME;
    engine::Ref<engine::GameObject> UNLOCK_BTN;
    engine::Ref<engine::GameObject> PRICE_TAG;
    engine::Ref<engine::GameObject> OBJ_EMPTY;
    engine::Ref<engine::GameObject> itemListRoot;
    std::shared_ptr<const engine::Template> shopItem;
    std::vector<engine::Ref<ShopItem>> shopItemList;
    std::string warriorAvatarPack = "avatars";
    int currentChoosedIndex = 0;

    void Setup(const ViewParams* viewParams) override;
    bool PreWalkIn() override;
    void WalkedIn() override;
    void OnBackKey() override { OnBack(); }

    void OnChoose(int k);
    void OnUnlock();
    void OnIAP();
    void OnBack();

    std::function<void()> FindHandler(std::string_view name, int arg) override;
    void Deserialize(engine::ComponentReader& reader);

  private:
    void ShowMoney();
    // No fighter is left to buy (or chosen): no picture, price or unlock button.
    void ShowNothingChosen();
    bool anyChosen_ = false;
};

class IAPShopView : public View {
  public:
    engine::Ref<engine::Text> LBL_MONEY;
    engine::Ref<engine::Text> LBL_VIDEOS;
    engine::Ref<engine::GameObject> BTN_WATCH_VIDEO;

    void Setup(const ViewParams* viewParams) override;
    void Refresh() override;
    bool PreWalkIn() override;
    void WalkedIn() override;
    void OnBackKey() override { OnBack(); }

    void OnViewAds();
    void OnBack();

    std::function<void()> FindHandler(std::string_view name, int arg) override;
    void Deserialize(engine::ComponentReader& reader);

  private:
    void ShowVideos();
};

}  // namespace auraduel
