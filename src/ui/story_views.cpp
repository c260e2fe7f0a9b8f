/*
 * Leads the player through the story mode and settles story and boss results. ChallengesView shows
 * the stage that the saved challengesID points to, PrepareFightView offers a power-up for a video
 * and starts the battle, and the rules registered at the end give the result screen its lines and
 * the view to go to next. Progress lives in DataManager's save data; the mode, the power-up and
 * the fighter to present travel between screens in GameManager.
 */
#include "ui/story_views.h"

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
#include "ui/battle_views.h"
#include "ui/screen_util.h"
#include "ui/ui2d_manager.h"
#include "ui/view_manager.h"

namespace auraduel {

namespace {

// Looks up by fighter id, not by table row. Callers must expect nullptr, also when the table is
// not there.
const ConfigWarriorRecord* WarriorRecord(int id) {
    const auto& table = ConfigDataManager::configWarrior;
    return table ? table->GetRecord(id) : nullptr;
}

// An id without a record gives the placeholder, so the previews get a name to show in either case.
std::string FullAvatarOf(int id) {
    const ConfigWarriorRecord* r = WarriorRecord(id);
    return r ? r->GetFullAvatar() : std::string(UI2DManager::kPlaceholder);
}

const ConfigChallengesRecord* StoryRecord(int id) {
    const auto& table = ConfigDataManager::configChallenges;
    return table ? table->GetRecord(id) : nullptr;
}

// A missing table counts as no stages, which makes ChallengesView::Setup treat nothing as
// playable.
int StoryCount() {
    const auto& table = ConfigDataManager::configChallenges;
    return table ? static_cast<int>(table->records.size()) : 0;
}

const ConfigBossRecord* BossRecord(int id) {
    const auto& table = ConfigDataManager::configBoss;
    return table ? table->GetRecord(id) : nullptr;
}

}  // namespace

// --- ChallengesView ------------------------------------------------------------------------

void ChallengesView::Setup(const ViewParams*) {
    const int next = DataManager::I()->saveData.challengesID;
    // A negative saved id skips the lookup and leaves record null. canPlayChallenges includes the
    // null test, so the branch below may use record without another one.
    const ConfigChallengesRecord* record = next >= 0 ? StoryRecord(next) : nullptr;
    // A save further than the table (the table shortened by an update) has nothing to play:
    // the map says so rather than showing a stage that is not there.
    canPlayChallenges = next >= 0 && next < StoryCount() && record != nullptr;
    // Stage ids count from 0 and the label from 1: a saved 0 reads "STAGE: 1".
    if (LBL_STAGE_NUMBER) LBL_STAGE_NUMBER->SetText("STAGE: " + std::to_string(next + 1));
    UI2DManager* previews = UI2DManager::I();
    if (canPlayChallenges) {
        previews->ShowVersusPlayer1Choose(FullAvatarOf(record->player_id));
        previews->ShowVersusPlayer2Choose(FullAvatarOf(record->enemy_id));
        const auto& maps = ConfigDataManager::configBattleMap;
        // Without a map record the picture stays as it was, but the stage name is still set.
        const ConfigBattleMapRecord* map = maps ? maps->GetRecord(record->map_id) : nullptr;
        if (SPR_MAP && map) SPR_MAP->SetSprite(mapImagePack + "/" + map->image);
        if (LBL_STAGE_NAME) LBL_STAGE_NAME->SetText(record->name);
    } else {
        previews->ShowVersusPlayer1Choose(std::string(UI2DManager::kPlaceholder));
        previews->ShowVersusPlayer2Choose(std::string(UI2DManager::kPlaceholder));
        if (LBL_STAGE_NAME) LBL_STAGE_NAME->SetText("Every stage is cleared!");
    }
    // Runs in both cases, so the marks are brought up to date even when there is nothing left to
    // play.
    ShowPath(next);
}

void ChallengesView::ShowPath(int next) {
    // The marks are made once, one for each stage in order, so nodes_[i] stands for stage i. Later
    // calls only change their pictures; if nothing could be made, the next call tries again.
    if (nodes_.empty() && mapPath && stageNode) {
        for (int i = 0; i < StoryCount(); ++i) {
            engine::GameObject* go =
                engine::Resources::Instance().Instantiate(*stageNode, &mapPath->transform());
            engine::UIImage* image = go ? go->GetComponent<engine::UIImage>() : nullptr;
            // A template without an image would fail for every stage, so the loop ends here and
            // the useless instance is destroyed.
            if (!image) {
                engine::Log::Error("[ChallengesView] The stage mark template has no Image");
                if (go) engine::Destroy(go);
                break;
            }
            go->SetName("Node_" + std::to_string(i));
            nodes_.emplace_back(image);
        }
    }
    for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
        if (engine::UIImage* image = nodes_[i].get()) {
            // With next at 2 and four stages, marks 0 and 1 are done, 2 is next and 3 lies ahead.
            // With next at 4, all four are done.
            image->SetSprite(i < next ? nodeDone : i == next ? nodeNext : nodeAhead);
        }
    }
}

bool ChallengesView::PreWalkIn() {
    UI2DManager::I()->ShowUI(UI2DManager::UI2D::VERSUS);
    return true;
}

void ChallengesView::WalkedIn() {
    EndCover();
}

void ChallengesView::OnFight() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::FIGHT);
    if (!canPlayChallenges) {
        ShowMessage("This Challenges haven't open yet!!");
        return;
    }
    // The mode is set before the switch because the power-up callback in PrepareFightView gives
    // nothing in another mode.
    GameManager::I()->gameMode = GameMode::CHALLENGES;
    ViewManager::SwitchView(ViewIndex::PrepareFightView);
}

void ChallengesView::OnBack() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::BACK);
    // Leaving for the menu gives up an unused power-up, so it does not follow the player into
    // another mode.
    GameManager::I()->isUsedBoostItem = false;
    CoveredSwitch(ViewIndex::MenuView);
}

std::function<void()> ChallengesView::FindHandler(std::string_view name, int) {
    if (name == "OnFight") return [this] { OnFight(); };
    if (name == "OnBack") return [this] { OnBack(); };
    return {};
}

void ChallengesView::Deserialize(engine::ComponentReader& r) {
    DeserializeView(r);
    r.ReadRef("LBL_STAGE_NUMBER", LBL_STAGE_NUMBER);
    r.ReadRef("LBL_STAGE_NAME", LBL_STAGE_NAME);
    r.ReadRef("SPR_MAP", SPR_MAP);
    r.Read("mapImagePack", mapImagePack);
    r.ReadRef("mapPath", mapPath);
    r.ReadAsset("stageNode", stageNode);
    r.Read("nodeDone", nodeDone);
    r.Read("nodeNext", nodeNext);
    r.Read("nodeAhead", nodeAhead);
}

// --- PrepareFightView ----------------------------------------------------------------------

void PrepareFightView::Setup(const ViewParams*) {
    // The power-up already held is tested first, so a ready video is not offered for a second one.
    if (GameManager::I()->isUsedBoostItem) {
        ShowBoost(kPoweredUp, false);
    } else if (AdsManager::Existing() && AdsManager::I()->IsReady()) {
        ShowBoost(kWatchToPowerUp, true);
    } else {
        ShowBoost(kNoVideo, false);
    }
}

void PrepareFightView::ShowBoost(const char* text, bool interactable) {
    if (BOOST_LBL) BOOST_LBL->SetText(text);
    SetButtonAvailable(BOOST_BTN.get(), interactable);
}

void PrepareFightView::OnUseBoostItem() {
    if (!ScreenCanAct() || GameManager::I()->isUsedBoostItem) return;
    // A template without the button does not block the handler, but a button that is present has
    // to be interactable.
    if (BOOST_BTN && !BOOST_BTN->interactable()) return;
    PlayMenuSound(MenuSoundIndex::CHOOSE);
    engine::Ref<PrepareFightView> self(this);
    // The result may come after the player has moved on, so the mode is looked at again inside the
    // callback. The power-up itself is kept in GameManager and is granted even if this screen is
    // gone; only the label and button need self.
    AdsManager::I()->ShowRewardedVideo([self](bool watched) {
        if (!watched) return;
        // The power-up is for the story battle this screen leads to, and for nothing else.
        GameManager* game = GameManager::I();
        if (game->gameMode != GameMode::CHALLENGES) return;
        game->isUsedBoostItem = true;
        if (self) self->ShowBoost(kPoweredUp, false);
    });
}

void PrepareFightView::EnterBattle() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::FIGHT);
    GameManager* game = GameManager::I();
    // OnPlay gets no argument, so the mode has to be in place before the call.
    game->gameMode = GameMode::CHALLENGES;
    game->OnPlay();
}

void PrepareFightView::OnBack() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::BACK);
    // Unlike the way back to the menu, this step leaves isUsedBoostItem alone: a power-up earned
    // here is still held when the player returns from the map.
    ViewManager::SwitchView(ViewIndex::ChallengesView);
}

std::function<void()> PrepareFightView::FindHandler(std::string_view name, int) {
    if (name == "OnUseBoostItem") return [this] { OnUseBoostItem(); };
    if (name == "EnterBattle") return [this] { EnterBattle(); };
    if (name == "OnBack") return [this] { OnBack(); };
    return {};
}

void PrepareFightView::Deserialize(engine::ComponentReader& r) {
    DeserializeView(r);
    r.ReadRef("BOOST_BTN", BOOST_BTN);
    r.ReadRef("BOOST_LBL", BOOST_LBL);
}

// --- The result screen's story and boss rows ------------------------------------------------

void RegisterStoryModeRules() {
    // Each mode gets two functions: one words the result, the other records it and names the next
    // view. Both read the stage or boss from the save, so the wording has to be done before a win
    // is recorded.
    RewardView::SetModeRule(
        GameMode::CHALLENGES,
        {[](bool isWin) {
             const int id = DataManager::I()->saveData.challengesID;
             std::vector<std::string> lines;
             const std::string stage = "Stage " + std::to_string(id + 1);
             // A loss returns before the reward lookup, so it never announces a fighter.
             if (!isWin) return std::vector<std::string>{stage + ": try again!"};
             lines.push_back(stage + " cleared!");
             // An unlock of 0 or less means the stage gives no fighter. If the fighter has no
             // record, its id is shown in place of the name.
             if (const ConfigChallengesRecord* r = StoryRecord(id); r && r->unlock > 0) {
                 const ConfigWarriorRecord* w = WarriorRecord(r->unlock);
                 lines.push_back("New fighter: " + (w ? w->name : std::to_string(r->unlock)));
             }
             return lines;
         },
         [](bool isWin) {
             // A lost stage changes nothing in the save, and the player returns to the same stage.
             if (!isWin) return ViewIndex::ChallengesView;
             DataManager* data = DataManager::I();
             const ConfigChallengesRecord* r = StoryRecord(data->saveData.challengesID);
             if (!r) {
                 // A stage past the last cannot have been played: nothing to record.
                 engine::Log::Warning("[RewardView] No story stage " +
                                      std::to_string(data->saveData.challengesID) +
                                      "; the win is not recorded");
                 return ViewIndex::ChallengesView;
             }
             ViewIndex back = ViewIndex::ChallengesView;
             if (r->unlock > 0) {
                 // The reward costs 0, and a fighter already owned is not unlocked again. The
                 // unlock screen still follows in both cases, with showUnlockWarrior telling it
                 // whom to present.
                 if (!data->IsUnlockCharacter(r->unlock)) data->UnlockNewCharacter(0, r->unlock);
                 GameManager::I()->showUnlockWarrior = r->unlock;
                 back = ViewIndex::UnlockFighterView;
             }
             // Comes last, after the record of the stage just won has been looked up through
             // challengesID and its reward given.
             data->UpdateChallenges();
             return back;
         }});
    RewardView::SetModeRule(
        GameMode::BOSS,
        {[](bool isWin) {
             const BossData& boss = DataManager::I()->saveData.bossData;
             const std::string name = "Boss " + std::to_string(boss.bossID + 1);
             const ConfigBossRecord* r = BossRecord(boss.bossID);
             if (isWin) {
                 // The boss is the last when no record has the next id: with ids 0 to 4, beating
                 // boss 4 finds no 5.
                 const bool last = !BossRecord(boss.bossID + 1);
                 return std::vector<std::string>{
                     name + " beaten!", last ? "Every boss is beaten!" : "The next boss awaits."};
             }
             // Without a record there is no full HP to count from, so the line leaves the figures
             // out.
             if (!r) return std::vector<std::string>{name + " holds on."};
             // What is left is full HP minus the saved damage: 500 with 120 dealt reads "HP
             // 380/500".
             return std::vector<std::string>{name + " holds on: HP " +
                                                 std::to_string(r->hp - boss.bossDamaged) + "/" +
                                                 std::to_string(r->hp),
                                             "The damage stays for the next attempt."};
         },
         [](bool isWin) {
             // Only a win calls LoadNewBoss; after a loss the boss and its saved damage stay
             // untouched here.
             if (isWin) DataManager::I()->LoadNewBoss();
             return ViewIndex::BossView;
         }});
}

}  // namespace auraduel
