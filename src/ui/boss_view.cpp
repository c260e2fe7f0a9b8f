/*
 * Fills the boss panel from the save and the game tables, then leaves the choice of fighter and
 * stage to ArcadeView. Setup decides in haveNextBoss whether there is a boss to fight, and OnDone
 * relies on that answer, so Setup has to run first.
 */
#include "ui/boss_view.h"

#include <algorithm>

#include "engine/resources/component_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "services/config_data_manager.h"
#include "services/data_manager.h"
#include "services/game_manager.h"
#include "ui/screen_util.h"

namespace auraduel {

BossView::BossView() {
    panelInUse = {0, 335};
    panelAway = {0, 800};
}

void BossView::Setup(const ViewParams* viewParams) {
    const BossData& boss = DataManager::I()->saveData.bossData;
    const auto& table = ConfigDataManager::configBoss;
    const int count = table ? static_cast<int>(table->records.size()) : 0;
    // The id must lie between 0 and count - 1. With five records, 0 to 4 are looked up and 5 gives
    // no boss. Without a table count is 0, so the test fails before table is used.
    const ConfigBossRecord* record =
        boss.bossID >= 0 && boss.bossID < count ? table->GetRecord(boss.bossID) : nullptr;
    const auto& warriors = ConfigDataManager::configWarrior;
    const ConfigWarriorRecord* fighter =
        record && warriors ? warriors->GetRecord(record->boss_id) : nullptr;
    // A boss whose record or fighter is missing cannot be fought: shown as not open.
    haveNextBoss = record != nullptr && fighter != nullptr && record->hp > 0;
    if (haveNextBoss) {
        // At least 1 HP is shown for a boss still to be beaten. With 500 HP, damage of 120 gives
        // "380/500" and a bar at 0.76, while damage of 600 gives "1/500". The hp > 0 test above
        // keeps the clamp limits in order and the division below valid.
        const int left = std::clamp(record->hp - boss.bossDamaged, 1, record->hp);
        if (LBL_BOSS_HP) {
            LBL_BOSS_HP->SetText(std::to_string(left) + "/" + std::to_string(record->hp));
        }
        if (LBL_REWARD) LBL_REWARD->SetText("x" + std::to_string(record->reward));
        if (BOSS_HP) {
            BOSS_HP->SetFillAmount(static_cast<float>(left) / static_cast<float>(record->hp));
        }
        if (BOSS_AVATAR) BOSS_AVATAR->SetSprite(warriorAvatarPack + "/" + fighter->GetAvatar());
        if (LBL_BOSS_NAME) LBL_BOSS_NAME->SetText(fighter->name);
    } else {
        if (LBL_BOSS_HP) LBL_BOSS_HP->SetText("????");
        if (LBL_REWARD) LBL_REWARD->SetText("???");
        if (BOSS_HP) BOSS_HP->SetFillAmount(1.0f);
        if (BOSS_AVATAR) BOSS_AVATAR->SetSprite(warriorAvatarPack + "/000000");
        if (LBL_BOSS_NAME) LBL_BOSS_NAME->SetText("???");
    }
    ArcadeView::Setup(viewParams);
}

void BossView::OnDone() {
    if (!haveNextBoss) {
        if (!ScreenCanAct()) return;
        PlayMenuSound(MenuSoundIndex::CLICK);
        ShowMessage("This boss haven't open yet!!");
        return;
    }
    // Set first, so the mode is already BOSS while ArcadeView::OnDone runs.
    GameManager::I()->gameMode = GameMode::BOSS;
    ArcadeView::OnDone();
}

void BossView::OnBack() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::BACK);
    CoveredSwitch(ViewIndex::SelectModeView);
}

std::function<void()> BossView::FindHandler(std::string_view name, int arg) {
    // These two names are matched here first so that they reach this class's methods; other names
    // go on to ArcadeView.
    if (name == "OnDone") return [this] { OnDone(); };
    if (name == "OnBack") return [this] { OnBack(); };
    return ArcadeView::FindHandler(name, arg);
}

void BossView::Deserialize(engine::ComponentReader& r) {
    ArcadeView::Deserialize(r);
    r.ReadRef("LBL_REWARD", LBL_REWARD);
    r.ReadRef("LBL_BOSS_HP", LBL_BOSS_HP);
    r.ReadRef("BOSS_HP", BOSS_HP);
    r.ReadRef("BOSS_AVATAR", BOSS_AVATAR);
    r.ReadRef("LBL_BOSS_NAME", LBL_BOSS_NAME);
}

}  // namespace auraduel
