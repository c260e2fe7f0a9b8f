// The tournament in the whole game, by UI script: drawn on the arcade screen, the bracket after a
// won and a lost match, the result recorded when the battle is decided (before next), a battle
// left from the pause screen counted as lost on the next visit, and a refused battle costing
// nothing. A restart of the program in the middle of a match is tests/app/tournament_test.sh.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/ui/text.h"
#include "game_rig.h"
#include "services/game_manager.h"
#include "services/tournament_manager.h"
#include "ui/battle_views.h"
#include "ui/dialog_manager.h"
#include "ui/tournament_view.h"

namespace auraduel::testing {
namespace {

TournamentView* BracketScreen() {
    return dynamic_cast<TournamentView*>(ViewManager::GetView(ViewIndex::TournamentView));
}

const TournamentData& Data() {
    return *TournamentManager::I()->tournamentData;
}

std::string Avatar(int slot) {
    const ConfigWarriorRecord* r =
        ConfigDataManager::configWarrior->GetRecord(Data().warriorList[slot].warriorID);
    return "avatars/" + (r ? r->GetAvatar() : std::string("?"));
}

constexpr const char* kPlaceholder = "avatars/000000";

std::vector<TournamentItem*> Row(const std::vector<engine::Ref<TournamentItem>>& refs) {
    std::vector<TournamentItem*> row;
    for (const auto& r : refs) row.push_back(r.get());
    return row;
}

bool On(const engine::Ref<engine::GameObject>& node) {
    return node && node->activeSelf();
}

// Every shown cell that holds the player's fighter carries the mark, and no other does.
void ExpectPlayerMarks(const TournamentView& v) {
    const std::string player = Avatar(0);
    std::vector<TournamentItem*> all = Row(v.firstRoundItem);
    for (auto* row : {&v.secondRoundItem, &v.finalRoundItem}) {
        for (TournamentItem* item : Row(*row)) all.push_back(item);
    }
    all.push_back(v.championItem.get());
    for (TournamentItem* item : all) {
        if (item->shown()) {
            EXPECT_EQ(item->playerMarked(), item->sprite() == player);
        }
    }
}

constexpr const char* kDraw = R"(
wait-view MenuView
click MenuView/Modes/BTN_TOURNAMENT
wait-view TournamentView
click TournamentView/BTN_NEW_TOURNAMENT
wait-view ArcadeView
click ArcadeView/FighterPanel/Content/Fighter_10000000
click ArcadeView/BTN_DONE
wait-view TournamentView
)";

TEST(TournamentFlow, DrawnThenAWinThenALossLeftFromThePauseScreen) {
    engine::Random::Global().Seed(17);
    GameRig rig({.art = false});
    ASSERT_TRUE(
        rig.RunScript("wait-view MenuView\nclick MenuView/Modes/BTN_TOURNAMENT\n"
                      "wait-view TournamentView"));
    TournamentView& v = *BracketScreen();
    // No tournament: nothing but the new-tournament button.
    for (TournamentItem* item : Row(v.firstRoundItem)) EXPECT_FALSE(item->shown());
    EXPECT_FALSE(v.championItem->shown());
    EXPECT_FALSE(On(v.LINE_GROUP));
    EXPECT_FALSE(On(v.BTN_START_FIGHT));
    EXPECT_FALSE(On(v.BTN_RESET));
    EXPECT_TRUE(On(v.BTN_NEW_TOURNAMENT));

    ASSERT_TRUE(
        rig.RunScript("click TournamentView/BTN_BACK\nwait-view MenuView\n" + std::string(kDraw)));
    ASSERT_TRUE(TournamentManager::I()->tournamentData);
    EXPECT_EQ(Data().warriorList[0].warriorID, 10000000);
    // A fresh bracket: eight fighters in white in slot order, placeholders above.
    for (int s = 0; s < 8; ++s) {
        TournamentItem* item = v.firstRoundItem[s].get();
        EXPECT_TRUE(item->shown());
        EXPECT_EQ(item->sprite(), Avatar(s));
        EXPECT_FALSE(item->greyed());
    }
    for (auto* row : {&v.secondRoundItem, &v.finalRoundItem}) {
        for (TournamentItem* item : Row(*row)) EXPECT_EQ(item->sprite(), kPlaceholder);
    }
    EXPECT_EQ(v.championItem->sprite(), kPlaceholder);
    EXPECT_TRUE(On(v.BTN_START_FIGHT) && On(v.BTN_RESET) && On(v.LINE_GROUP));
    EXPECT_FALSE(On(v.BTN_NEW_TOURNAMENT));
    ExpectPlayerMarks(v);
    const int firstEnemy = TournamentManager::I()->GetEnemyWarriorID();
    EXPECT_EQ(firstEnemy, Data().warriorList[1].warriorID);

    // A won match counts once the battle is decided, before next is pressed.
    ASSERT_TRUE(rig.RunScript(R"(
click TournamentView/BTN_START_FIGHT
wait-fight
knockout
wait-view RewardView 900
)"));
    EXPECT_EQ(GameManager::I()->npc_id, firstEnemy);
    EXPECT_EQ(Data().currentRound, 1);
    EXPECT_EQ(Data().warriorList[0].currentRound, 1);
    auto* reward = dynamic_cast<RewardView*>(ViewManager::GetView(ViewIndex::RewardView));
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->LBL_ROWS->text(), "Through to the second round");
    ASSERT_TRUE(rig.RunScript("click RewardView/BTN_NEXT\nwait-view TournamentView"));
    EXPECT_EQ(Data().currentRound, 1);  // next recorded nothing more

    // The four first-round losers greyed, the winners in the second row in slot order.
    TournamentView& after = *BracketScreen();
    size_t next = 0;
    for (int s = 0; s < 8; ++s) {
        const bool won = Data().warriorList[s].currentRound > 0;
        EXPECT_EQ(after.firstRoundItem[s]->greyed(), !won) << "slot " << s;
        if (won) {
            ASSERT_LT(next, 4u);
            EXPECT_EQ(after.secondRoundItem[next++]->sprite(), Avatar(s));
        }
    }
    EXPECT_EQ(next, 4u);
    for (TournamentItem* item : Row(after.finalRoundItem)) EXPECT_EQ(item->sprite(), kPlaceholder);
    EXPECT_EQ(after.championItem->sprite(), kPlaceholder);
    ExpectPlayerMarks(after);

    // The second match left from the pause screen: the next visit shows it lost and over.
    ASSERT_TRUE(rig.RunScript(R"(
click TournamentView/BTN_START_FIGHT
wait-fight
click IngameHUD/PauseBtn
wait-view PauseView
click PauseView/Panel/BTN_EXIT
wait-view MenuView
)"));
    EXPECT_TRUE(Data().startedAMatch);
    ASSERT_TRUE(rig.RunScript("click MenuView/Modes/BTN_TOURNAMENT\nwait-view TournamentView"));
    TournamentView& lost = *BracketScreen();
    EXPECT_EQ(Data().currentRound, 3);
    EXPECT_EQ(Data().warriorList[0].currentRound, 1);
    EXPECT_FALSE(Data().startedAMatch);
    for (auto* row : {&lost.firstRoundItem, &lost.secondRoundItem, &lost.finalRoundItem}) {
        for (TournamentItem* item : Row(*row)) EXPECT_TRUE(item->shown());
    }
    EXPECT_NE(lost.championItem->sprite(), kPlaceholder);
    EXPECT_NE(lost.championItem->sprite(), Avatar(0));
    EXPECT_FALSE(lost.firstRoundItem[0]->greyed());
    EXPECT_TRUE(lost.secondRoundItem[0]->greyed());
    EXPECT_TRUE(On(lost.BTN_NEW_TOURNAMENT));
    EXPECT_FALSE(On(lost.BTN_START_FIGHT) || On(lost.BTN_RESET));
    ExpectPlayerMarks(lost);
    EXPECT_EQ(lost.LBL_STATUS->text(), "Knocked out. Try again in a new tournament.");
}

TEST(TournamentFlow, ARefusedBattleIsNoLossAndGoingBackFromTheDrawKeepsTheBracket) {
    engine::Random::Global().Seed(4);
    GameRig rig({.art = false});
    ASSERT_TRUE(rig.RunScript(kDraw));
    const TournamentData drawn = Data();
    auto check = GameManager::battleCheck;
    GameManager::battleCheck = [] { return std::string("the stage is not ready"); };
    const bool ran = rig.RunScript(R"(
click TournamentView/BTN_START_FIGHT
wait-dialog MessageDialog
click MessageDialog/Panel/BTN_OK
wait 20
click TournamentView/BTN_RESET
wait-view ArcadeView
click ArcadeView/BTN_BACK
wait-view TournamentView
)");
    GameManager::battleCheck = check;
    ASSERT_TRUE(ran);
    EXPECT_EQ(Data(), drawn);
    EXPECT_TRUE(On(BracketScreen()->BTN_START_FIGHT));
}

}  // namespace
}  // namespace auraduel::testing
