/*
 * Runs the two money screens: the fighter shop, and the screen that pays for watched videos. The
 * first shop Setup makes the entries from the config table, and each Setup then hides the owned
 * ones, wires the others and chooses the first still locked. OnChoose leaves its choice in
 * currentChoosedIndex and anyChosen_, where OnUnlock picks it up. An entry is known by its place
 * in shopItemList, and its warriorIndex leads back to the config row. Both screens keep balance
 * and progress in DataManager and call SaveNow right after changing them.
 */
#include "ui/shop_views.h"

#include <algorithm>

#include "common/game_config.h"
#include "engine/core/log.h"
#include "engine/resources/component_registry.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "services/ads_manager.h"
#include "services/config_data_manager.h"
#include "services/data_manager.h"
#include "services/game_manager.h"
#include "ui/screen_util.h"
#include "ui/ui2d_manager.h"
#include "ui/view_manager.h"

namespace auraduel {

namespace {

// Takes a row of the table, not a fighter id; the id comes from the record found there. A missing
// table or a row out of range gives nullptr, which callers have to test.
const ConfigWarriorRecord* WarriorAt(int index) {
    const auto& table = ConfigDataManager::configWarrior;
    if (!table || index < 0 || index >= static_cast<int>(table->records.size())) return nullptr;
    return &table->records[index];
}

// An amount of 250 reads "x250"; balance and price labels share this form.
std::string Money(int amount) {
    std::string text = "x";  // appended: GCC 12 warns falsely on "x" + string at -O2
    return text.append(std::to_string(amount));
}

}  // namespace

// --- ShopItem ------------------------------------------------------------------------------

void ShopItem::SetChoosed(bool isChoosed) {
    if (choosed) choosed->SetActive(isChoosed);
}

void ShopItem::SetUnlocked(bool isUnlocked) {
    // The entry is switched off, not removed, so the others keep their places in shopItemList. The
    // tap listeners hold such a place and would choose the wrong fighter if the list shrank.
    gameObject().SetActive(!isUnlocked);
}

void ShopItem::Deserialize(engine::ComponentReader& r) {
    r.ReadRef("BTN_UNLOCK", BTN_UNLOCK);
    r.ReadRef("WARRIOR_AVATAR", WARRIOR_AVATAR);
    r.ReadRef("choosed", choosed);
}

// --- ShopView ------------------------------------------------------------------------------

void ShopView::ShowMoney() {
    if (LBL_MONEY) LBL_MONEY->SetText(Money(DataManager::I()->money()));
}

void ShopView::Setup(const ViewParams*) {
    ShowMoney();
    const auto& table = ConfigDataManager::configWarrior;
    // The empty list is the sign that nothing has been built yet. If the table, the template or
    // the root is missing, the list stays empty and the next Setup tries again.
    if (shopItemList.empty() && table && shopItem && itemListRoot) {
        for (int i = 0; i < static_cast<int>(table->records.size()); ++i) {
            const ConfigWarriorRecord& record = table->records[i];
            // Skipped records make list places and table rows drift apart: with rows 0, 1 and 2
            // and row 1 not for sale, list place 1 holds row 2.
            if (!record.show_on_shop) continue;
            engine::GameObject* go =
                engine::Resources::Instance().Instantiate(*shopItem, &itemListRoot->transform());
            ShopItem* item = go ? go->GetComponent<ShopItem>() : nullptr;
            // The same template serves every record, so the loop stops at the first failure. The
            // instance just made is destroyed, or it would stay under the list root as an entry
            // nobody fills.
            if (!item) {
                engine::Log::Error("[ShopView] The shop entry template has no ShopItem");
                if (go) engine::Destroy(go);
                break;
            }
            go->transform().SetLocalScale({1, 1, 1});
            go->SetName("Shop_" + std::to_string(record.id));
            if (item->WARRIOR_AVATAR) {
                item->WARRIOR_AVATAR->SetSprite(warriorAvatarPack + "/" + record.GetAvatar());
            }
            // Stores the table row, which WarriorAt needs later; the place in the list would not
            // do.
            item->warriorIndex = i;
            shopItemList.emplace_back(item);
        }
    }
    const DataManager* data = DataManager::I();
    // Becomes the list place of the first entry still for sale; -1 after the loop means there is
    // none.
    int firstLocked = -1;
    for (int k = 0; k < static_cast<int>(shopItemList.size()); ++k) {
        ShopItem* item = shopItemList[k].get();
        const ConfigWarriorRecord* record = item ? WarriorAt(item->warriorIndex) : nullptr;
        if (!record) continue;
        if (data->IsUnlockCharacter(record->id)) {
            item->SetUnlocked(true);
            continue;
        }
        item->SetUnlocked(false);
        item->SetChoosed(false);
        if (item->BTN_UNLOCK) {
            // Setup runs again on the same buttons. Without this, a tap would call OnChoose once
            // for each Setup so far.
            item->BTN_UNLOCK->RemoveAllListeners();
            // k is captured by value, so each button keeps its own list place after the loop has
            // moved on.
            item->BTN_UNLOCK->AddListener([this, k] {
                if (!ScreenCanAct()) return;
                PlayMenuSound(MenuSoundIndex::CHOOSE);
                OnChoose(k);
            });
        }
        if (firstLocked < 0) firstLocked = k;
    }
    // The opening choice calls OnChoose directly, so it plays no sound and does not depend on
    // ScreenCanAct, unlike a tap.
    if (firstLocked >= 0) {
        OnChoose(firstLocked);
    } else {
        ShowNothingChosen();
    }
}

void ShopView::ShowNothingChosen() {
    // Nothing is left to sell: no price, no button, and the empty note.
    anyChosen_ = false;
    // currentChoosedIndex keeps its old value here; the cleared anyChosen_ is what makes OnUnlock
    // return at once.
    UI2DManager::I()->ShowShopWarrior(std::string(UI2DManager::kPlaceholder));
    if (UNLOCK_BTN) UNLOCK_BTN->SetActive(false);
    if (PRICE_TAG) PRICE_TAG->SetActive(false);
    if (LBL_NAME) LBL_NAME->SetText("");
    if (OBJ_EMPTY) OBJ_EMPTY->SetActive(true);
}

// Used by taps and by Setup. A bad place or a missing record returns before anything is changed,
// so the earlier choice stands.
void ShopView::OnChoose(int k) {
    if (k < 0 || k >= static_cast<int>(shopItemList.size()) || !shopItemList[k]) return;
    const ConfigWarriorRecord* record = WarriorAt(shopItemList[k]->warriorIndex);
    if (!record) return;
    anyChosen_ = true;
    UI2DManager::I()->ShowShopWarrior(record->GetFullAvatar());
    // The old mark goes before the new one is set. In the other order, choosing the same entry
    // twice would leave it unmarked.
    if (currentChoosedIndex >= 0 && currentChoosedIndex < static_cast<int>(shopItemList.size()) &&
        shopItemList[currentChoosedIndex]) {
        shopItemList[currentChoosedIndex]->SetChoosed(false);
    }
    shopItemList[k]->SetChoosed(true);
    if (LBL_PRICE) LBL_PRICE->SetText(Money(record->unlock_price));
    if (LBL_NAME) LBL_NAME->SetText(record->name);
    // A fighter bought during this visit keeps its entry until the next Setup and can be tapped
    // again; it then shows its price but no unlock button.
    const bool locked = !DataManager::I()->IsUnlockCharacter(record->id);
    if (UNLOCK_BTN) UNLOCK_BTN->SetActive(locked);
    if (PRICE_TAG) PRICE_TAG->SetActive(true);
    if (OBJ_EMPTY) OBJ_EMPTY->SetActive(false);
    currentChoosedIndex = k;
}

// Every check comes before the first change, so a refused purchase leaves balance and save as they
// were.
void ShopView::OnUnlock() {
    if (!ScreenCanAct() || !anyChosen_) return;
    if (currentChoosedIndex < 0 || currentChoosedIndex >= static_cast<int>(shopItemList.size()) ||
        !shopItemList[currentChoosedIndex]) {
        return;
    }
    const ConfigWarriorRecord* record = WarriorAt(shopItemList[currentChoosedIndex]->warriorIndex);
    if (!record) return;
    DataManager* data = DataManager::I();
    // Bought already (a second click on the same purchase): nothing is sold twice.
    if (data->IsUnlockCharacter(record->id)) {
        if (UNLOCK_BTN) UNLOCK_BTN->SetActive(false);
        return;
    }
    // A negative price in the table counts as free: -50 becomes 0, so no negative amount reaches
    // UnlockNewCharacter.
    const int price = std::max(record->unlock_price, 0);
    // The exact amount is enough: with a price of 300, a balance of 300 buys and 299 gets the
    // message.
    if (data->money() < price) {
        ShowMessage("You don't have enough money to unlock!!");
        return;
    }
    // Price and fighter go in one call, and the save follows before the player is told. ShowMoney
    // has to come after the call because it reads the balance back.
    data->UnlockNewCharacter(price, record->id);
    data->SaveNow();
    ShowMoney();
    if (UNLOCK_BTN) UNLOCK_BTN->SetActive(false);
    ShowMessage("You have unlocked a new warrior!!");
}

void ShopView::OnIAP() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::CHOOSE);
    CoveredSwitch(ViewIndex::IAPShopView);
}

void ShopView::OnBack() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::BACK);
    CoveredBackEmptyWithView(ViewIndex::MenuView);
}

bool ShopView::PreWalkIn() {
    UI2DManager::I()->ShowUI(UI2DManager::UI2D::SHOP);
    return true;
}

void ShopView::WalkedIn() {
    EndCover();
}

// An unknown name gives an empty function. The returned handlers hold a plain pointer to this view
// and must not be called after it is gone.
std::function<void()> ShopView::FindHandler(std::string_view name, int) {
    if (name == "OnUnlock") return [this] { OnUnlock(); };
    if (name == "OnIAP") return [this] { OnIAP(); };
    if (name == "OnBack") return [this] { OnBack(); };
    return {};
}

void ShopView::Deserialize(engine::ComponentReader& r) {
    DeserializeView(r);
    r.ReadRef("LBL_PRICE", LBL_PRICE);
    r.ReadRef("LBL_MONEY", LBL_MONEY);
    r.ReadRef("LBL_NAME", LBL_NAME);
    r.ReadRef("UNLOCK_BTN", UNLOCK_BTN);
    r.ReadRef("PRICE_TAG", PRICE_TAG);
    r.ReadRef("OBJ_EMPTY", OBJ_EMPTY);
    r.ReadRef("itemListRoot", itemListRoot);
    r.ReadAsset("shopItem", shopItem);
    r.Read("warriorAvatarPack", warriorAvatarPack);
}

// --- IAPShopView ---------------------------------------------------------------------------

void IAPShopView::Setup(const ViewParams*) {
    Refresh();
    ShowVideos();
}

void IAPShopView::Refresh() {
    if (LBL_MONEY) LBL_MONEY->SetText(Money(DataManager::I()->saveData.money));
}

void IAPShopView::ShowVideos() {
    const int seen = DataManager::I()->saveData.rewardVideoView;
    // With a maximum of 5 and 3 seen, 2 are left; a save that counts 6 gives 0, not -1. The button
    // goes by CanViewVideo, not by this number.
    const int left = std::max(GameConfig::MAX_VIEW_ADS_REWARD - seen, 0);
    if (BTN_WATCH_VIDEO) BTN_WATCH_VIDEO->SetActive(DataManager::I()->CanViewVideo());
    if (LBL_VIDEOS) {
        LBL_VIDEOS->SetText(left > 0 ? "Paid videos left: " + std::to_string(left)
                                     : "Every paid video has been watched.");
    }
}

void IAPShopView::OnViewAds() {
    if (!ScreenCanAct() || !DataManager::I()->CanViewVideo()) return;
    engine::Ref<IAPShopView> self(this);
    AdsManager* ads = AdsManager::I();
    // The callback is set before the video is asked for, so it is in place when the result comes.
    // Paying needs only DataManager; the self test guards just the redraw of this screen.
    ads->OnRewardedVideo = [self](bool watched) {
        if (!watched) return;
        DataManager* data = DataManager::I();
        // Five paid videos in the life of a save, however the results arrive.
        if (!data->CanViewVideo()) return;
        // Money and count both change before SaveNow, so one save holds the payment together with
        // the video it used up.
        data->AddMarl(GameConfig::WATCH_VIDEO_MONEY);
        data->UpdateViewVideoCount();
        data->SaveNow();
        if (self) {
            self->Refresh();
            self->ShowVideos();
        }
        ShowMessage("You got " + std::to_string(GameConfig::WATCH_VIDEO_MONEY) + "$.");
    };
    ads->ShowAdServiceRewardedVideo();
}

void IAPShopView::OnBack() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::BACK);
    CoveredSwitchPrevious();
}

bool IAPShopView::PreWalkIn() {
    UI2DManager::I()->ShowUI(UI2DManager::UI2D::SHOP);
    return true;
}

void IAPShopView::WalkedIn() {
    EndCover();
}

std::function<void()> IAPShopView::FindHandler(std::string_view name, int) {
    if (name == "OnViewAds") return [this] { OnViewAds(); };
    if (name == "OnBack") return [this] { OnBack(); };
    return {};
}

void IAPShopView::Deserialize(engine::ComponentReader& r) {
    DeserializeView(r);
    r.ReadRef("LBL_MONEY", LBL_MONEY);
    r.ReadRef("LBL_VIDEOS", LBL_VIDEOS);
    r.ReadRef("BTN_WATCH_VIDEO", BTN_WATCH_VIDEO);
}

}  // namespace auraduel
